// A reply buffer of HOST_REPLY_CAPACITY bytes whose last byte sits right
// before an inaccessible page, so that a plug-in writing one byte past the
// capacity crashes the test instead of passing it.
#ifndef TESTS_SUPPORT_GUARDED_REPLY_H_
#define TESTS_SUPPORT_GUARDED_REPLY_H_

#include <cstddef>
#include <string_view>

#include "host_abi/plugin_abi.h"
#include "judge/guard_page_buffer.h"

namespace test_support {

class GuardedReply {
 public:
  explicit GuardedReply(std::size_t capacity = host_abi::kReplyCapacity) : buffer_(capacity) {}

  // Makes the buffer what the host hands over: "" followed by filler bytes
  // that are not NUL, so a missing terminator shows.
  char* Fresh() { return buffer_.Fresh(); }
  // True iff nothing was written since Fresh().
  bool Untouched() const { return buffer_.Untouched(); }
  char* data() { return buffer_.data(); }
  std::size_t capacity() const { return buffer_.capacity(); }

  // The text up to the first NUL. Fails the current test (and returns what
  // is there) when no NUL lies within the capacity.
  std::string_view Text() const;

 private:
  judge::GuardPageBuffer buffer_;
};

}  // namespace test_support

#endif  // TESTS_SUPPORT_GUARDED_REPLY_H_
