#include "item_id/table_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "item_id/brief_builder.h"
#include "item_id/id_state.h"
#include "item_id/item_setters.h"
#include "tests/support/guarded_reply.h"

namespace item_id {
namespace {

using host_plugin::CallOutcome;
using host_plugin::ReplyWriter;
using test_support::GuardedReply;

// Resets the colour and closes the brace that Header opens after /showme. It has to be present
// even when rows are left out, or the command would stay open.
constexpr std::string_view kClosing = "\x1b[0m}";

struct Row {
  std::string key;
  std::string abbr;
};

// The rows as printf lays them out, so the column rule is checked against an
// independent formatter. REQUIRES: each row is shorter than 512 bytes.
std::string Rows(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& row : rows) {
    char line[512];
    // Pads the key to 17 columns and adds three spaces, so "Level" is followed by 15 spaces. A
    // longer key is not cut and still gets the three spaces. The result n is the full row length
    // even if the buffer were too small, which is why rows must stay under 512 bytes.
    const int n = std::snprintf(line, sizeof(line), "%s%-17s   %s%s\n", "\x1b[1;36m",
                                row.key.c_str(), "\x1b[0;36m", row.abbr.c_str());
    text.append(line, static_cast<std::size_t>(n));
  }
  return text;
}

// The title must already be padded to 20 characters, the 17-column key field and its three spaces,
// or the second heading will not stand above the abbreviations.
std::string Header(std::string_view padded_title) {
  return "/showme {\n\n\x1b[1;32m" + std::string(padded_title) +
         "Abbreviate As\n\x1b[1;37m=================   =============\n";
}

std::string Listing(const TableCommand& command, IdState& state,
                    std::size_t capacity = host_abi::kReplyCapacity) {
  GuardedReply reply(capacity);
  ReplyWriter writer(reply.Fresh(), capacity);
  AppendListing(command, state, writer);
  return std::string(reply.Text());
}

TEST(TableCommandsTest, AbbrListingIsExact) {
  IdState state;
  const std::string listing = Listing(kAbbrCommand, state);
  EXPECT_EQ(listing,
            "/showme {\n\n\x1b[1;32mAbbreviation Type   Abbreviate As\n"
            "\x1b[1;37m=================   =============\n"
            "\x1b[1;36mLevel               \x1b[0;36mLev\n"
            "\x1b[1;36mLocation            \x1b[0;36mLoc\n"
            "\x1b[1;36mCondition           \x1b[0;36mCond\n"
            "\x1b[1;36mArmor Class         \x1b[0;36mAc\n"
            "\x1b[0m}");
  // The header takes 93 bytes, each of the four rows 35 plus its abbreviation (140 + 12), and the
  // closing 5, which makes 250.
  EXPECT_EQ(listing.size(), 250u);
}

// A table command with its padded column title.
struct Subject {
  // A reference, so the command must outlive the Subject.
  const TableCommand& command;
  std::string_view padded_title;
};

const Subject kAbbr = {kAbbrCommand, "Abbreviation Type   "};
const Subject kEffects = {kEffectsCommand, "Effect Name         "};
const Subject kAffects = {kAffectsCommand, "Affect Name         "};
const Subject kAttributes = {kAttributesCommand, "Attribute Name      "};

// The order of these rows is the order of the tables at load. The edit cases pick rows by index,
// so moving a row here also means changing the indexes there.
const std::vector<Row> kDefaultAbbrRows = {
    {"Level", "Lev"}, {"Location", "Loc"}, {"Condition", "Cond"}, {"Armor Class", "Ac"}};
const std::vector<Row> kDefaultEffectRows = {
    {"ANTI-GOOD", "AG"},  {"ANTI-EVIL", "AE"},  {"ANTI-NEUTRAL", "AN"}, {"SMITE-GOOD", "SG"},
    {"SMITE-EVIL", "SE"}, {"INVISIBLE", "INV"}, {"NO_RENT", "!RENT"}};
const std::vector<Row> kDefaultAffectRows = {{"SAVING_SPELL", "ss"}, {"ARMOR", "arm"},
                                             {"HIT_POINTS", "hp"},   {"DAMROLL", "dam"},
                                             {"HITROLL", "hit"},     {"SAVING_BREATH", "sb"}};
const std::vector<Row> kDefaultAttributeRows = {{"ANTI_WARRIOR", "!W"},
                                                {"ANTI_THIEF", "!T"},
                                                {"ANTI_CLERIC", "!C"},
                                                {"ANTI_MAGE", "!M"},
                                                {"TWO_HANDED", "2H"}};

TEST(TableCommandsTest, DefaultListingsKeepTableOrder) {
  const std::pair<const Subject&, const std::vector<Row>&> cases[] = {
      {kEffects, kDefaultEffectRows},
      {kAffects, kDefaultAffectRows},
      {kAttributes, kDefaultAttributeRows},
  };
  for (const auto& [subject, rows] : cases) {
    IdState state;
    EXPECT_EQ(Listing(subject.command, state),
              Header(subject.padded_title) + Rows(rows) + std::string(kClosing))
        << subject.padded_title;
  }
}

struct EditCase {
  const Subject& subject;
  std::vector<std::string_view> edits;
  std::vector<Row> rows;  // the table's rows afterwards, in listing order
};

// Takes the rows by value, so the shared defaults stay as they are for the next case. The index is
// not checked and must name an existing row.
std::vector<Row> With(std::vector<Row> rows, std::size_t index, Row row) {
  rows[index] = std::move(row);
  return rows;
}

// A new key is listed after the existing ones, so it is expected at the end.
std::vector<Row> Plus(std::vector<Row> rows, Row row) {
  rows.push_back(std::move(row));
  return rows;
}

// The remaining rows keep their order; the index must be below the number of rows.
std::vector<Row> Without(std::vector<Row> rows, std::size_t index) {
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(index));
  return rows;
}

std::string Describe(const EditCase& c) {
  std::string text;
  // The quotes make an edit of a single space visible in a failure message.
  for (std::string_view edit : c.edits) text += "'" + std::string(edit) + "' ";
  return text;
}

// An edit with a comma sets the text after the first comma as the abbreviation, and one without a
// comma removes the key. The Abbr table is different: its four keys are fixed, so "Weight,Wt" adds
// nothing and "Level" removes nothing. Removing ANTI-GOOD and setting it again moves it to the
// end, whereas setting a key that is present keeps its place.
TEST(TableCommandsTest, EditsSplitAtTheFirstCommaAndTrimNothing) {
  const EditCase cases[] = {
      {kAbbr, {"Level,L"}, With(kDefaultAbbrRows, 0, {"Level", "L"})},
      {kAbbr, {"level,L", "Weight,Wt", "Level", "Level ,L", " "}, kDefaultAbbrRows},
      {kAbbr, {"Level,"}, With(kDefaultAbbrRows, 0, {"Level", ""})},
      {kAbbr, {"Armor Class,A,C"}, With(kDefaultAbbrRows, 3, {"Armor Class", "A,C"})},
      {kEffects, {"ANTI-GOOD,AG"}, kDefaultEffectRows},
      {kEffects, {"GLOW,GL"}, Plus(kDefaultEffectRows, {"GLOW", "GL"})},
      {kEffects, {"INVISIBLE", "INVISIBLE"}, Without(kDefaultEffectRows, 5)},
      {kEffects,
       {"ANTI-GOOD", "ANTI-GOOD,AG"},
       Plus(Without(kDefaultEffectRows, 0), {"ANTI-GOOD", "AG"})},
      {kEffects, {"anti-good", "ANTI-GOOD "}, kDefaultEffectRows},
      {kAffects, {"HITROLL, hit"}, With(kDefaultAffectRows, 4, {"HITROLL", " hit"})},
      {kAffects, {"HITROLL ,hit"}, Plus(kDefaultAffectRows, {"HITROLL ", "hit"})},
      {kAffects, {" "}, kDefaultAffectRows},
      {kAttributes, {"A,B,C"}, Plus(kDefaultAttributeRows, {"A", "B,C"})},
      {kAttributes, {",X"}, Plus(kDefaultAttributeRows, {"", "X"})},
      {kAttributes, {",X", ","}, Plus(kDefaultAttributeRows, {"", ""})},
      {kAttributes,
       {"ANTI_WARRIOR_AND_THIEF,!WT"},
       Plus(kDefaultAttributeRows, {"ANTI_WARRIOR_AND_THIEF", "!WT"})},
      {kAttributes, {"x}y;z,@a\\b"}, Plus(kDefaultAttributeRows, {"x}y;z", "@a\\b"})},
  };
  for (const EditCase& c : cases) {
    IdState state;
    for (std::string_view edit : c.edits) {
      // An edit that finds nothing to change, such as the second "INVISIBLE", still reports kDone.
      ASSERT_EQ(ApplyEdit(c.subject.command, state, edit), CallOutcome::kDone) << Describe(c);
    }
    EXPECT_EQ(Listing(c.subject.command, state),
              Header(c.subject.padded_title) + Rows(c.rows) + std::string(kClosing))
        << Describe(c);
  }
}

TEST(TableCommandsTest, EmptyKeyAndLongKeyRowsKeepTheColumnRule) {
  IdState state;
  ASSERT_EQ(ApplyEdit(kAttributesCommand, state, ",X"), CallOutcome::kDone);
  ASSERT_EQ(ApplyEdit(kAttributesCommand, state, "KEY_OF_EIGHTEEN_CH,Y"), CallOutcome::kDone);
  const std::string listing = Listing(kAttributesCommand, state);
  // An empty key is all padding, 17 + 3 = 20 spaces. The 18-character key below overruns its
  // column by one, so its abbreviation starts one column further right.
  EXPECT_NE(listing.find("\x1b[1;36m" + std::string(20, ' ') + "\x1b[0;36mX\n"), std::string::npos);
  EXPECT_NE(listing.find("\x1b[1;36mKEY_OF_EIGHTEEN_CH   \x1b[0;36mY\n"), std::string::npos);
}

TEST(TableCommandsTest, EditLeavesTheReplyAsHandedAndEmptyArgsLists) {
  IdState state;
  // The edits share one state and build on each other: GLOW is added and removed again, then
  // INVISIBLE is removed. A single space is an edit, not a request for the listing.
  for (std::string_view args : {" ", "GLOW,GL", "GLOW", "INVISIBLE"}) {
    GuardedReply reply;
    ReplyWriter writer(reply.Fresh());
    ASSERT_EQ(RunTableCommand(kEffectsCommand, state, args, writer), CallOutcome::kDone);
    EXPECT_TRUE(reply.Untouched()) << "'" << args << "'";
  }
  GuardedReply reply;
  ReplyWriter writer(reply.Fresh());
  ASSERT_EQ(RunTableCommand(kEffectsCommand, state, "", writer), CallOutcome::kDone);
  EXPECT_EQ(reply.Text(), Listing(kEffectsCommand, state));
  // Shows that the silent edits above did take effect.
  EXPECT_EQ(reply.Text().find("INVISIBLE"), std::string_view::npos);
}

TEST(TableCommandsTest, AffectsEditReachesOnlyLaterItemAffects) {
  IdState state;
  ASSERT_EQ(SetAffect(state, "HITROLL,+2"), CallOutcome::kDone);
  ASSERT_EQ(ApplyEdit(kAffectsCommand, state, "HITROLL,HR"), CallOutcome::kDone);
  ASSERT_EQ(SetAffect(state, "HITROLL,+3"), CallOutcome::kDone);
  EXPECT_EQ(state.field(ItemField::kAffectName1), "hit");
  // The item keeps the abbreviation it was given, so slot one still reads "hit". The new
  // abbreviation is stored in its own case, not lower-cased like an unknown name.
  EXPECT_EQ(state.field(ItemField::kAffectName2), "HR");
}

TEST(TableCommandsTest, AbbrEditReachesTheNextBriefOfAnItemStoredBefore) {
  IdState state;
  ASSERT_EQ(SetPlain(state, ItemField::kName, "a sword"), CallOutcome::kDone);
  ASSERT_EQ(SetPlain(state, ItemField::kLevel, "25"), CallOutcome::kDone);
  ASSERT_EQ(BuildBrief(state), CallOutcome::kDone);
  EXPECT_EQ(state.brief, "a sword: Lev(25) Loc()");
  ASSERT_EQ(ApplyEdit(kAbbrCommand, state, "Level,L"), CallOutcome::kDone);
  ASSERT_EQ(BuildBrief(state), CallOutcome::kDone);
  // Unlike affect names, labels are looked up while the brief is built, so the same stored item
  // shows the new label.
  EXPECT_EQ(state.brief, "a sword: L(25) Loc()");
}

// Capacities around the 250-byte Abbr listing: the last row is kept exactly
// when it and the closing text still fit before the NUL.
TEST(TableCommandsTest, ListingThatDoesNotFitKeepsWholeRowsAndItsClosing) {
  IdState state;
  const std::string full = Listing(kAbbrCommand, state);
  const std::string last_row = Rows({{"Armor Class", "Ac"}});
  // Cuts the closing and the 37-byte last row from the 250 bytes and puts the closing back,
  // leaving 213.
  const std::string without_last =
      full.substr(0, full.size() - kClosing.size() - last_row.size()) + std::string(kClosing);
  // The NUL needs a byte of its own: 251 holds the full listing, 250 already loses the last row,
  // and 214 is just enough for the shorter one.
  EXPECT_EQ(Listing(kAbbrCommand, state, full.size() + 1), full);
  EXPECT_EQ(Listing(kAbbrCommand, state, full.size()), without_last);
  EXPECT_EQ(Listing(kAbbrCommand, state, without_last.size() + 1), without_last);
}

// The listing ends at the row that does not fit instead of skipping it. The result takes 361 of
// 2048 bytes, so SMALL would have fitted, but it comes after HUGE and is left out too.
TEST(TableCommandsTest, ListingStopsAtTheFirstRowThatDoesNotFit) {
  IdState state;
  const std::size_t capacity = 2048;
  ASSERT_TRUE(state.effectTable.Set("HUGE", std::string(capacity, 'h')));
  ASSERT_TRUE(state.effectTable.Set("SMALL", "s"));
  const std::string listing = Listing(kEffectsCommand, state, capacity);
  EXPECT_EQ(listing,
            Header("Effect Name         ") + Rows(kDefaultEffectRows) + std::string(kClosing));
}

}  // namespace
}  // namespace item_id
