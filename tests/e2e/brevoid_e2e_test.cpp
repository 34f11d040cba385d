// Brevoid as the host sees it: loaded through the platform's loader, every
// export found by its plain name and called with a guarded reply buffer.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "judge/brevoid_export_kinds.h"
#include "tests/support/loaded_plugin.h"

namespace {

using test_support::Brevoid;

// The exports that never reply: the setters, ItemClear and CallbackAddress.
const std::vector<std::string> kSetters = judge::BrevoidExportsReplying(judge::BrevoidReply::kNone);

// Every byte but NUL, then a long run with the host's special bytes.
std::string HostileArgument(std::size_t length) {
  std::string text;
  for (int b = 1; b < 256; ++b) text.push_back(static_cast<char>(b));
  while (text.size() < length) text += "NoBits ANTI_MAGE,};@\\%n d,";
  return text;
}

TEST(BrevoidE2eTest, SettersAreExportedAndLeaveTheReplyEmpty) {
  for (const std::string& name : kSetters) {
    EXPECT_EQ(Brevoid().Call(name, "HITROLL,+2 2d6"), "") << name;
  }
}

TEST(BrevoidE2eTest, HostileArgumentsCrashNothingAndLeaveTheReplyEmpty) {
  for (std::size_t length : {std::size_t{0}, std::size_t{300}, std::size_t{200000}}) {
    const std::string hostile = HostileArgument(length);
    for (const std::string& name : kSetters) {
      EXPECT_EQ(Brevoid().Call(name, hostile), "") << name << " with " << length << " bytes";
    }
  }
}

}  // namespace
