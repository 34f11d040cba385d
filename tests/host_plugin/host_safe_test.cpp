#include "host_plugin/host_safe.h"

#include <gtest/gtest.h>

#include <string>

#include "host_plugin/reply_writer.h"
#include "tests/support/guarded_reply.h"

namespace host_plugin {
namespace {

struct EscapeCase {
  std::string_view text;
  std::string_view escaped;
};

TEST(HostSafeTest, EscapesTheHostsSpecialBytesALeadingSlashAndBreaksNoLine) {
  const EscapeCase cases[] = {
      {"", ""},
      {"a runed longsword", "a runed longsword"},
      {"a sword;quit", "a sword\\;quit"},
      {"{x}", "\\{x\\}"},
      {"@AnsiReset()", "\\@AnsiReset()"},
      {"back\\slash", "back\\\\slash"},
      {"};@\\", "\\}\\;\\@\\\\"},
      {"100% $x (y) [z] \"q\" 'r', \x1b[0m \xe9", "100% $x (y) [z] \"q\" 'r', \x1b[0m \xe9"},
      // Only the first byte after the leading white space starts a command.
      {"/vars", "\\/vars"},
      {" \t\v\f/vars", " \t\v\f\\/vars"},
      {"a/b /c", "a/b /c"},
      {"//", "\\//"},
      {"x /vars", "x /vars"},
      // CR and LF are white space before the slash and spaces as written.
      {"\n/vars", " \\/vars"},
      {"\r\n /var", "   \\/var"},
      {"a sword\rquit\n", "a sword quit "},
      {"\\/", "\\\\/"},
  };
  for (const EscapeCase& c : cases) {
    test_support::GuardedReply reply(64);
    ReplyWriter writer(reply.Fresh(), 64);
    writer.Append("prefix:");
    EXPECT_TRUE(writer.AppendHostSafe(c.text)) << "text: " << c.text;
    EXPECT_EQ(reply.Text(), "prefix:" + std::string(c.escaped)) << "text: " << c.text;
    EXPECT_EQ(HostSafeLength(c.text), c.escaped.size()) << "text: " << c.text;
  }
}

}  // namespace
}  // namespace host_plugin
