// Tunok as the host sees it, with no player running: loaded through the
// platform's loader, every export found by its plain name and called with a
// guarded reply buffer.
#include <gtest/gtest.h>

#include <string>

#include "host_plugin/host_safe.h"
#include "player_remote/info_settings.h"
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

// The settings as the Info text writes them: in host-safe form, so the
// contact's at sign gets its backslash.
std::string HostSafe(std::string_view text) {
  std::string out;
  host_plugin::AppendHostSafe(out, text);
  return out;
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
  const std::string info =
      "/showme {\n     Author: " + HostSafe(TUNOK_AUTHOR) +
      "\n    Purpose: WinAmp Interface for Gloamery.\n      Email: " + HostSafe(TUNOK_CONTACT) +
      "\n";
  for (const char* args : kArgs) {
    EXPECT_EQ(Tunok().Call("Help", args).size(), 609u) << "'" << args << "'";
    EXPECT_EQ(Tunok().Call("Version", args),
              "1.0 - Call dll function \x1b[1;36mHelp\x1b[0m for info.")
        << "'" << args << "'";
    EXPECT_EQ(Tunok().Call("Info", args), info) << "'" << args << "'";
    // The figures the build's length guard used are the text's own.
    EXPECT_EQ(info.size(), TUNOK_INFO_SETTINGS_FIXED_BYTES + TUNOK_INFO_SETTINGS_HOST_SAFE_BYTES);
  }
}

TEST(TunokE2eTest, CallbackAddressLeavesTheReplyEmpty) {
  EXPECT_EQ(Tunok().Call("CallbackAddress", "first"), "");
  EXPECT_EQ(Tunok().Call("CallbackAddress", "second"), "");
}

}  // namespace
