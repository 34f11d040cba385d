#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "item_id/default_tables.h"
#include "item_id/id_state.h"
#include "item_id/item_setters.h"
#include "item_id/text_rules.h"
#include "judge/item_model.h"

namespace item_id {
namespace {

using F = ItemField;

// Runs one setter, which must find the storage it needs.
template <typename Setter, typename... Inputs>
void RunSetter(Setter setter, IdState& state, Inputs... inputs) {
  EXPECT_EQ(setter(state, inputs...), host_plugin::CallOutcome::kDone);
}

struct PairCase {
  std::string_view args;
  std::string_view first;
  std::string_view second;
};

// Without a lower-case 'd' the whole text becomes the count and the sides are emptied, as "2D6"
// shows. Later d's stay in the sides, so "1d4d6" gives "1" and "4d6", and spaces are kept on both
// halves.
TEST(ItemSettersTest, DiceSplitAtTheFirstLowerCaseD) {
  const PairCase cases[] = {
      {"2d6", "2", "6"},     {"d6", "", "6"}, {"10", "10", ""}, {"2D6", "2D6", ""},
      {"1d4d6", "1", "4d6"}, {"2d", "2", ""}, {"", "", ""},     {" 2d6 ", " 2", "6 "},
  };
  for (const PairCase& c : cases) {
    IdState state;
    // Puts a 9 in both halves first, so a case that expects an empty half proves that the setter
    // cleared it.
    RunSetter(SetDice, state, "9d9");
    RunSetter(SetDice, state, c.args);
    EXPECT_EQ(state.field(F::kDiceCount), c.first) << "'" << c.args << "'";
    EXPECT_EQ(state.field(F::kDiceSides), c.second) << "'" << c.args << "'";
  }
}

// A lone number serves as both current and maximum: "5" gives "5" and "5". A comma with nothing
// after it does not, so "5," leaves the maximum empty.
TEST(ItemSettersTest, ChargesSplitAtTheFirstComma) {
  const PairCase cases[] = {
      {"5,10", "5", "10"}, {"5", "5", "5"},           {",10", "", "10"},
      {"5,", "5", ""},     {"5,10,15", "5", "10,15"}, {"", "", ""},
  };
  for (const PairCase& c : cases) {
    IdState state;
    RunSetter(SetCharges, state, "9,9");
    RunSetter(SetCharges, state, c.args);
    EXPECT_EQ(state.field(F::kChargesCurrent), c.first) << "'" << c.args << "'";
    EXPECT_EQ(state.field(F::kChargesMax), c.second) << "'" << c.args << "'";
  }
}

// The second slot is used whenever slot one has a name, even if slot two is taken. DAMROLL and
// MANA therefore both go to slot two, and the later one wins.
TEST(ItemSettersTest, AffectSlotsAreChosenByTheFirstNameAlone) {
  IdState state;
  RunSetter(SetAffect, state, "HITROLL,+2");
  RunSetter(SetAffect, state, "DAMROLL,+3");
  RunSetter(SetAffect, state, "MANA,+10");
  EXPECT_EQ(state.field(F::kAffectName1), "hit");
  EXPECT_EQ(state.field(F::kAffectMod1), "+2");
  EXPECT_EQ(state.field(F::kAffectName2), "mana");
  EXPECT_EQ(state.field(F::kAffectMod2), "+10");
}

struct AffectCase {
  std::string_view args;
  std::string_view name;      // affectName1 after one call on an empty item
  std::string_view modifier;  // affectMod1
};

TEST(ItemSettersTest, AffectNameIsTranslatedOrLowerCased) {
  // The table lookup needs the exact key, case and spaces included. "HITROLL" is found and gives
  // "hit", while "Hitroll" and "HITROLL " miss and are merely lower-cased. The modifier is
  // everything after the first comma, unchanged.
  const AffectCase cases[] = {
      {"HITROLL,+2", "hit", "+2"},
      {"Hitroll,+2", "hitroll", "+2"},
      {"HITROLL,", "hit", ""},
      {"HITROLL, +2", "hit", " +2"},
      {"HITROLL ,+2", "hitroll ", "+2"},
      {"SAVING_SPELL,-1,x", "ss", "-1,x"},
      {"MAX \xC9 ZZ,1", "max \xC9 zz", "1"},
  };
  for (const AffectCase& c : cases) {
    IdState state;
    RunSetter(SetAffect, state, c.args);
    EXPECT_EQ(state.field(F::kAffectName1), c.name) << "'" << c.args << "'";
    EXPECT_EQ(state.field(F::kAffectMod1), c.modifier) << "'" << c.args << "'";
    EXPECT_EQ(state.field(F::kAffectName2), "") << "'" << c.args << "'";
  }
}

TEST(ItemSettersTest, AffectWithoutCommaChangesNothing) {
  IdState state;
  RunSetter(SetAffect, state, "HITROLL,+2");
  RunSetter(SetAffect, state, "DAMROLL,+3");
  // Both slots are full by now, so a stray write to either one would show.
  RunSetter(SetAffect, state, "HITROLL");
  RunSetter(SetAffect, state, "");
  EXPECT_EQ(state.field(F::kAffectName1), "hit");
  EXPECT_EQ(state.field(F::kAffectMod1), "+2");
  EXPECT_EQ(state.field(F::kAffectName2), "dam");
  EXPECT_EQ(state.field(F::kAffectMod2), "+3");
}

// Slot one counts as free while its name is empty, whatever its modifier holds. An empty name can
// come from the argument or from an abbreviation that is empty, and in both cases the next affect
// overwrites slot one.
TEST(ItemSettersTest, AffectWithEmptyStoredNameLeavesSlotOneFree) {
  IdState state;
  RunSetter(SetAffect, state, ",+2");
  EXPECT_EQ(state.field(F::kAffectName1), "");
  EXPECT_EQ(state.field(F::kAffectMod1), "+2");
  ASSERT_TRUE(state.affectTable.Set("ARMOR", ""));
  RunSetter(SetAffect, state, "ARMOR,-5");
  EXPECT_EQ(state.field(F::kAffectMod1), "-5");
  RunSetter(SetAffect, state, "DAMROLL,+3");
  EXPECT_EQ(state.field(F::kAffectName1), "dam");
  EXPECT_EQ(state.field(F::kAffectMod1), "+3");
  EXPECT_EQ(state.field(F::kAffectName2), "");
}

struct WordListCase {
  bool attributes;  // else effects
  std::string_view args;
  std::string_view stored;
};

TEST(ItemSettersTest, WordListsTranslateWordsSplitAtSpaces) {
  const WordListCase cases[] = {
      {true, "ANTI_MAGE  TWO_HANDED NoBits GLOW ", "!M 2H GLOW"},
      {true, "NoBits", ""},
      {true, "  NoBits   NoBits ", ""},
      {true, "", ""},
      {true, "NOBITS", "NOBITS"},
      // Only the game's exact word for no flags is left out, in both lists.
      {true, "NoBitsX NoBit xNoBits NoBits noBits NoBits,", "NoBitsX NoBit xNoBits noBits NoBits,"},
      {false, "NoBits NoBitsX INVISIBLE", "NoBitsX INV"},
      {true, "ANTI-GOOD", "ANTI-GOOD"},
      {true, "ANTI_MAGE\tANTI_THIEF", "ANTI_MAGE\tANTI_THIEF"},
      {true, "ANTI_MAGE ANTI_THIEF\n", "!M ANTI_THIEF"},
      {true, "TWO_HANDED ANTI_WARRIOR", "2H !W"},
      {false, "ANTI-GOOD INVISIBLE NO_RENT", "AG INV !RENT"},
      {false, "ANTI_MAGE HUM", "ANTI_MAGE HUM"},
      // Words that stand as they are beside a key's word, a NoBits, or
      // spaces that are not one.
      {true, "HUM GLOW ANTI_MAGE MAGIC BLESS", "HUM GLOW !M MAGIC BLESS"},
      {true, "ANTI_MAGE HUM GLOW TWO_HANDED", "!M HUM GLOW 2H"},
      {true, "HUM  GLOW   MAGIC", "HUM GLOW MAGIC"},
      {true, " HUM GLOW", "HUM GLOW"},
      {true, "HUM GLOW  ", "HUM GLOW"},
      {true, "HUM NoBits GLOW NoBits", "HUM GLOW"},
      {true, "NoBits HUM GLOW", "HUM GLOW"},
      {true, "HUM NOBITS GLOW", "HUM NOBITS GLOW"},
      {true, "HUM\tGLOW MAGIC", "HUM\tGLOW MAGIC"},
      {true, "HUM GLOW\n", "HUM GLOW"},
      {true, "HUM GLOW\n NoBits", "HUM GLOW"},
      {true, "HUM\n GLOW", "HUM\n GLOW"},
  };
  for (const WordListCase& c : cases) {
    IdState state;
    const F f = c.attributes ? F::kAttributes : F::kEffects;
    const auto set = c.attributes ? SetAttributes : SetEffects;
    RunSetter(set, state, "OLD WORDS");
    RunSetter(set, state, c.args);
    EXPECT_EQ(state.field(f), c.stored) << "'" << c.args << "'";
  }
}

// Lists of a few words to hundreds of bytes, past what a list is built in on
// the stack, translated and not, each word's text as long as its place.
TEST(ItemSettersTest, WordListsOfManyWordsKeepEveryWordInOrder) {
  for (const std::size_t words : {1, 15, 16, 17, 40}) {
    std::string args, stored;
    for (std::size_t i = 0; i < words; ++i) {
      const bool translated = i % 3 == 0;
      // Untranslated words grow with their index, so a lost or swapped word changes the text. Four
      // words give "TWO_HANDED  ww  www  TWO_HANDED  ", stored as "2H ww www 2H".
      args += (translated ? "TWO_HANDED" : std::string(i + 1, 'w')) + "  ";
      stored += (translated ? "2H" : std::string(i + 1, 'w')) + " ";
    }
    // Drops the separator after the last word; the text is never empty here, since the smallest
    // count is 1.
    stored.pop_back();
    IdState state;
    RunSetter(SetAttributes, state, "OLD WORDS");
    RunSetter(SetAttributes, state, args);
    EXPECT_EQ(state.field(F::kAttributes), stored) << words << " words";
  }
}

// Random lists against the judge's model of the setters: words that are
// keys or not, NoBits and words like it, tabs and line breaks inside and
// at the ends, runs of spaces anywhere, and entries whose abbreviation is
// empty, holds spaces, or is the word itself.
TEST(ItemSettersTest, WordListsAreTheModels) {
  static constexpr std::string_view kWords[] = {
      "ANTI_MAGE", "TWO_HANDED", "ANTI_WARRIOR", "GLOW",   "HUM",  "NoBits", "NOBITS", "NoBitsX",
      "MAGIC",     "x",          "\t",           "GLOW\n", "ANTI", "EMPTY",  "SPACED", "SAME"};
  std::uint32_t seed = 20270104;
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  judge::ModelTables tables;
  for (const item_id::DefaultEntry& entry : item_id::kDefaultAttributes) {
    tables.attributes.emplace_back(entry.key, entry.abbr);
  }
  const std::pair<std::string, std::string> kEdits[] = {
      {"EMPTY", ""}, {"SPACED", "s p"}, {"SAME", "SAME"}};
  for (int round = 0; round < 5000; ++round) {
    std::string args(next(3), ' ');
    for (std::uint32_t words = next(12); words-- > 0;) {
      args += kWords[next(std::size(kWords))];
      args += std::string(1 + (next(4) == 0 ? next(3) : 0), ' ');
    }
    if (next(2) == 0 && !args.empty()) args.pop_back();
    IdState state;
    judge::ModelFields model;
    for (const auto& [key, abbr] : kEdits) {
      ASSERT_TRUE(state.attributeTable.Set(key, abbr));
      tables.attributes.emplace_back(key, abbr);
    }
    RunSetter(SetAttributes, state, args);
    judge::StoreSetter(model, "ItemAttributes", args, tables);
    tables.attributes.resize(std::size(item_id::kDefaultAttributes));
    ASSERT_EQ(state.field(F::kAttributes), model['a']) << "'" << args << "'";
  }
}

TEST(ItemSettersTest, WordListAppendsAbbreviationsAsTheyStand) {
  IdState state;
  ASSERT_TRUE(state.attributeTable.Set("GLOW", ""));
  ASSERT_TRUE(state.attributeTable.Set("HUM", "h m"));
  ASSERT_TRUE(state.attributeTable.Set("NoBits", "NB"));
  RunSetter(SetAttributes, state, "GLOW HUM NoBits GLOW");
  // The empty GLOW still gets its separator, which leaves the leading space, while the space
  // before the last GLOW is trimmed at the end. NoBits is dropped although the table has an entry
  // for it.
  EXPECT_EQ(state.field(F::kAttributes), " h m");
}

TEST(ItemSettersTest, TranslationHappensWhenTheSetterRuns) {
  IdState state;
  RunSetter(SetAttributes, state, "ANTI_MAGE");
  ASSERT_TRUE(state.attributeTable.Set("ANTI_MAGE", "noM"));
  // The field holds the translated text and not the key, so a table edit does not reach an item
  // already stored.
  EXPECT_EQ(state.field(F::kAttributes), "!M");
  RunSetter(SetAttributes, state, "ANTI_MAGE");
  EXPECT_EQ(state.field(F::kAttributes), "noM");
}

TEST(ItemSettersTest, LocationsLoseTrailingWhiteSpaceAndAreLowerCased) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {" Finger NECK ", " finger neck"},
      {"TAKE WIELD\r\n\t", "take wield"},
      {"\xC9TAGE", "\xC9tage"},
      {"   ", ""},
  };
  for (const auto& [args, stored] : cases) {
    IdState state;
    RunSetter(SetLocations, state, args);
    EXPECT_EQ(state.field(F::kLocations), stored) << "'" << args << "'";
  }
}

// Texts of every length around the word sizes, every byte value in them
// beside an upper-case letter in each place, copied over a longer text:
// only A-Z change, and the copy is exactly as long as its source.
TEST(ItemSettersTest, AssignLowerAsciiLowersOnlyAToZWhereverTheyStand) {
  for (std::size_t length = 1; length <= 19; ++length) {
    for (int value = 0; value < 256; ++value) {
      std::string text(length, static_cast<char>(value));
      // Puts the capital at a place that moves with the byte value. For length 8 and value 77
      // ('M') the index is 77 % 8 = 5, so "MMMMMQMM" must become "mmmmmqmm".
      text[static_cast<std::size_t>(value) % length] = 'Q';
      std::string lowered = text;
      for (char& c : lowered) {
        // Written out by range so that the expected text does not depend on the locale. Bytes
        // above 127 fall outside the range whether char is signed or not.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      InlineText stored;
      ASSERT_TRUE(stored.assign(std::string(24, 'Z')));
      ASSERT_TRUE(AssignLowerAscii(stored, text));
      ASSERT_EQ(stored, lowered) << "length " << length << ", byte " << value;
    }
  }
}

TEST(ItemSettersTest, PlainAssignmentKeepsEveryByte) {
  IdState state;
  RunSetter(SetPlain, state, F::kName, "  a sword ");
  EXPECT_EQ(state.field(F::kName), "  a sword ");
  const std::string hostile = "x;}{@\\%n\x1b\xff\t\n";
  // Nothing is escaped, trimmed or cut at this stage; the text is stored just as given.
  RunSetter(SetPlain, state, F::kName, hostile);
  EXPECT_EQ(state.field(F::kName), hostile);
  RunSetter(SetPlain, state, F::kName, "");
  EXPECT_EQ(state.field(F::kName), "");
}

TEST(ItemSettersTest, ClearEmptiesEveryFieldAndKeepsTablesAndBrief) {
  IdState state;
  for (std::size_t i = 0; i < kItemFieldCount; ++i) {
    // Gives each field its own non-empty text, from "v0" to "v19". The cast relies on the enum
    // values running from 0 without gaps.
    RunSetter(SetPlain, state, static_cast<F>(i), "v" + std::to_string(i));
  }
  ASSERT_TRUE(state.brief.assign("kept"));
  ASSERT_TRUE(state.attributeTable.Set("ANTI_MAGE", "noM"));
  ClearItem(state);
  for (const InlineText& text : state.fields) EXPECT_EQ(text, "");
  EXPECT_EQ(state.brief, "kept");
  EXPECT_EQ(state.attributeTable.Find("ANTI_MAGE")->abbr, "noM");
}

TEST(ItemSettersTest, FieldLettersIndexTheFields) {
  // The letters are found by enum value, so adding or moving a field means changing the enum, the
  // letter table and these numbers together.
  EXPECT_EQ(kItemFieldCount, 20u);
  EXPECT_EQ(kItemFieldLetters[static_cast<std::size_t>(F::kName)], 'n');
  EXPECT_EQ(kItemFieldLetters[static_cast<std::size_t>(F::kLocations)], 'L');
  EXPECT_EQ(kItemFieldLetters[static_cast<std::size_t>(F::kDiceSides)], 'D');
  EXPECT_EQ(kItemFieldLetters[static_cast<std::size_t>(F::kChargesMax)], 'H');
}

}  // namespace
}  // namespace item_id
