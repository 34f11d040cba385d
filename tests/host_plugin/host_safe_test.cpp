#include "host_plugin/host_safe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_plugin/reply_writer.h"
#include "tests/support/guarded_reply.h"
#include "tests/support/host_safe_form.h"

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

// The first units of `form`, a host-safe form, that fit `room` bytes: an
// escape pair is one unit.
std::string WholeUnitsOf(const std::string& form, std::size_t room) {
  std::size_t kept = 0;
  while (kept < form.size()) {
    const std::size_t unit = form[kept] == kHostEscape ? 2 : 1;
    if (kept + unit > room) break;
    kept += unit;
  }
  return form.substr(0, kept);
}

// Long texts go 32 or 16 bytes at a time where the processor allows, the
// rest byte by byte: a changed byte at each place around those chunks'
// edges, runs that change every byte but one, and every cut near the end,
// all give what the form and the cutting rule say.
TEST(HostSafeTest, LongTextsGiveTheSameFormAndCutsWhateverTheChunks) {
  std::vector<std::string> texts;
  for (const std::size_t length : {63u, 64u, 65u, 96u, 127u, 128u, 129u, 300u}) {
    for (const char changed : {';', '{', '}', '@', '\\', '\r', '\n', '/'}) {
      for (const std::size_t at : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 127u}) {
        if (at >= length) continue;
        std::string text(length, at % 2 == 0 ? 'a' : '\xe9');
        text[at] = changed;
        texts.push_back(text);
        std::string escaped(length, changed);
        escaped[at] = 'a';
        texts.push_back(escaped);
      }
    }
  }
  for (const std::string& text : texts) {
    const std::string form = test_support::HostSafeForm(text);
    std::string unbounded(2 * text.size(), '\0');
    unbounded.resize(
        static_cast<std::size_t>(WriteHostSafe(text, unbounded.data()) - unbounded.data()));
    ASSERT_EQ(unbounded, form) << "text: " << text;
    for (std::size_t room = form.size() < 70 ? 0 : form.size() - 70; room <= form.size() + 1;
         ++room) {
      test_support::GuardedReply reply(room + 1);
      ReplyWriter writer(reply.Fresh(), room + 1);
      EXPECT_EQ(writer.AppendHostSafe(text), room >= form.size());
      ASSERT_EQ(reply.Text(), WholeUnitsOf(form, room)) << "text: " << text << ", room " << room;
    }
  }
}

}  // namespace
}  // namespace host_plugin
