#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host_plugin/reply_writer.h"
#include "item_id/brief_builder.h"
#include "item_id/id_state.h"
#include "judge/host_safe_form.h"
#include "judge/runed_longsword.h"
#include "tests/support/guarded_reply.h"

namespace item_id {
namespace {

using F = ItemField;
using host_plugin::ReplyWriter;
using Fields = std::vector<std::pair<ItemField, std::string_view>>;
using Abbrs = std::vector<std::pair<std::string_view, std::string_view>>;

using judge::kRunedLongswordBrief;

// The runed longsword's fields as its setters store them.
Fields RunedLongsword() {
  const judge::RunedLongswordFields f;
  return {
      {F::kName, f.name},
      {F::kLevel, f.level},
      {F::kLocations, f.locations},
      {F::kAcap, f.acap},
      {F::kDiceCount, f.dice_count},
      {F::kDiceSides, f.dice_sides},
      {F::kAffectName1, f.affect_name1},
      {F::kAffectMod1, f.affect_mod1},
      {F::kAffectName2, f.affect_name2},
      {F::kAffectMod2, f.affect_mod2},
      {F::kAttributes, f.attributes},
      {F::kEffects, f.effects},
      {F::kCondition, f.condition},
      {F::kType, f.type},
      {F::kValue, f.value},
      {F::kWeight, f.weight},
  };
}
const Fields kRunedLongsword = RunedLongsword();

void Fill(IdState& state, const Fields& fields) {
  for (const auto& [f, text] : fields) ASSERT_TRUE(state.field(f).assign(text));
}

struct BriefCase {
  const char* what;
  bool from_longsword;  // start from the longsword, then apply `fields`
  Fields fields;
  Abbrs abbrs;  // abbrTypeTable changes made before the call
  std::string_view expected;
};

TEST(BriefBuilderTest, ComposesThePiecesInOrder) {
  const BriefCase cases[] = {
      {"the runed longsword", true, {}, {}, kRunedLongswordBrief},
      {"all fields empty", false, {}, {}, ": Loc()"},
      {"name alone", false, {{F::kName, "a loaf of bread"}}, {}, "a loaf of bread: Loc()"},
      {"level relabelled",
       false,
       {{F::kName, "a loaf of bread"}, {F::kLevel, "1"}},
       {{"Level", "Lv"}},
       "a loaf of bread: Lv(1) Loc()"},
      {"locations empty",
       true,
       {{F::kLocations, ""}},
       {},
       "a runed longsword: Lev(25) Loc() Ac(2) 3d6 hit(2) dam(3) !T 2H AG INV Cond(excellent)"},
      {"dice sides empty", false, {{F::kDiceCount, "3"}}, {}, ": Loc() 3d"},
      {"dice count empty", false, {{F::kDiceSides, "6"}}, {}, ": Loc()"},
      {"second affect alone",
       false,
       {{F::kAffectName2, "dam"}, {F::kAffectMod2, "3"}},
       {},
       ": Loc() dam(3)"},
      {"affect without modifier", false, {{F::kAffectName1, "hit"}}, {}, ": Loc() hit()"},
      {"modifier without affect name", false, {{F::kAffectMod1, "2"}}, {}, ": Loc()"},
      {"empty level abbreviation",
       true,
       {},
       {{"Level", ""}},
       "a runed longsword: (25) Loc(take wield) Ac(2) 3d6 hit(2) dam(3) !T 2H AG INV "
       "Cond(excellent)"},
      {"every label relabelled",
       false,
       {{F::kLevel, "1"}, {F::kLocations, "x"}, {F::kAcap, "2"}, {F::kCondition, "ok"}},
       {{"Level", "L"}, {"Location", "W"}, {"Armor Class", "AC"}, {"Condition", "C"}},
       ": L(1) W(x) AC(2) C(ok)"},
      {"fields of spaces are not empty",
       false,
       {{F::kName, "  "}, {F::kLevel, " "}, {F::kAttributes, " "}},
       {},
       "  : Lev( ) Loc()  "},
      {"fields outside the layout",
       false,
       {{F::kType, "WEAPON"},
        {F::kValue, "850"},
        {F::kWeight, "12"},
        {F::kSpellNames, "fly"},
        {F::kSpellLevel, "5"},
        {F::kChargesCurrent, "1"},
        {F::kChargesMax, "3"}},
       {},
       ": Loc()"},
  };
  for (const BriefCase& c : cases) {
    IdState state;
    if (c.from_longsword) Fill(state, kRunedLongsword);
    Fill(state, c.fields);
    for (const auto& [key, abbr] : c.abbrs) ASSERT_TRUE(state.abbrTypeTable.Set(key, abbr));
    ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
    EXPECT_EQ(state.brief, c.expected) << c.what;
  }
}

struct InjectionCase {
  std::string_view name;
  std::string_view expected;
};

TEST(BriefBuilderTest, FieldTextsGoInHostSafe) {
  const InjectionCase cases[] = {
      {"a sword;quit", "a sword\\;quit: Loc()"},
      {"{x}", "\\{x\\}: Loc()"},
      {"@AnsiReset()", "\\@AnsiReset(): Loc()"},
      {"back\\slash", "back\\\\slash: Loc()"},
      {"50% %n %s", "50% %n %s: Loc()"},
      // A name that would start a host command, or split the game line.
      {"/vars of the ancients", "\\/vars of the ancients: Loc()"},
      {"\n\t/vars", " \t\\/vars: Loc()"},
      {"a sword\rquit", "a sword quit: Loc()"},
      {"a /b\n/c", "a /b /c: Loc()"},
  };
  for (const InjectionCase& c : cases) {
    IdState state;
    ASSERT_TRUE(state.field(F::kName).assign(c.name));
    ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
    EXPECT_EQ(state.brief, c.expected) << "name '" << c.name << "'";
  }
}

TEST(BriefBuilderTest, EveryFieldOfTheLayoutIsEscapedButNoLabel) {
  IdState state;
  for (InlineText& text : state.fields) ASSERT_TRUE(text.assign("%l;"));
  ASSERT_TRUE(state.abbrTypeTable.Set("Level", "L;v"));
  ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
  EXPECT_EQ(state.brief,
            "%l\\;: L;v(%l\\;) Loc(%l\\;) Ac(%l\\;) %l\\;d%l\\; %l\\;(%l\\;) %l\\;(%l\\;) %l\\; "
            "%l\\; Cond(%l\\;)");
}

// The leading '/' rule holds for each field on its own, wherever it stands.
TEST(BriefBuilderTest, EachFieldIsHostSafeOnItsOwn) {
  IdState state;
  for (InlineText& text : state.fields) ASSERT_TRUE(text.assign("\r/x\n"));
  ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
  EXPECT_EQ(
      state.brief,
      " \\/x : Lev( \\/x ) Loc( \\/x ) Ac( \\/x )  \\/x d \\/x   \\/x ( \\/x )  \\/x ( \\/x ) "
      " \\/x   \\/x  Cond( \\/x )");
}

// Field texts of every length up to past the field's own room (40 bytes),
// clean or with one byte to change in each place, built one after the
// other into the same fields so that each shorter text lies over the bytes
// of a longer one: the name and the condition, the last piece, are each
// their host-safe form. A tab is written as it is, first (where it is
// leading white space) as anywhere else.
TEST(BriefBuilderTest, FieldTextsOfEveryLengthAndEveryPlaceOfAChange) {
  IdState state;
  for (std::size_t length = 70; length-- > 0;) {
    std::vector<std::string> texts = {std::string(length, 'a')};
    for (const char changed : {';', '{', '}', '@', '\\', '\r', '\n', '/', ' ', '\t'}) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text(length, at % 2 == 0 ? 'a' : '\xe9');
        text[at] = changed;
        texts.push_back(text);
      }
    }
    for (const std::string& text : texts) {
      ASSERT_TRUE(state.field(F::kName).assign(text));
      ASSERT_TRUE(state.field(F::kCondition).assign(text));
      ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
      const std::string form = judge::HostSafeForm(text);
      const std::string condition = text.empty() ? "" : " Cond(" + form + ")";
      ASSERT_EQ(state.brief, form + ": Loc()" + condition) << "text '" << text << "'";
    }
  }
}

TEST(BriefBuilderTest, MissingLabelKeysFallBackToTheDefaultLabels) {
  IdState state;
  Fill(state, kRunedLongsword);
  for (std::string_view key : {"Level", "Location", "Armor Class", "Condition"}) {
    ASSERT_TRUE(state.abbrTypeTable.Remove(key)) << key;
  }
  ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
  EXPECT_EQ(state.brief, kRunedLongswordBrief);
}

TEST(BriefBuilderTest, LabelsAreLookedUpAtEveryCall) {
  IdState state;
  ASSERT_TRUE(state.field(F::kLevel).assign("1"));
  ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
  EXPECT_EQ(state.brief, ": Lev(1) Loc()");
  ASSERT_TRUE(state.abbrTypeTable.Set("Level", "Lv"));
  ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
  EXPECT_EQ(state.brief, ": Lv(1) Loc()");
}

TEST(BriefBuilderTest, RebuildsFromNothingInTheSameStorage) {
  IdState state;
  Fill(state, kRunedLongsword);
  ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
  const char* storage = state.brief.data();
  ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
  EXPECT_EQ(state.brief, kRunedLongswordBrief);
  ClearItem(state);
  ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
  EXPECT_EQ(state.brief, ": Loc()");
  EXPECT_EQ(state.brief.data(), storage);
}

}  // namespace
}  // namespace item_id

namespace item_id {
namespace {

// The reply from the brief built only as far as the reply can take it is
// the reply from the whole brief, at every capacity around its end: fields
// with escapes, a label and a command ending in a backslash, so that the
// reply's end falls on every kind of unit.
TEST(BriefBuilderTest, BuiltAsFarAsTheReplyTakesItGivesTheWholeBriefsReply) {
  const std::string_view kNames[] = {"a;b;c;d;e;f;g;h", "\\\\\\\\\\\\", "x\\y;z{w}v@u",
                                     "plain text"};
  const std::string_view kCommands[] = {"say ", "say \\", ""};
  for (const std::string_view name : kNames) {
    for (const std::string_view command : kCommands) {
      IdState state;
      ASSERT_TRUE(state.field(F::kName).assign(name));
      ASSERT_TRUE(state.field(F::kLevel).assign(";25"));
      ASSERT_TRUE(state.abbrTypeTable.Set("Level", "L\\"));
      ASSERT_EQ(BuildBrief(state), host_plugin::CallOutcome::kDone);
      const std::string whole(state.brief.view());
      for (std::size_t capacity = 1; capacity < whole.size() + command.size() + 8; ++capacity) {
        test_support::GuardedReply expected_buffer(capacity);
        ReplyWriter expected(expected_buffer.Fresh(), capacity);
        expected.Append(command);
        expected.AppendHostSafeForm(whole);
        test_support::GuardedReply buffer(capacity);
        ReplyWriter reply(buffer.Fresh(), capacity);
        ASSERT_EQ(WriteBrief(state, command, reply), host_plugin::CallOutcome::kDone);
        EXPECT_EQ(buffer.Text(), expected_buffer.Text())
            << "'" << name << "' after '" << command << "' in " << capacity;
      }
    }
  }
}

}  // namespace
}  // namespace item_id
