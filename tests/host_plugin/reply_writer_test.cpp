#include "host_plugin/reply_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "judge/host_safe_form.h"
#include "tests/support/guarded_reply.h"

namespace host_plugin {
namespace {

using test_support::GuardedReply;

TEST(ReplyWriterTest, TouchesNothingUntilItWritesAndTerminatesAfterEveryWrite) {
  GuardedReply buffer(16);
  ReplyWriter writer(buffer.Fresh(), 16);
  EXPECT_TRUE(writer.Append(""));
  writer.Truncate(0);
  EXPECT_TRUE(buffer.Untouched());
  EXPECT_TRUE(writer.Append("say "));
  EXPECT_EQ(buffer.Text(), "say ");
  EXPECT_TRUE(writer.AppendHostSafe("a;b"));
  EXPECT_EQ(buffer.Text(), "say a\\;b");
  EXPECT_EQ(writer.size(), 8u);
  EXPECT_FALSE(writer.full());
}

struct CutCase {
  const char* what;
  std::size_t capacity;
  std::string_view plain;      // appended first with Append
  std::string_view host_safe;  // then with AppendHostSafe
  std::string_view expected;
};

// Capacity counts the NUL, so a capacity of 8 holds 7 bytes of text.
TEST(ReplyWriterTest, CutsAtCapacityWithoutSplittingEscapePairs) {
  const CutCase cases[] = {
      {"exact fit", 8, "say ", "abc", "say abc"},
      {"one byte over", 8, "say ", "abcd", "say abc"},
      {"pair would straddle the end", 8, "say ", "ab;", "say ab"},
      {"pair fits exactly", 8, "say ", "a;", "say a\\;"},
      {"later single byte is not written after a dropped pair", 8, "say ", "ab;c", "say ab"},
      {"plain text cut", 4, "say hello", "", "say"},
      {"player's own backslash pair kept whole", 6, "say \\;", "", "say "},
      {"capacity of one holds only the NUL", 1, "x", "y", ""},
      {"slash pair would straddle the end", 8, "say ab", "/x", "say ab"},
      {"slash pair fits exactly", 8, "say ", " /", "say  \\/"},
      {"CR and LF are one byte each", 8, "say ", "a\r\nb", "say a  "},
  };
  for (const CutCase& c : cases) {
    GuardedReply buffer(c.capacity);
    ReplyWriter writer(buffer.Fresh(), c.capacity);
    writer.Append(c.plain);
    writer.AppendHostSafe(c.host_safe);
    EXPECT_EQ(buffer.Text(), c.expected) << c.what;
    EXPECT_EQ(writer.size(), c.expected.size()) << c.what;
  }
}

// The escape that guards a field's first byte must not pair with a
// backslash already written, or the host would run that byte.
// Every text of backslashes and one other byte up to 7 bytes long, cut at
// every room: the kept part ends where the units, read from the start,
// stop fitting.
TEST(ReplyWriterTest, CutsRunsOfBackslashesByTheirUnitsFromTheStart) {
  for (unsigned bits = 0; bits < (1u << 7); ++bits) {
    for (std::size_t length = 1; length <= 7; ++length) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) text += (bits >> i & 1) ? '\\' : 'a';
      for (std::size_t room = 0; room <= length; ++room) {
        GuardedReply buffer(room + 1);
        ReplyWriter writer(buffer.Fresh(), room + 1);
        writer.Append(text);
        EXPECT_EQ(buffer.Text(), judge::WholeUnitsOf(text, room)) << "'" << text << "' in " << room;
      }
    }
  }
}

TEST(ReplyWriterTest, PartnersATrailingBackslashBeforeAnEscapedByte) {
  struct Case {
    std::string_view plain;
    std::string_view host_safe;
    std::string_view expected;
  };
  const Case cases[] = {
      {"say \\", ";quit", "say \\\\\\;quit"},
      {"say \\\\", ";quit", "say \\\\\\;quit"},
      {"say \\\\\\", "@x", "say \\\\\\\\\\@x"},
      {"say \\", "quit", "say \\quit"},  // a plain first byte is the player's to escape
      {"say \\", "/vars", "say \\\\\\/vars"},
      // The backslash takes the leading space, never the slash's escape.
      {"say \\", " /vars", "say \\ \\/vars"},
      {"say \\", "\n/vars", "say \\ \\/vars"},
      {"\\", "", "\\"},
  };
  for (const Case& c : cases) {
    GuardedReply buffer(32);
    ReplyWriter writer(buffer.Fresh(), 32);
    writer.Append(c.plain);
    writer.AppendHostSafe(c.host_safe);
    EXPECT_EQ(buffer.Text(), c.expected) << "'" << c.plain << "' + '" << c.host_safe << "'";
    // The same text already in host-safe form, as the brief holds it.
    GuardedReply escaped(32);
    ReplyWriter composed(escaped.Fresh(), 32);
    composed.Append(c.plain);
    composed.AppendHostSafeForm(judge::HostSafeForm(c.host_safe));
    EXPECT_EQ(escaped.Text(), c.expected)
        << "'" << c.plain << "' + form of '" << c.host_safe << "'";
  }
}

TEST(ReplyWriterTest, StaysFullOnceSomethingWasDropped) {
  GuardedReply buffer(6);
  ReplyWriter writer(buffer.Fresh(), 6);
  EXPECT_FALSE(writer.AppendHostSafe("abcd;"));
  EXPECT_TRUE(writer.full());
  writer.Truncate(2);
  EXPECT_FALSE(writer.Append("z"));
  EXPECT_EQ(buffer.Text(), "ab");
  EXPECT_TRUE(writer.Append(""));
}

TEST(ReplyWriterTest, FitsCountsWholeTextsAndTheRoomToKeep) {
  GuardedReply buffer(12);
  ReplyWriter writer(buffer.Fresh(), 12);
  ASSERT_TRUE(writer.Fits(5, 3));
  writer.Append("row1\n");
  EXPECT_FALSE(writer.Fits(5, 3));  // would leave only 1 byte free
  EXPECT_TRUE(writer.Fits(5, 1));
  EXPECT_FALSE(writer.full());
  EXPECT_TRUE(writer.Append("\x1b}"));
  EXPECT_EQ(buffer.Text(), "row1\n\x1b}");
}

TEST(ReplyWriterTest, TruncateShortensAndTerminates) {
  GuardedReply buffer(32);
  ReplyWriter writer(buffer.Fresh(), 32);
  writer.Append("say a runed longsword");
  writer.Truncate(11);
  EXPECT_EQ(buffer.Text(), "say a runed");
  EXPECT_EQ(writer.size(), 11u);
  writer.Append(" x");
  EXPECT_EQ(buffer.Text(), "say a runed x");
}

TEST(ReplyWriterTest, FillsTheWholeDefaultCapacityAndNoMore) {
  GuardedReply buffer;
  ReplyWriter writer(buffer.Fresh());
  const std::string huge(2 * kReplyCapacity, ';');
  EXPECT_FALSE(writer.AppendHostSafe(huge));
  // Every pair is two bytes; an odd number of free bytes leaves one unused.
  EXPECT_EQ(writer.size(), (kReplyCapacity - 1) / 2 * 2);
  EXPECT_EQ(buffer.Text().size(), writer.size());
}

// The writer keeps the parity of the backslashes its text ends with as it
// writes, by appends plain and host-safe, cuts and truncations; it must
// always be what the text holds.
TEST(ReplyWriterTest, KnowsTheParityOfItsTrailingBackslashesAtEveryStep) {
  struct Step {
    enum { kAppend, kHostSafe, kTruncate } kind;
    std::string text;
    std::size_t length = 0;
  };
  const std::vector<std::vector<Step>> sequences = {
      {{Step::kAppend, "say \\"}, {Step::kHostSafe, "\\"}, {Step::kHostSafe, ";x"}},
      {{Step::kAppend, "\\"},
       {Step::kAppend, "\\"},
       {Step::kAppend, "\\\\\\"},
       {Step::kHostSafe, "{"}},
      {{Step::kAppend, "a\\\\\\"},
       {Step::kTruncate, "", 3},
       {Step::kHostSafe, "@"},
       {Step::kTruncate, "", 2},
       {Step::kHostSafe, "}"}},
      {{Step::kAppend, "x"},
       {Step::kHostSafe, "\\"},
       {Step::kAppend, "\\"},
       {Step::kHostSafe, ""},
       {Step::kHostSafe, "\\"}},
      // Cut at the end of the reply: the parity of what was kept.
      {{Step::kAppend, std::string(20, 'a')}, {Step::kAppend, "\\\\\\\\\\\\\\\\"}},
      {{Step::kAppend, std::string(20, 'a')}, {Step::kHostSafe, std::string(10, '\\')}},
  };
  for (const std::vector<Step>& sequence : sequences) {
    GuardedReply buffer(32);
    ReplyWriter writer(buffer.Fresh(), 32);
    for (const Step& step : sequence) {
      switch (step.kind) {
        case Step::kAppend:
          writer.Append(step.text);
          break;
        case Step::kHostSafe:
          writer.AppendHostSafe(step.text);
          break;
        case Step::kTruncate:
          writer.Truncate(step.length);
          break;
      }
      EXPECT_EQ(writer.ends_in_odd_backslashes(), TrailingBackslashes(buffer.Text()) % 2 == 1)
          << testing::PrintToString(std::string(buffer.Text()));
    }
  }
}

}  // namespace
}  // namespace host_plugin
