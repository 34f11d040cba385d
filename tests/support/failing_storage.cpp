#include "tests/support/failing_storage.h"

#include <cstdlib>

#include "item_id/storage.h"

namespace test_support {
namespace {

// The tests call the plug-in code from one thread.
std::size_t requests = 0;
// The request to refuse first (by its number in `requests`), 0 when none.
std::size_t refuse_from = 0;
bool refuse_later = false;
bool any_refused = false;

// Counts a request; returns true iff it is to be refused.
bool Refuse() {
  ++requests;
  if (refuse_from == 0) return false;
  const bool refuse = requests == refuse_from || (refuse_later && requests > refuse_from);
  any_refused = any_refused || refuse;
  return refuse;
}

}  // namespace

StorageRefusal::StorageRefusal(std::size_t nth, bool and_later) {
  refuse_from = requests + nth;
  refuse_later = and_later;
  any_refused = false;
}

StorageRefusal::~StorageRefusal() {
  refuse_from = 0;
  refuse_later = false;
}

bool StorageRefusal::refused() const { return any_refused; }

std::size_t StorageRequests() { return requests; }

}  // namespace test_support

namespace item_id {

void* AllocateStorage(std::size_t size) noexcept {
  return test_support::Refuse() ? nullptr : std::malloc(size);
}

void ReleaseStorage(void* storage) noexcept { std::free(storage); }

}  // namespace item_id
