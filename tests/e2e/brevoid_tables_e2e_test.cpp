// Brevoid's table commands, version, info and help as the host sees them:
// through the loaded library, with the reply buffer against a guard page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "item_id/info_settings.h"
#include "judge/host_safe_form.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/text_lengths.h"

namespace {

using test_support::Brevoid;

// Resets the colors and closes the /showme brace; a listing needs these five bytes even when its
// rows are cut short.
constexpr std::string_view kClosing = "\x1b[0m}";

// Calls `name` with a reply that already holds `preset`, to show whether the
// export touched it.
std::string CallOnto(const std::string& name, std::string args, const char* preset) {
  host_abi::ExportFunction* function = Brevoid().Export(name);
  if (function == nullptr) return {};
  char* reply = Brevoid().reply().Fresh();
  std::strcpy(reply, preset);
  function(args.data(), reply);
  return std::string(Brevoid().reply().Text());
}

// One listing row as the module should print it: the key padded to 17 columns, three spaces, the
// abbreviation. With its two color codes and the line feed that is 35 bytes plus the abbreviation,
// for keys up to 17 bytes.
std::string Row(std::string_view key, std::string_view abbr) {
  char line[256];
  // The precisions bound the reads, because a string_view need not end in NUL. The row must stay
  // under 256 bytes: snprintf returns the length it wanted, not the length it wrote.
  const int n = std::snprintf(line, sizeof(line), "\x1b[1;36m%-17.*s   \x1b[0;36m%.*s\n",
                              static_cast<int>(key.size()), key.data(),
                              static_cast<int>(abbr.size()), abbr.data());
  return std::string(line, static_cast<std::size_t>(n));
}

TEST(BrevoidTablesE2eTest, ListingsAndFixedTextsHaveTheirLengths) {
  const std::size_t settings =
      judge::HostSafeForm(BREVOID_AUTHOR).size() + judge::HostSafeForm(BREVOID_CONTACT).size();
  struct Case {
    std::string name;
    std::string_view args;
    std::size_t length;
  };
  std::vector<Case> cases = {
      {"Abbr", "", 250},
      {"Version", "", test_support::kBrevoidVersionLength},
      {"Version", "anything", test_support::kBrevoidVersionLength},
      {"Info", "", test_support::kBrevoidInfoFixedLength + settings},
      {"Help", "no such keyword", test_support::kBrevoidUnknownTopicLength},
      {"Help", "Info", BREVOID_INFO_SETTINGS_FIXED_BYTES + settings},
  };
  for (const auto& [topic, length] : test_support::kBrevoidHelpLengths) {
    cases.push_back({"Help", topic, length});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(Brevoid().Call(c.name, c.args).size(), c.length) << c.name << " '" << c.args << "'";
  }
  EXPECT_TRUE(Brevoid().Call("Info").ends_with("\n}"));
  EXPECT_EQ(Brevoid().Call("Abbr"),
            "/showme {\n\n\x1b[1;32mAbbreviation Type   Abbreviate As\n"
            "\x1b[1;37m=================   =============\n" +
                Row("Level", "Lev") + Row("Location", "Loc") + Row("Condition", "Cond") +
                Row("Armor Class", "Ac") + std::string(kClosing));
}

TEST(BrevoidTablesE2eTest, EditsLeaveTheReplyAsHandedAndShowInTheListing) {
  for (const char* args : {"HITROLL, hit", " ", "GLOW,GL", "GLOW"}) {
    // A preset that survives shows that the export wrote nothing at all, not even a NUL; an empty
    // reply from Call could not tell these apart.
    EXPECT_EQ(CallOnto("Affects", args, "as handed"), "as handed") << "'" << args << "'";
  }
  // The space after the comma is kept as part of the abbreviation. The next line puts the plain
  // "hit" back.
  EXPECT_NE(Brevoid().Call("Affects").find(Row("HITROLL", " hit")), std::string::npos);
  EXPECT_EQ(Brevoid().Call("Affects", "HITROLL,hit"), "");
  EXPECT_EQ(CallOnto("Abbr", "Level,Lev", "as handed"), "as handed");
}

// Thousands of Effects entries: the listing keeps whole rows from the start
// of the table as long as the closing text still fits, and the guard page
// catches any byte written past the capacity.
TEST(BrevoidTablesE2eTest, GrownTableListsWholeRowsAndEndsWithTheClosing) {
  const std::string before = Brevoid().Call("Effects");
  // The expected text is built by cutting this closing off the old listing, so it has to be there.
  ASSERT_TRUE(before.ends_with(kClosing));
  const int kAdded = 3000;
  for (int i = 0; i < kAdded; ++i) {
    char edit[32];
    // Each edit is 18 characters, a key of 11 and an abbreviation of 6 around the comma, and its
    // row takes 41 bytes.
    std::snprintf(edit, sizeof(edit), "GROWN-%05d,G%05d", i, i);
    ASSERT_EQ(Brevoid().Call("Effects", edit), "");
  }

  const std::size_t room = Brevoid().reply().capacity() - 1;
  std::string expected = before.substr(0, before.size() - kClosing.size());
  int listed = 0;
  for (; listed < kAdded; ++listed) {
    char key[16];
    char abbr[16];
    std::snprintf(key, sizeof(key), "GROWN-%05d", listed);
    std::snprintf(abbr, sizeof(abbr), "G%05d", listed);
    const std::string row = Row(key, abbr);
    // A row counts as fitting only if the closing still fits behind it.
    if (expected.size() + row.size() + kClosing.size() > room) break;
    expected += row;
  }
  expected += kClosing;
  // Guards the test itself: if all the added rows fitted, the cut would never have been tried.
  ASSERT_LT(listed, kAdded);

  const std::string listing = Brevoid().Call("Effects");
  EXPECT_EQ(listing, expected);
  EXPECT_LE(listing.size(), room);

  for (int i = 0; i < kAdded; ++i) {
    char key[16];
    std::snprintf(key, sizeof(key), "GROWN-%05d", i);
    // A key without a comma removes its entry. The module keeps its tables between calls, so the
    // added rows must go before other tests list them.
    Brevoid().Call("Effects", key);
  }
  EXPECT_EQ(Brevoid().Call("Effects"), before);
}

TEST(BrevoidTablesE2eTest, CallbackAddressIsKeptNotCalledAndWritesNoReply) {
  host_abi::ExportFunction* callback_address = Brevoid().Export("CallbackAddress");
  ASSERT_NE(callback_address, nullptr);
  // Addresses of data: calling either would crash.
  static char first[8] = "first";
  static char second[8] = "second";
  for (char* address : {first, second}) {
    char* reply = Brevoid().reply().Fresh();
    callback_address(address, reply);
    EXPECT_EQ(Brevoid().reply().Text(), "");
  }
  EXPECT_EQ(Brevoid().Call("Version").size(), 49u);
}

}  // namespace
