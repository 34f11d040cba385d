#include "host_plugin/host_safe.h"

#include <gtest/gtest.h>

namespace host_plugin {
namespace {

struct EscapeCase {
  std::string_view text;
  std::string_view escaped;
};

TEST(HostSafeTest, EscapesExactlyTheHostsSpecialBytes) {
  const EscapeCase cases[] = {
      {"", ""},
      {"a runed longsword", "a runed longsword"},
      {"a sword;quit", "a sword\\;quit"},
      {"{x}", "\\{x\\}"},
      {"@AnsiReset()", "\\@AnsiReset()"},
      {"back\\slash", "back\\\\slash"},
      {"};@\\", "\\}\\;\\@\\\\"},
      {"100% $x (y) [z] \"q\" 'r', \x1b[0m \xe9", "100% $x (y) [z] \"q\" 'r', \x1b[0m \xe9"},
  };
  for (const EscapeCase& c : cases) {
    std::string out = "prefix:";
    AppendHostSafe(out, c.text);
    EXPECT_EQ(out, "prefix:" + std::string(c.escaped)) << "text: " << c.text;
    EXPECT_EQ(HostSafeLength(c.text), c.escaped.size()) << "text: " << c.text;
  }
}

}  // namespace
}  // namespace host_plugin
