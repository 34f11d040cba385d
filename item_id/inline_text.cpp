/*
 * Frees and enlarges the text's storage; growth allocates and copies before it releases, so a
 * failed allocation leaves the text intact.
 */
#include "item_id/inline_text.h"

#include <algorithm>
#include <cstring>

#include "item_id/storage.h"

namespace item_id {

InlineText::~InlineText() {
  if (data_ != inline_) ReleaseStorage(data_);
}

bool InlineText::resize(std::size_t size) {
  // size exceeds size_ here, so the subtraction cannot wrap: 30 inline bytes resized to 50 get
  // max(50, 80) = 80.
  if (size > capacity_ && !MoveToHeap(size_, {}, GrownCapacity(size - size_))) return false;
  size_ = size;
  return true;
}

std::size_t InlineText::GrownCapacity(std::size_t more) const {
  return std::max(size_ + more, 2 * capacity_);
}

bool InlineText::MoveToHeap(std::size_t kept, std::string_view tail, std::size_t capacity) {
  char* const storage = static_cast<char*>(AllocateStorage(capacity));
  if (storage == nullptr) return false;
  std::memcpy(storage, data_, kept);
  // An empty tail may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!tail.empty()) std::memcpy(storage + kept, tail.data(), tail.size());
  // Only now may the old storage go: `tail` may lie in it.
  if (data_ != inline_) ReleaseStorage(data_);
  data_ = storage;
  capacity_ = capacity;
  size_ = kept + tail.size();
  return true;
}

}  // namespace item_id
