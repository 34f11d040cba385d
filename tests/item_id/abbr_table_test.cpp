/*
 * Checks the abbreviation table as an ordered list of key and text pairs with one built-in cursor.
 * The tests fill a table through Set, look entries up with Find and walk it with First and Next,
 * then compare order, count, cursor and capacity. Lookups and walks share the cursor, so the order
 * of calls within a test matters wherever the cursor is checked.
 */
#include "item_id/abbr_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_id/id_state.h"

namespace item_id {
namespace {

// Walks with the table's own cursor, so a position set before the call is lost. The keys are
// copied, so the result outlasts later edits.
std::vector<std::string> Keys(AbbrTable& table) {
  std::vector<std::string> keys;
  for (AbbrEntry* e = table.First(); e != nullptr; e = table.Next())
    keys.push_back(std::string(e->key.view()));
  return keys;
}

std::vector<std::string> Abbrs(AbbrTable& table) {
  std::vector<std::string> abbrs;
  for (AbbrEntry* e = table.First(); e != nullptr; e = table.Next())
    abbrs.push_back(std::string(e->abbr.view()));
  return abbrs;
}

// Gives each key itself plus an x, so A maps to Ax, and leaves the entries at indexes 0 to 5 in
// letter order.
void FillSix(AbbrTable& table) {
  for (const char* key : {"A", "B", "C", "D", "E", "F"})
    EXPECT_TRUE(table.Set(key, std::string(key) + "x"));
}

// Keys and abbreviations are compared in separate walks, so a pair is tied by its position: ARMOR
// and arm both come second.
TEST(AbbrTableTest, DefaultTablesWalkInTheirOrder) {
  IdState state;
  EXPECT_EQ(Keys(state.affectTable),
            (std::vector<std::string>{"SAVING_SPELL", "ARMOR", "HIT_POINTS", "DAMROLL", "HITROLL",
                                      "SAVING_BREATH"}));
  EXPECT_EQ(Abbrs(state.affectTable),
            (std::vector<std::string>{"ss", "arm", "hp", "dam", "hit", "sb"}));
  EXPECT_EQ(Keys(state.attributeTable),
            (std::vector<std::string>{"ANTI_WARRIOR", "ANTI_THIEF", "ANTI_CLERIC", "ANTI_MAGE",
                                      "TWO_HANDED"}));
  EXPECT_EQ(Abbrs(state.attributeTable), (std::vector<std::string>{"!W", "!T", "!C", "!M", "2H"}));
  EXPECT_EQ(Keys(state.effectTable),
            (std::vector<std::string>{"ANTI-GOOD", "ANTI-EVIL", "ANTI-NEUTRAL", "SMITE-GOOD",
                                      "SMITE-EVIL", "INVISIBLE", "NO_RENT"}));
  EXPECT_EQ(Abbrs(state.effectTable),
            (std::vector<std::string>{"AG", "AE", "AN", "SG", "SE", "INV", "!RENT"}));
  EXPECT_EQ(Keys(state.abbrTypeTable),
            (std::vector<std::string>{"Level", "Location", "Condition", "Armor Class"}));
  EXPECT_EQ(Abbrs(state.abbrTypeTable), (std::vector<std::string>{"Lev", "Loc", "Cond", "Ac"}));
}

TEST(AbbrTableTest, FindMatchesExactlyAndMovesTheCursorOnlyOnAHit) {
  IdState state;
  AbbrTable& table = state.affectTable;
  AbbrEntry* hit = table.Find("HITROLL");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->abbr, "hit");
  // HITROLL is the fifth entry, so its index is 4. The misses below must leave that number alone.
  EXPECT_EQ(table.cursor(), 4);
  for (const char* miss : {"hitroll", "HITROLL ", " HITROLL", "HITROL", ""}) {
    EXPECT_EQ(table.Find(miss), nullptr) << "'" << miss << "'";
    EXPECT_EQ(table.cursor(), 4) << "'" << miss << "'";
  }
}

// Keys that share their length and much of their bytes: short ones that
// differ only inside or in a NUL, long ones that differ only past their
// first 16 bytes. Each is found as itself, and a text that is none of them
// is no key.
TEST(AbbrTableTest, FindTellsApartKeysThatDifferAnywhere) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the bytes after an embedded NUL. A plain literal would stop there and turn
  // three of these keys into A or AB, which are already in the list.
  const std::string_view keys[] = {"ANTI_MAGE",
                                   "ANTI-MAGE",
                                   "A",
                                   "AA",
                                   "AXA",
                                   "A\0A"sv,
                                   "A\0B"sv,
                                   "AB\0"sv,
                                   "AB",
                                   "\xe9p\xe9",
                                   "SAVING_THROW_VS_DEATH",
                                   "SAVING_THROW_VS_MAGIC",
                                   "SAVING_THROW_VS_",
                                   "SAVING_THROW_VS_D"};
  AbbrTable table;
  // All keys go in before the first lookup, so a Set that took one key for another would overwrite
  // an abbreviation and show up in the second loop.
  for (const std::string_view key : keys) EXPECT_TRUE(table.Set(key, "is " + std::string(key)));
  for (const std::string_view key : keys) {
    const AbbrEntry* entry = table.Find(key);
    ASSERT_NE(entry, nullptr) << "'" << key << "'";
    EXPECT_EQ(entry->abbr, "is " + std::string(key));
  }
  // Several misses have the length of a real key, such as AYA beside AXA, so only their bytes can
  // rule them out. Others, like the four bytes of AB and two NULs, have a length that no key has.
  for (const std::string_view miss :
       {"ANTI MAGE"sv, "AYA"sv, "A\0C"sv, "AB\0\0"sv, "A\0"sv, "SAVING_THROW_VS_DEATX"sv,
        "SAVING_THROW_VS_E"sv, "SAVING_THROW_VS"sv}) {
    EXPECT_EQ(table.Find(miss), nullptr) << "'" << miss << "'";
  }
}

TEST(AbbrTableTest, SetChangesInPlaceOrAppends) {
  AbbrTable table;
  FillSix(table);
  // C is already present, so only its text changes: the count stays at 6 and C keeps its third
  // place.
  EXPECT_TRUE(table.Set("C", "new"));
  EXPECT_EQ(table.count(), 6);
  EXPECT_EQ(Keys(table), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
  EXPECT_EQ(table.Find("C")->abbr, "new");

  table.First();
  EXPECT_TRUE(table.Set("G", "Gx"));  // an append does not move the cursor
  EXPECT_EQ(table.cursor(), 0);
  EXPECT_EQ(table.count(), 7);
  EXPECT_EQ(Keys(table).back(), "G");
}

TEST(AbbrTableTest, EmptyKeyAndAbbreviationAreOrdinaryTexts) {
  AbbrTable table;
  EXPECT_TRUE(table.Set("", ""));
  EXPECT_TRUE(table.Set("K", ""));
  // An empty key is found like another one, so a null result still means only that the key is
  // absent.
  ASSERT_NE(table.Find(""), nullptr);
  EXPECT_EQ(table.Find("")->abbr, "");
  EXPECT_EQ(table.count(), 2);
}

TEST(AbbrTableTest, RemoveClosesTheGapAndKeepsTheCursorIndex) {
  AbbrTable table;
  FillSix(table);
  EXPECT_TRUE(table.Remove("C"));
  EXPECT_EQ(table.count(), 5);
  // The appends left the cursor at 0, so Remove itself moved it to C's index 2. After the gap
  // closes, that index holds D.
  EXPECT_EQ(table.cursor(), 2);
  EXPECT_EQ(Keys(table), (std::vector<std::string>{"A", "B", "D", "E", "F"}));
  EXPECT_FALSE(table.Remove("C"));

  // With C gone, E is at index 3. Removing an absent key must change neither this cursor nor the
  // count.
  table.Find("E");
  EXPECT_FALSE(table.Remove("Z"));
  EXPECT_EQ(table.cursor(), 3);
  EXPECT_EQ(table.count(), 5);

  // A removed key that is set again counts as new and goes to the end, not back to its old place.
  EXPECT_TRUE(table.Set("C", "back"));
  EXPECT_EQ(Keys(table).back(), "C");
}

// Find passes over a key of a length no key has: each length is found
// again once a key has it, lost when its last key goes, and keys of 63
// bytes and more, which share one mark, are still told apart.
TEST(AbbrTableTest, FindKnowsTheKeysLengthsThroughEdits) {
  AbbrTable table;
  const std::string long_a(63, 'a'), long_b(100, 'a');
  EXPECT_EQ(table.Find("ab"), nullptr);
  ASSERT_TRUE(table.Set("ab", "1"));
  ASSERT_TRUE(table.Set("cd", "2"));
  ASSERT_TRUE(table.Set(long_a, "3"));
  EXPECT_TRUE(table.Remove("ab"));
  // Removing ab must not hide cd, which has the same length of 2.
  ASSERT_NE(table.Find("cd"), nullptr);
  EXPECT_TRUE(table.Remove("cd"));
  EXPECT_EQ(table.Find("cd"), nullptr);
  // At 100 bytes this key shares a mark with the 63-byte one in the table, so its length cannot
  // dismiss it and the texts must differ.
  EXPECT_EQ(table.Find(long_b), nullptr);
  ASSERT_TRUE(table.Set(long_b, "4"));
  EXPECT_EQ(table.Find(long_a)->abbr.view(), "3");
  EXPECT_EQ(table.Find(long_b)->abbr.view(), "4");
  ASSERT_TRUE(table.Set("ef", "5"));
  EXPECT_EQ(table.Find("ef")->abbr.view(), "5");
  table.Clear();
  EXPECT_EQ(table.Find("ef"), nullptr);
  // Setting the same key after Clear shows that its length is learned afresh.
  ASSERT_TRUE(table.Set("ef", "6"));
  EXPECT_EQ(table.Find("ef")->abbr.view(), "6");
}

// Entries move when the table closes a gap or grows; their texts do not,
// so a view of a key or an abbreviation outlives both.
TEST(AbbrTableTest, TextsStayWhereTheyAreWhileEntriesMove) {
  AbbrTable table;
  FillSix(table);
  table.AddConstant("CONST", "c");
  // These views are taken before the edits and read after them, so they hold only if the text
  // bytes stay put.
  const std::string_view f_key = table.Find("F")->key;
  const std::string_view f_abbr = table.Find("F")->abbr;
  const std::string_view const_abbr = table.Find("CONST")->abbr;
  table.Remove("A");
  // Removing A shifts F from index 5 to 4. The hundred appends then bring the table to 106
  // entries, past its first 20 places, so the entries must move to larger storage.
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(table.Set("grow" + std::to_string(i), "x"));
  EXPECT_EQ(f_key, "F");
  EXPECT_EQ(f_abbr, "Fx");
  EXPECT_EQ(table.Find("F")->key.view().data(), f_key.data());
  EXPECT_EQ(table.Find("CONST")->abbr.view().data(), const_abbr.data());
}

TEST(AbbrTableTest, WalkEndsAndStaysEnded) {
  AbbrTable table;
  EXPECT_EQ(table.First(), nullptr);
  EXPECT_EQ(table.Next(), nullptr);
  EXPECT_TRUE(table.Set("only", "o"));
  ASSERT_NE(table.First(), nullptr);
  EXPECT_EQ(table.Next(), nullptr);
  EXPECT_EQ(table.Next(), nullptr);
  // Running off the end leaves the cursor on the last entry, here index 0, instead of one past it.
  EXPECT_EQ(table.cursor(), 0);
}

TEST(AbbrTableTest, GrowsByTenPastTheReservedTwentyWithoutLimit) {
  AbbrTable table;
  EXPECT_EQ(table.capacity(), 20u);
  std::vector<std::string> expected;
  for (int i = 0; i < 20; ++i) {
    expected.push_back("K" + std::to_string(i));
    EXPECT_TRUE(table.Set(expected.back(), "v"));
  }
  EXPECT_EQ(table.capacity(), 20u);
  // The twenty-first entry is the first that does not fit, and it raises the capacity from 20 to
  // 30.
  EXPECT_TRUE(table.Set("K20", "v"));
  expected.push_back("K20");
  EXPECT_EQ(table.capacity(), 30u);
  for (int i = 21; i < 250; ++i) {
    expected.push_back("K" + std::to_string(i));
    EXPECT_TRUE(table.Set(expected.back(), "v"));
  }
  EXPECT_EQ(table.count(), 250);
  // Comparing the whole walk shows that repeated growth neither loses nor reorders entries.
  EXPECT_EQ(Keys(table), expected);
  table.Remove("K0");
  EXPECT_GE(table.capacity(), 250u);  // Remove gives no storage back
}

TEST(AbbrTableTest, ClearEmptiesTheTable) {
  AbbrTable table;
  FillSix(table);
  // Puts the cursor on index 3, so the 0 checked below can only come from Clear.
  table.Find("D");
  table.Clear();
  EXPECT_EQ(table.count(), 0);
  EXPECT_EQ(table.cursor(), 0);
  EXPECT_EQ(table.First(), nullptr);
}

}  // namespace
}  // namespace item_id
