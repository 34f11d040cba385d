#include "item_id/custom_formatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_plugin/reply_writer.h"
#include "item_id/brief_builder.h"
#include "item_id/id_state.h"
#include "judge/runed_longsword.h"
#include "tests/support/guarded_reply.h"

namespace item_id {
namespace {

using F = ItemField;
using host_plugin::ReplyWriter;
using test_support::GuardedReply;

// The runed longsword without its affects, effects and condition.
void FillRunedLongsword(IdState& state) {
  const judge::RunedLongswordFields f;
  ASSERT_TRUE(state.field(F::kName).assign(f.name));
  ASSERT_TRUE(state.field(F::kLevel).assign(f.level));
  ASSERT_TRUE(state.field(F::kLocations).assign(f.locations));
  ASSERT_TRUE(state.field(F::kAcap).assign(f.acap));
  ASSERT_TRUE(state.field(F::kDiceCount).assign(f.dice_count));
  ASSERT_TRUE(state.field(F::kDiceSides).assign(f.dice_sides));
  ASSERT_TRUE(state.field(F::kAttributes).assign(f.attributes));
  ASSERT_TRUE(state.field(F::kType).assign(f.type));
  ASSERT_TRUE(state.field(F::kValue).assign(f.value));
  ASSERT_TRUE(state.field(F::kWeight).assign(f.weight));
}

std::string Format(const IdState& state, std::string_view format,
                   std::size_t capacity = host_abi::kReplyCapacity) {
  GuardedReply buffer(capacity);
  ReplyWriter out(buffer.Fresh(), capacity);
  FormatCustom(state, format, out);
  EXPECT_EQ(out.size(), buffer.Text().size()) << "'" << format << "'";
  return std::string(buffer.Text());
}

struct FormatCase {
  std::string_view format;
  std::optional<ItemField> emptied;
  std::string_view expected;
};

TEST(CustomFormatterTest, ReplacesTokensAndTakesOutEmptyTokenWords) {
  const FormatCase cases[] = {
      // The runed longsword in three formats of the player's.
      {"say %n: %l %L %a ", F::kLocations, "say a runed longsword: 25 !T 2H"},
      {"say %n Lv(%l) Wt(%w)", F::kLevel, "say a runed longsword Wt(12)"},
      {"say %n %d/%D %v", F::kDiceSides, "say a runed longsword 850"},
      {"say %n:%c", {}, "say a runed"},
      {"say %n: 50%% %x 100% done %", {}, "say a runed longsword: 50%% %x 100% done %"},
      // A "%" that starts no token, or ends the format, is copied.
      {"", {}, ""},
      {"%%", {}, "%%"},
      {"%x %N %T %t", {}, "%x %N %T WEAPON"},
      {"%", {}, "%"},
      {"%n%", {}, "a runed longsword%"},
      {"100% done", {}, "100% done"},
      {"%%n", {}, "%%n"},
      {"%\\%{", {}, "%\\%{"},
      // Trimming never removes the first character.
      {"   ", {}, " "},
      {"%n   ", {}, "a runed longsword"},
      // An empty token right after a space takes nothing back and one space.
      {"say %n %L %a", F::kLocations, "say a runed longsword !T 2H"},
      {"say %n  %s  %t", {}, "say a runed longsword   WEAPON"},
      {"a %lx  b", F::kLevel, "a  b"},
      // The cut-back reaches over earlier tokens of the word, into field text.
      {"say %n %d/%D", F::kDiceSides, "say a runed longsword"},
      {"say %n %d/%D", F::kDiceCount, "say a runed longsword"},
      {"say %n %d/%D x", F::kDiceCount, "say a runed longsword x"},
      {"%n:%c", {}, "a runed"},
      // Position 0 is never a word boundary.
      {"say %s", {}, "say"},
      {" %s %n", {}, "a runed longsword"},
      {" ab%s", {}, ""},
      {"%s%n", {}, ""},
      {"x%sy%n", {}, ""},
  };
  for (const FormatCase& c : cases) {
    IdState state;
    FillRunedLongsword(state);
    if (c.emptied) state.field(*c.emptied).clear();
    EXPECT_EQ(Format(state, c.format), c.expected) << "'" << c.format << "'";
  }
}

TEST(CustomFormatterTest, EachLetterStandsForItsField) {
  struct Token {
    char letter;
    ItemField field;
  };
  const Token tokens[] = {
      {'a', F::kAttributes},     {'A', F::kAcap},       {'c', F::kCondition},
      {'d', F::kDiceCount},      {'e', F::kEffects},    {'f', F::kAffectName1},
      {'F', F::kAffectName2},    {'l', F::kLevel},      {'L', F::kLocations},
      {'n', F::kName},           {'t', F::kType},       {'v', F::kValue},
      {'w', F::kWeight},         {'m', F::kAffectMod1}, {'M', F::kAffectMod2},
      {'D', F::kDiceSides},      {'s', F::kSpellNames}, {'S', F::kSpellLevel},
      {'h', F::kChargesCurrent}, {'H', F::kChargesMax},
  };
  for (const Token& t : tokens) {
    IdState state;
    // Spaces only: a field that is not empty.
    ASSERT_TRUE(state.field(t.field).assign("  "));
    const std::string format = std::string("<%") + t.letter + ">";
    EXPECT_EQ(Format(state, format), "<  >") << format;
  }
}

TEST(CustomFormatterTest, FieldTextsGoInHostSafeAndUninterpreted) {
  struct Injection {
    std::string_view name;
    std::string_view expected;  // of "say %n!"
  };
  const Injection injections[] = {
      {"a sword;quit", "say a sword\\;quit!"},
      {"{x}", "say \\{x\\}!"},
      {"@AnsiReset()", "say \\@AnsiReset()!"},
      {"back\\slash", "say back\\\\slash!"},
      {"%l %n %", "say %l %n %!"},
      {"/vars", "say \\/vars!"},
      {"a\rquit\n", "say a quit !"},
  };
  for (const Injection& c : injections) {
    IdState state;
    ASSERT_TRUE(state.field(F::kLevel).assign("25"));
    ASSERT_TRUE(state.field(F::kName).assign(c.name));
    EXPECT_EQ(Format(state, "say %n!"), c.expected) << "name '" << c.name << "'";
  }
}

// A field that the format, or its cut-back, puts first cannot start a host
// command; its CR and LF are spaces that the cut-back and the trim see.
TEST(CustomFormatterTest, NoFieldStartsACommandOrSplitsTheLine) {
  const struct {
    std::string_view format;
    std::string_view name;
    std::string_view expected;
  } cases[] = {
      {"%n: %l", "/vars of the ancients", "\\/vars of the ancients:"},
      {"gt(%c) %n", "/vars", "\\/vars"},
      {"%n", "\n/vars", " \\/vars"},
      {"%n", " \t/var {secret} {x}", " \t\\/var \\{secret\\} \\{x\\}"},
      {"say %n", "sword\n", "say sword"},
      {"say %n", "\r\n", "say"},
      {"say %n%l", "a\nb", "say a"},
      {"say %n", "x\n/y", "say x /y"},
  };
  for (const auto& c : cases) {
    IdState state;
    ASSERT_TRUE(state.field(F::kName).assign(c.name));
    EXPECT_EQ(Format(state, c.format), c.expected)
        << "'" << c.format << "' with '" << c.name << "'";
  }
}

TEST(CustomFormatterTest, LimitIsTestedBeforeEachStepOnEscapedBytes) {
  constexpr std::size_t kRoomy = 8192;
  IdState state;
  ASSERT_TRUE(state.field(F::kName).assign("a runed longsword"));
  const std::string letters_4999(4999, 'x');
  const std::string letters_5000(5000, 'x');
  EXPECT_EQ(Format(state, std::string(6000, 'x'), kRoomy), letters_5000);
  EXPECT_EQ(Format(state, letters_4999 + "%n", kRoomy), letters_4999 + "a runed longsword");
  EXPECT_EQ(Format(state, letters_4999 + "%xyz", kRoomy), letters_4999 + "%x");
  EXPECT_EQ(Format(state, letters_5000 + "%n", kRoomy), letters_5000);

  // A field whose escape a backslash of the format partners brings the
  // output to the limit exactly: its word is kept, and the empty token
  // after it is a step past the limit.
  ASSERT_TRUE(state.field(F::kName).assign(";" + std::string(69, 'n')));
  const std::string to_the_limit = Format(state, std::string(4927, 'y') + "\\%n%s", kRoomy);
  EXPECT_EQ(to_the_limit, std::string(4927, 'y') + "\\\\\\;" + std::string(69, 'n'));
  EXPECT_EQ(to_the_limit.size(), 5000u);

  // 2500 escaped bytes fill the limit: nothing after them is copied.
  ASSERT_TRUE(state.field(F::kName).assign(std::string(2500, ';')));
  std::string escaped;
  for (int i = 0; i < 2500; ++i) escaped += "\\;";
  EXPECT_EQ(Format(state, "%nabc", kRoomy), escaped);
}

TEST(CustomFormatterTest, FullReplyEndsTheTextAndIsStillTrimmed) {
  IdState state;
  // Capacity 12 holds 11 bytes.
  ASSERT_TRUE(state.field(F::kName).assign("ab cd efgh  ijkl"));
  EXPECT_EQ(Format(state, "%n", 12), "ab cd efgh");
  ASSERT_TRUE(state.field(F::kName).assign("ab cd efghijkl"));
  EXPECT_EQ(Format(state, "%n %s", 12), "ab cd efghi");
  ASSERT_TRUE(state.field(F::kName).assign("ab cd efgh;"));
  EXPECT_EQ(Format(state, "%n", 12), "ab cd efgh");
}

TEST(CustomFormatterTest, ChangesNoFieldAndNotTheBrief) {
  IdState state;
  FillRunedLongsword(state);
  ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
  std::vector<std::string> fields;
  for (const InlineText& field : state.fields) fields.emplace_back(field.view());
  const std::string brief(state.brief);
  Format(state, "say %n %s %c %l %% %");
  for (std::size_t i = 0; i < kItemFieldCount; ++i) EXPECT_EQ(state.fields[i], fields[i]) << i;
  EXPECT_EQ(state.brief, brief);
}

struct CutCase {
  std::string_view output;
  std::string_view expected;
};

TEST(CustomFormatterTest, CutBackToSpaceLooksAtPositionsAboveZero) {
  const CutCase cases[] = {
      {"", ""},    {"a", ""},        {" ", ""},      {"  ", "  "},
      {" ab", ""}, {"ab cd", "ab "}, {"ab ", "ab "}, {"a b c", "a b "},
  };
  for (const CutCase& c : cases) {
    GuardedReply buffer(32);
    ReplyWriter out(buffer.Fresh(), 32);
    out.Append(c.output);
    CutBackToSpace(out);
    EXPECT_EQ(out.size(), c.expected.size()) << "'" << c.output << "'";
    EXPECT_EQ(buffer.Text(), c.expected) << "'" << c.output << "'";
  }
}

struct SkipCase {
  std::string_view format;
  std::size_t token;
  std::size_t expected;
};

TEST(CustomFormatterTest, SkipFormatWordStopsAtASpaceOrTheLastCharacter) {
  const SkipCase cases[] = {
      {"%l", 1, 1}, {"%l ", 1, 2}, {"%lx y", 1, 3}, {"%lxy", 1, 3}, {"a %l  b", 3, 4},
  };
  for (const SkipCase& c : cases) {
    EXPECT_EQ(SkipFormatWord(c.format, c.token), c.expected) << "'" << c.format << "'";
  }
}

}  // namespace
}  // namespace item_id

namespace item_id {
namespace {

// The formatter as first written, step by step with nothing worked out
// ahead: every token's text is written, and an empty token takes back what
// its word wrote. FormatCustom must give the same bytes.
void FormatCustomStepByStep(const IdState& state, std::string_view format, ReplyWriter& out) {
  std::size_t pos = 0;
  while (pos < format.size() && out.size() < kCustomOutputLimit && !out.full()) {
    if (format[pos] == '%' && pos + 1 < format.size()) {
      ++pos;
      const std::size_t index = kItemFieldLetters.find(format[pos]);
      if (index == std::string_view::npos) {
        out.Append(format.substr(pos - 1, 2));
      } else if (!state.fields[index].empty()) {
        out.AppendHostSafe(state.fields[index]);
      } else {
        CutBackToSpace(out);
        pos = SkipFormatWord(format, pos);
      }
      ++pos;
      continue;
    }
    const std::size_t next_percent = std::min(format.find('%', pos + 1), format.size());
    const std::size_t run = std::min(next_percent - pos, kCustomOutputLimit - out.size());
    out.Append(format.substr(pos, run));
    pos += run;
  }
  TrimTrailingSpaces(out);
}

std::string FormatStepByStep(const IdState& state, std::string_view format, std::size_t capacity) {
  GuardedReply buffer(capacity);
  ReplyWriter out(buffer.Fresh(), capacity);
  FormatCustomStepByStep(state, format, out);
  return std::string(buffer.Text());
}

// The edges at which a long field's word may or may not be taken back: the
// output limit reached right before the empty token, a reply one byte too
// short when the field's escape is partnered, spaces in the field.
TEST(CustomFormatterTest, TakesBackALongFieldExactlyWhereTheStepsWould) {
  struct EdgeCase {
    const char* what;
    std::string name;
    std::string format;
    std::size_t capacity;
  };
  const std::string nn(70, 'n');
  const EdgeCase cases[] = {
      {"limit reached by the field", nn, std::string(4930, 'y') + "%n%s", 8192},
      {"limit not reached by the field", nn, std::string(4929, 'y') + "%n%s", 8192},
      {"escape partnered, reply one short", ";" + nn, "%\\%n%s", 75},
      {"escape partnered, reply fits", ";" + nn, "%\\%n%s", 76},
      {"escape partnered inside the word, reply one short", ";" + nn, "%n%\\%n%s", 147},
      {"escape partnered inside the word, reply fits", ";" + nn, "%n%\\%n%s", 148},
      {"escape partnered, limit reached by the field", ";" + std::string(69, 'n'),
       std::string(4927, 'y') + "\\%n%s", 8192},
      {"reply ends inside the field", nn, "ab %n%s", 40},
      {"spaces in the field", nn + " a " + nn + "\r" + nn, "say %n%s more", 8192},
      {"space only at the start", " " + nn, "%n%s", 8192},
      {"a second long field keeps the first", nn + " " + nn, "x %n%n%s y", 8192},
  };
  for (const EdgeCase& c : cases) {
    IdState state;
    ASSERT_TRUE(state.field(F::kName).assign(c.name));
    EXPECT_EQ(Format(state, c.format, c.capacity), FormatStepByStep(state, c.format, c.capacity))
        << c.what;
  }
}

// Random items and formats built from the pieces that steer the formatter:
// long fields with and without spaces (CR and LF among them), escapes and a
// leading '/', empty fields, "%" before letters, spaces and backslashes,
// long literal runs, and reply capacities down to a few bytes.
TEST(CustomFormatterTest, GivesTheBytesOfTheStepByStepFormatter) {
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  const std::string_view kFieldBytes[] = {"a", "b", " ", "\\", ";", "/", "\r", "\n", "{", "x"};
  const std::string_view kFormatPieces[] = {"%n", "%s", "%l",  "%c", "%d",    "%D",  "%a", "%e",
                                            "%%", "% ", "%\\", "%x", " ",     "  ",  "\\", "w",
                                            "ab", "(",  ")",   "%",  "%n%s ", "%s%n"};
  for (int round = 0; round < 20000; ++round) {
    IdState state;
    for (InlineText& field : state.fields) {
      std::string text;
      const std::uint32_t kind = next(4);
      // Long texts on both sides of the length from which the formatter
      // works out ahead what a word keeps.
      const std::size_t size = kind == 0 ? 0 : kind == 1 ? next(6) : 24 + next(330);
      for (std::size_t i = 0; i < size; ++i) {
        // One in three begins with a byte that the host-safe form escapes.
        const bool special = (i == 0 && next(3) == 0) || next(10) >= 7;
        text += special ? kFieldBytes[next(std::size(kFieldBytes))] : std::string_view("n");
      }
      ASSERT_TRUE(field.assign(text));
    }
    std::string format;
    const std::size_t pieces = next(4) == 0 ? 2000 + next(2000) : next(40);
    for (std::size_t i = 0; i < pieces; ++i) {
      format += next(50) == 0 ? std::string(next(400), 'y')
                              : std::string(kFormatPieces[next(std::size(kFormatPieces))]);
    }
    const std::size_t capacity = next(3) == 0 ? 8 + next(600) : host_abi::kReplyCapacity;
    ASSERT_EQ(Format(state, format, capacity), FormatStepByStep(state, format, capacity))
        << "round " << round << ", capacity " << capacity << ", format '" << format << "'";
  }
}

}  // namespace
}  // namespace item_id
