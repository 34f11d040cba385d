// The storage of the plug-in code linked into a test program: the C
// library's, except where the test arms a refusal. It stands in for
// item_id/storage.cpp, so a test can make any one request for storage fail
// and watch what the plug-in does then, as SQLite tests its out-of-memory
// paths.
#ifndef TESTS_SUPPORT_FAILING_STORAGE_H_
#define TESTS_SUPPORT_FAILING_STORAGE_H_

#include <cstddef>

namespace test_support {

// While it lives, the `nth` request for storage from now (1 is the next)
// is refused, and with `and_later` every request after it too. Requests are
// AllocateStorage calls; giving storage back always works.
class StorageRefusal {
 public:
  StorageRefusal(std::size_t nth, bool and_later);
  ~StorageRefusal();
  StorageRefusal(const StorageRefusal&) = delete;
  StorageRefusal& operator=(const StorageRefusal&) = delete;

  // True iff a request has been refused.
  bool refused() const;
};

// The requests for storage made since the program started.
std::size_t StorageRequests();

}  // namespace test_support

#endif  // TESTS_SUPPORT_FAILING_STORAGE_H_
