// ItemBrief and ItemCustom through the loaded Brevoid module, with the item
// filled by the real setters and every reply written into a buffer that ends
// at a guard page.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host_plugin/plugin_export.h"
#include "host_sim/command_parser.h"
#include "judge/host_safe_form.h"
#include "judge/runed_longsword.h"
#include "tests/support/loaded_plugin.h"

namespace {

using test_support::Brevoid;

constexpr std::size_t kMaxReply = host_abi::kReplyCapacity - 1;

using Calls = std::vector<std::pair<const char*, std::string_view>>;

// ItemClear, then each setter call in turn.
void SetItem(const Calls& calls) {
  // The loaded module keeps its item from call to call, so without this clear a case would inherit
  // fields from the one before.
  Brevoid().Call("ItemClear");
  for (const auto& [name, args] : calls) EXPECT_EQ(Brevoid().Call(name, args), "") << name;
}

using judge::kRunedLongswordBrief;

// The runed longsword's setter calls; `plain` leaves out its affects,
// effects and condition.
Calls RunedLongsword(bool plain) {
  Calls calls;
  for (const judge::ExportCall& call : judge::kRunedLongswordSetters) {
    const std::string_view name = call.export_name;
    if (plain && (name == "ItemAffect" || name == "ItemEffects" || name == "ItemCondition")) {
      continue;
    }
    calls.emplace_back(call.export_name, call.args);
  }
  return calls;
}
const Calls kRunedLongsword = RunedLongsword(false);
const Calls kPlainLongsword = RunedLongsword(true);

// Fails unless `reply` is as long as the capacity allows, give or take one
// escape pair that did not fit, and does not end inside an escape pair of
// the field text `escaped` that follows `prefix`.
void ExpectCutWhole(std::string_view reply, std::string_view prefix, std::string_view escaped) {
  ASSERT_LE(reply.size(), kMaxReply);
  EXPECT_GE(reply.size(), kMaxReply - 1);
  ASSERT_EQ(reply.substr(0, prefix.size()), prefix);
  const std::string_view written = reply.substr(prefix.size());
  EXPECT_EQ(judge::WholeUnitsOf(escaped, written.size()), written)
      << "the reply is no start of the field's form, or ends inside an escape pair";
}

struct BriefCase {
  const char* what;
  Calls calls;
  // The command handed to ItemBrief, which stands in front of the item's text.
  std::string_view args;
  std::string expected;
};

TEST(BrevoidIdStringE2eTest, ItemBriefPutsTheBriefBehindTheCallersCommand) {
  // The command is joined as it stands: "say" without a space gives "saya runed longsword".
  // Special bytes in a field get a backslash each, so ";quit" in a name stays part of the text. An
  // unset name still leaves ": Loc()".
  const BriefCase cases[] = {
      {"the runed longsword", kRunedLongsword, "say ", "say " + std::string(kRunedLongswordBrief)},
      {"name alone", {{"ItemName", "a loaf of bread"}}, "say ", "say a loaf of bread: Loc()"},
      {"empty item", {}, "say ", "say : Loc()"},
      {"no command", kRunedLongsword, "", std::string(kRunedLongswordBrief)},
      {"command without its space",
       {{"ItemName", "a runed longsword"}},
       "say",
       "saya runed longsword: Loc()"},
      {"spell and charges are not shown",
       {{"ItemSpellName", "fly"}, {"ItemSpellLevel", "5"}, {"ItemCharges", "1,3"}},
       "say ",
       "say : Loc()"},
      {"name with a second command",
       {{"ItemName", "a sword;quit"}},
       "say ",
       "say a sword\\;quit: Loc()"},
      {"name with braces and a host function",
       {{"ItemName", "{x} @AnsiReset() \\"}},
       "say ",
       "say \\{x\\} \\@AnsiReset() \\\\: Loc()"},
  };
  for (const BriefCase& c : cases) {
    SetItem(c.calls);
    EXPECT_EQ(Brevoid().Call("ItemBrief", c.args), c.expected) << c.what;
    // The second call shows that building the brief uses up nothing of the item.
    EXPECT_EQ(Brevoid().Call("ItemBrief", c.args), c.expected) << c.what << ", called again";
  }
}

// A caller's text that ends in a backslash must not take the escape that
// guards the item's first byte: the host still runs one game command, and
// the name reaches the game as text.
TEST(BrevoidIdStringE2eTest, BackslashBeforeTheNameCannotFreeItsFirstByte) {
  struct Case {
    const char* builder;
    std::string_view args;
    std::string_view expected;
  };
  // Joined naively, "say \" and "\;quit" would give "say \\;quit": the host would read the first
  // two backslashes as a pair and the semicolon would split the line. The lone backslash is
  // therefore doubled, giving three before the semicolon. A command that already ends in a full
  // pair gets nothing added, so both inputs lead to the same reply.
  const Case cases[] = {
      {"ItemBrief", "say \\", "say \\\\\\;quit: Loc()"},
      {"ItemBrief", "say \\\\", "say \\\\\\;quit: Loc()"},
      {"ItemCustom", "say \\%n", "say \\\\\\;quit"},
      {"ItemCustom", "say \\\\%n", "say \\\\\\;quit"},
  };
  SetItem({{"ItemName", ";quit"}});
  for (const Case& c : cases) {
    const std::string reply = Brevoid().Call(c.builder, c.args);
    EXPECT_EQ(reply, c.expected) << c.builder << " '" << c.args << "'";
    const auto commands = host_sim::ParseCommandLine(reply, host_sim::LineOrigin::kReply);
    // A second command here would mean that the semicolon of the name had lost its escape.
    ASSERT_EQ(commands.size(), 1u) << c.builder << " '" << c.args << "': " << reply;
    const auto* command = std::get_if<host_sim::HostCommand>(&commands[0]);
    ASSERT_NE(command, nullptr) << reply;
    EXPECT_EQ(command->kind, host_sim::HostCommand::Kind::kGame) << reply;
  }
}

// Item texts come from the game, and other players may name items: however
// a field begins, and wherever the reply puts it, the host runs game lines
// only, and none of them is split by a CR or LF from a field.
TEST(BrevoidIdStringE2eTest, NoFieldStartsAHostCommandOrSplitsTheGameLine) {
  struct Case {
    const char* what;
    Calls calls;
    const char* builder;
    std::string_view args;
    // The lines after the host's parsing, so the escapes in the reply no longer show.
    std::vector<std::string> game_lines;
  };
  const Calls vars_item = {{"ItemName", "/vars of the ancients"}};
  // Unset fields matter here: "gt(%c)" vanishes with its empty condition, which moves the name to
  // the front of the reply. A CR or LF inside a field becomes one space each, so "good\r\n/quit"
  // has two. Only the semicolon of the caller's own "say hi;" makes a second line.
  const Case cases[] = {
      {"name first", vars_item, "ItemBrief", "", {"/vars of the ancients: Loc()"}},
      {"behind a blank command", vars_item, "ItemBrief", " ", {"/vars of the ancients: Loc()"}},
      {"behind a command ending in ;",
       vars_item,
       "ItemBrief",
       "say hi;",
       {"say hi", "/vars of the ancients: Loc()"}},
      {"format starting with a token",
       vars_item,
       "ItemCustom",
       "%n: %l",
       {"/vars of the ancients:"}},
      {"first word cut back", vars_item, "ItemCustom", "gt(%c) %n", {"/vars of the ancients"}},
      {"white space and a line feed before the slash",
       {{"ItemName", "\n\t/var {secret} {x}"}},
       "ItemBrief",
       "",
       {"/var {secret} {x}: Loc()"}},
      {"CR inside the name",
       {{"ItemName", "a sword\rquit"}},
       "ItemBrief",
       "say ",
       {"say a sword quit: Loc()"}},
      {"LF at the end of the name",
       {{"ItemName", "sword\n"}},
       "ItemCustom",
       "say %n",
       {"say sword"}},
      {"CR and LF in a later field",
       {{"ItemName", "x"}, {"ItemCondition", "good\r\n/quit"}},
       "ItemBrief",
       "say ",
       {"say x: Loc() Cond(good  /quit)"}},
  };
  for (const Case& c : cases) {
    SetItem(c.calls);
    const std::string reply = Brevoid().Call(c.builder, c.args);
    const auto commands = host_sim::ParseCommandLine(reply, host_sim::LineOrigin::kReply);
    std::vector<std::string> game_lines;
    for (const auto& parsed : commands) {
      const auto* command = std::get_if<host_sim::HostCommand>(&parsed);
      // Null when the parser gave something other than a host command; the kind check below then
      // must not run.
      ASSERT_NE(command, nullptr) << c.what << ": " << reply;
      EXPECT_EQ(command->kind, host_sim::HostCommand::Kind::kGame) << c.what << ": " << reply;
      game_lines.push_back(command->operands.at(0));
      EXPECT_EQ(game_lines.back().find_first_of("\r\n"), std::string::npos) << c.what;
    }
    // Comparing the whole list also catches a missing line or an extra one.
    EXPECT_EQ(game_lines, c.game_lines) << c.what << ": " << reply;
  }
}

TEST(BrevoidIdStringE2eTest, ItemBriefDropsThePreviousItemAfterItemClear) {
  SetItem(kRunedLongsword);
  EXPECT_EQ(Brevoid().Call("ItemBrief", "say "), "say " + std::string(kRunedLongswordBrief));
  // Only the item is dropped; the command comes with each call and still stands in front.
  Brevoid().Call("ItemClear");
  EXPECT_EQ(Brevoid().Call("ItemBrief", "say "), "say : Loc()");
}

struct CustomCase {
  std::string_view format;
  // They come after the base calls, so the later value wins. Most give an empty text; the last two
  // cases replace the name instead.
  Calls emptying;  // setter calls made on top of the plain longsword
  std::string_view expected;
};

TEST(BrevoidIdStringE2eTest, ItemCustomFollowsThePlayersFormat) {
  // A word whose token has no value is dropped whole, back to the space before it: without a
  // level, "Lv(%l)" goes, parentheses included. The cut can reach into a field, so "%n:%c" without
  // a condition loses "longsword:" and leaves "say a runed". "%%", the unknown "%x" and a last
  // lone "%" stay as typed. A "%l" inside the name is not expanded again, and spaces at the end
  // are trimmed.
  const CustomCase cases[] = {
      {"say %n: %l %L %a ", {{"ItemLocations", ""}}, "say a runed longsword: 25 !T 2H"},
      {"say %n Lv(%l) Wt(%w)", {{"ItemLevel", ""}}, "say a runed longsword Wt(12)"},
      {"say %n %d/%D %v", {{"ItemDice", "3"}}, "say a runed longsword 850"},
      {"say %n:%c", {}, "say a runed"},
      {"say %n: 50%% %x 100% done %", {}, "say a runed longsword: 50%% %x 100% done %"},
      {"", {}, ""},
      {"say %n", {{"ItemName", "a sword;quit"}}, "say a sword\\;quit"},
      {"say %n", {{"ItemName", "{x} @AnsiReset() \\ %l"}}, "say \\{x\\} \\@AnsiReset() \\\\ %l"},
  };
  for (const CustomCase& c : cases) {
    Calls calls = kPlainLongsword;
    // Works on a copy, so the shared plain longsword stays the same for the next case.
    calls.insert(calls.end(), c.emptying.begin(), c.emptying.end());
    SetItem(calls);
    EXPECT_EQ(Brevoid().Call("ItemCustom", c.format), c.expected) << "'" << c.format << "'";
  }
}

TEST(BrevoidIdStringE2eTest, ItemCustomChangesNeitherTheItemNorTheBrief) {
  SetItem(kRunedLongsword);
  const std::string before = Brevoid().Call("ItemBrief", "say ");
  Brevoid().Call("ItemCustom", "say %n %s %F %% %");
  EXPECT_EQ(Brevoid().Call("ItemBrief", "say "), before);
  // A bare "%n" gives the name alone, so nothing of the earlier, longer format is left behind.
  EXPECT_EQ(Brevoid().Call("ItemCustom", "%n"), "a runed longsword");
}

TEST(BrevoidIdStringE2eTest, ItemCustomStopsAtTheOutputLimit) {
  // 17 is the length of "a runed longsword". Below this capacity the reply would be cut by the
  // buffer before the second check could show its full text.
  if (kMaxReply < 5000 + 17) GTEST_SKIP() << "the reply capacity is below the output limit";
  SetItem({{"ItemName", "a runed longsword"}});
  EXPECT_EQ(Brevoid().Call("ItemCustom", std::string(6000, 'x')), std::string(5000, 'x'));
  // The limit stops further output but does not cut a field already begun: at 4999 bytes the token
  // still runs, and the whole name brings the reply to 5016.
  EXPECT_EQ(Brevoid().Call("ItemCustom", std::string(4999, 'x') + "%n"),
            std::string(4999, 'x') + "a runed longsword");
}

TEST(BrevoidIdStringE2eTest, LongFieldsAreCutAtTheCapacityWithoutSplittingAPair) {
  const std::string plain(2 * host_abi::kReplyCapacity, 'a');
  std::string mixed;
  while (mixed.size() < 2 * host_abi::kReplyCapacity) mixed += "a;{b}@\\";
  const std::string semicolons(2 * host_abi::kReplyCapacity, ';');
  for (const std::string* name :
       std::initializer_list<const std::string*>{&plain, &mixed, &semicolons}) {
    SetItem({{"ItemName", *name}});
    const std::string escaped = judge::HostSafeForm(*name);
    ExpectCutWhole(Brevoid().Call("ItemBrief", "say "), "say ", escaped);
    ExpectCutWhole(Brevoid().Call("ItemCustom", "say %n%n"), "say ", escaped);
    const std::string letters(std::min<std::size_t>(4999, kMaxReply / 2), 'x');
    ExpectCutWhole(Brevoid().Call("ItemCustom", letters + "%n"), letters, escaped);
  }
  // Each offset puts the capacity at another place in the escaped name.
  for (std::size_t offset = 0; offset < 4; ++offset) {
    SetItem({{"ItemName", semicolons}});
    const std::string command = "say " + std::string(offset, 'x');
    ExpectCutWhole(Brevoid().Call("ItemBrief", command), command, judge::HostSafeForm(semicolons));
  }
}

// Names whose every byte is written as an escape pair, so that their form
// is twice their length, at sizes around each bound of the item's and the
// reply's storage: the field's own room, the brief's, half and the whole
// of the reply's capacity. ItemBrief writes the form whole, or cut at the
// capacity before the first pair that does not fit; ItemCustom the same.
TEST(BrevoidIdStringE2eTest, NamesOfEscapesOnlyAtEverySizeAroundTheBounds) {
  std::vector<std::size_t> sizes;
  for (const std::size_t bound :
       {std::size_t{0}, std::size_t{16}, std::size_t{32}, std::size_t{40}, std::size_t{64},
        std::size_t{128}, kMaxReply / 4, kMaxReply / 2, kMaxReply}) {
    for (std::size_t size = bound < 3 ? 1 : bound - 3; size <= bound + 3; ++size) {
      sizes.push_back(size);
    }
  }
  for (const std::string_view unit : {"{", "\\", "\\{", ";@"}) {
    for (const std::size_t size : sizes) {
      std::string name;
      while (name.size() < size) name += unit;
      name.resize(size);
      SetItem({{"ItemName", name}});
      const std::string form = judge::HostSafeForm(name);
      const std::string context =
          "a name of " + std::to_string(size) + " bytes of '" + std::string(unit) + "'";
      for (const std::string_view command : {"say ", ""}) {
        const std::string whole = std::string(command) + form + ": Loc()";
        EXPECT_EQ(
            Brevoid().Call("ItemBrief", command),
            std::string(command) + std::string(judge::WholeUnitsOf(whole.substr(command.size()),
                                                                   kMaxReply - command.size())))
            << context << " after '" << command << "'";
      }
      const std::string custom = "say " + form;
      EXPECT_EQ(Brevoid().Call("ItemCustom", "say %n"), judge::WholeUnitsOf(custom, kMaxReply))
          << context;
    }
  }
}

// Word lists of words of every length around the setters' buffers (the
// field's own room, the list's buffer of 128 bytes, twice that), alone and
// with others around them, to either side of each buffer's end: each word
// is stored whole, one space apart, whatever buffer holds the list.
TEST(BrevoidIdStringE2eTest, WordListsOfEverySizeAroundTheSettersBuffers) {
  std::vector<std::size_t> lengths;
  for (const std::size_t bound :
       {std::size_t{40}, std::size_t{64}, std::size_t{128}, std::size_t{256}}) {
    for (std::size_t length = bound - 3; length <= bound + 3; ++length) lengths.push_back(length);
  }
  for (const std::size_t length : lengths) {
    for (const std::size_t count : {1u, 2u, 3u}) {
      // The others are table keys, whose abbreviation is stored in their
      // place, and a word of one byte: the list's length then falls on
      // each side of a bound by one, two and three bytes.
      for (const std::string_view other : {"", "ANTI_MAGE", "x"}) {
        // ANTI_MAGE is an attribute's key and no effect's.
        std::string args;
        std::string attributes;
        std::string effects;
        for (std::size_t i = 0; i < count; ++i) {
          const std::string word(length, static_cast<char>('a' + i));
          args += "  " + word;
          attributes += (attributes.empty() ? "" : " ") + word;
          effects += (effects.empty() ? "" : " ") + word;
          if (!other.empty()) {
            args += " " + std::string(other);
            attributes += other == "ANTI_MAGE" ? " !M" : " x";
            effects += " " + std::string(other);
          }
        }
        SetItem({{"ItemAttributes", args}, {"ItemEffects", args + "  "}});
        const std::string context = std::to_string(count) + " words of " + std::to_string(length) +
                                    " bytes, with '" + std::string(other) + "'";
        EXPECT_EQ(Brevoid().Call("ItemCustom", "%a"), attributes) << context;
        EXPECT_EQ(Brevoid().Call("ItemCustom", "%e"), effects) << context;
      }
    }
  }
}

TEST(BrevoidIdStringE2eTest, ItemCustomTrimsACutReply) {
  SetItem({{"ItemName", "x" + std::string(2 * host_abi::kReplyCapacity, ' ')}});
  EXPECT_EQ(Brevoid().Call("ItemCustom", "%n"), "x");
  EXPECT_EQ(Brevoid().Call("ItemCustom", "say %n"), "say x");
}

TEST(BrevoidIdStringE2eTest, HostileInputCrashesNothing) {
  std::string hostile;
  // NUL is left out because it would end the argument early.
  for (int b = 1; b < 256; ++b) hostile.push_back(static_cast<char>(b));
  while (hostile.size() < 100000) hostile += "%n%a%% %s%;@{}\\%";
  const char* const setters[] = {"ItemName", "ItemLevel",      "ItemLocations", "ItemAcap",
                                 "ItemDice", "ItemAttributes", "ItemEffects",   "ItemCondition"};
  Brevoid().Call("ItemClear");
  for (const char* setter : setters) Brevoid().Call(setter, hostile);
  Brevoid().Call("ItemAffect", hostile);
  Brevoid().Call("ItemAffect", hostile);
  for (const char* format : {"", "%", "%n", "say %n %l %L %A %d %D %f %m %F %M %a %e %c"}) {
    // Only the length is checked, since the point is that the calls return and stay within the
    // capacity.
    EXPECT_LE(Brevoid().Call("ItemCustom", format).size(), kMaxReply) << format;
  }
  // The hostile text now serves as the format itself, and in the next check as the command in
  // front of the item.
  EXPECT_LE(Brevoid().Call("ItemCustom", hostile).size(), kMaxReply);
  EXPECT_LE(Brevoid().Call("ItemBrief", hostile).size(), kMaxReply);
  EXPECT_LE(Brevoid().Call("ItemBrief", "say ").size(), kMaxReply);
}

}  // namespace
