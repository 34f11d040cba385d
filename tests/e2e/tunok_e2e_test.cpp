// Tunok as the host sees it, with no player running: loaded through the
// platform's loader, every export found by its plain name and called with a
// guarded reply buffer.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/loaded_plugin.h"

namespace {

using test_support::LoadedPlugin;

const char* const kCommands[] = {
    "Play", "Pause", "Stop", "Prev", "Next", "VolUp", "VolDown", "Mute",
};

const char* const kArgs[] = {"", "Play", "};/quit @AnsiBold() \\"};

LoadedPlugin& Tunok() {
  static LoadedPlugin plugin(TUNOK_PLUGIN_PATH);
  return plugin;
}

std::string WithEscapedAt(std::string text) {
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 2)) {
    text.insert(at, 1, '\\');
  }
  return text;
}

TEST(TunokE2eTest, CommandsWithoutAPlayerLeaveTheReplyEmpty) {
  for (const char* name : kCommands) {
    for (const char* args : kArgs) {
      EXPECT_EQ(Tunok().Call(name, args), "") << name << " '" << args << "'";
    }
  }
}

TEST(TunokE2eTest, TrackInfoWithoutAPlayerGivesTheEmptyTitleReport) {
  EXPECT_EQ(Tunok().Call("TrackInfo"),
            "/showme {@AnsiBold()@ForeGreen()Tunok Playing Track: @ForeBlue() "
            "@AnsiReset()};/var {TunokCurrentTrack} {}}");
}

TEST(TunokE2eTest, FixedTextsIgnoreArgs) {
  const std::string info = "/showme {\n     Author: " + std::string(TUNOK_AUTHOR) +
                           "\n    Purpose: WinAmp Interface for Gloamery.\n      Email: " +
                           WithEscapedAt(TUNOK_CONTACT) + "\n";
  for (const char* args : kArgs) {
    EXPECT_EQ(Tunok().Call("Help", args).size(), 609u) << "'" << args << "'";
    EXPECT_EQ(Tunok().Call("Version", args),
              "1.0 - Call dll function \x1b[1;36mHelp\x1b[0m for info.")
        << "'" << args << "'";
    EXPECT_EQ(Tunok().Call("Info", args), info) << "'" << args << "'";
  }
}

TEST(TunokE2eTest, CallbackAddressLeavesTheReplyEmpty) {
  EXPECT_EQ(Tunok().Call("CallbackAddress", "first"), "");
  EXPECT_EQ(Tunok().Call("CallbackAddress", "second"), "");
}

}  // namespace
