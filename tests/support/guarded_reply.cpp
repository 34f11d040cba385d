/*
 * Reads the reply back from the guard-page buffer and turns a missing terminator into a non-fatal
 * test failure.
 */
#include "tests/support/guarded_reply.h"

#include <gtest/gtest.h>

namespace test_support {

std::string_view GuardedReply::Text() const {
  bool terminated = false;
  const std::string_view text = buffer_.Text(&terminated);
  if (!terminated) ADD_FAILURE() << "reply is not NUL-terminated within " << capacity() << " bytes";
  return text;
}

}  // namespace test_support
