// Both plug-ins loaded into one process, as the host loads them: the exports
// they share by name (Version, Help, Info, CallbackAddress) each reach their
// own library, calls alternate between the two, and either library goes on
// working after the other is unloaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/loaded_plugin.h"

namespace {

using test_support::LoadedPlugin;

constexpr char kBrevoidVersion[] = "3.3 - Call dll function \x1b[1;36mHelp\x1b[0m for info.";
constexpr char kTunokVersion[] = "1.0 - Call dll function \x1b[1;36mHelp\x1b[0m for info.";
constexpr char kTunokEmptyReport[] =
    "/showme {@AnsiBold()@ForeGreen()Tunok Playing Track: @ForeBlue() "
    "@AnsiReset()};/var {TunokCurrentTrack} {}}";

// One round of calls that alternate between the two libraries; each reply
// must be its own library's. Brevoid's item state carries across rounds.
void AlternateCalls(LoadedPlugin& brevoid, LoadedPlugin& tunok, const std::string& brief) {
  EXPECT_EQ(tunok.Call("Version"), kTunokVersion);
  EXPECT_EQ(brevoid.Call("Version"), kBrevoidVersion);
  EXPECT_EQ(brevoid.Call("ItemBrief", "say "), "say " + brief);
  EXPECT_EQ(tunok.Call("TrackInfo"), kTunokEmptyReport);
  EXPECT_NE(brevoid.Call("Help").find("Brevoid.dll"), std::string::npos);
  EXPECT_NE(tunok.Call("Help").find("Tunok.dll"), std::string::npos);
  EXPECT_NE(brevoid.Call("Info"), tunok.Call("Info"));
  EXPECT_EQ(brevoid.Call("CallbackAddress", "x"), "");
  EXPECT_EQ(tunok.Call("CallbackAddress", "y"), "");
}

std::string SetSword(LoadedPlugin& brevoid) {
  EXPECT_EQ(brevoid.Call("ItemClear"), "");
  EXPECT_EQ(brevoid.Call("ItemName", "a runed longsword"), "");
  EXPECT_EQ(brevoid.Call("ItemLevel", "25"), "");
  const std::string brief = brevoid.Call("ItemBrief");
  EXPECT_NE(brief.find("a runed longsword"), std::string::npos) << brief;
  return brief;
}

TEST(TwoPluginsE2eTest, CallsAlternateAndBrevoidGoesOnWhenTunokIsUnloaded) {
  LoadedPlugin brevoid(test_support::kBrevoidPath);
  auto tunok = std::make_unique<LoadedPlugin>(test_support::kTunokPath);
  const std::string brief = SetSword(brevoid);
  for (int round = 0; round < 3; ++round) AlternateCalls(brevoid, *tunok, brief);

  tunok.reset();
  EXPECT_EQ(brevoid.Call("ItemBrief"), brief);
  EXPECT_EQ(brevoid.Call("ItemLevel", "30"), "");
  EXPECT_NE(brevoid.Call("ItemBrief").find("30"), std::string::npos);
  EXPECT_NE(brevoid.Call("Help", "ItemBrief"), "");
}

TEST(TwoPluginsE2eTest, TunokGoesOnWhenBrevoidIsUnloaded) {
  auto brevoid = std::make_unique<LoadedPlugin>(test_support::kBrevoidPath);
  LoadedPlugin tunok(test_support::kTunokPath);
  const std::string brief = SetSword(*brevoid);
  AlternateCalls(*brevoid, tunok, brief);

  brevoid.reset();
  EXPECT_EQ(tunok.Call("TrackInfo"), kTunokEmptyReport);
  EXPECT_EQ(tunok.Call("Play"), "");
  EXPECT_EQ(tunok.Call("Help").size(), 609u);
}

TEST(TwoPluginsE2eTest, AReloadedLibraryStartsAfresh) {
  LoadedPlugin tunok(test_support::kTunokPath);
  auto brevoid = std::make_unique<LoadedPlugin>(test_support::kBrevoidPath);
  const std::string empty_brief = brevoid->Call("ItemBrief");
  SetSword(*brevoid);
  brevoid.reset();
  brevoid = std::make_unique<LoadedPlugin>(test_support::kBrevoidPath);
  EXPECT_EQ(brevoid->Call("ItemBrief"), empty_brief);
  AlternateCalls(*brevoid, tunok, empty_brief);
}

}  // namespace
