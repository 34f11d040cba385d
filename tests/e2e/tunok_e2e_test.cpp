// Tunok as the host sees it, with no player running: loaded through the
// platform's loader, every export found by its plain name and called with a
// guarded reply buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "judge/host_safe_form.h"
#include "judge/tunok_export_kinds.h"
#include "player_remote/info_settings.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/text_lengths.h"

namespace {

using judge::HostSafeForm;
using test_support::Tunok;

const std::vector<std::string> kCommands = judge::TunokExportsOf(judge::TunokKind::kPlayerCommand);

const char* const kArgs[] = {"", "Play", "};/quit @AnsiBold() \\"};

TEST(TunokE2eTest, CommandsWithoutAPlayerLeaveTheReplyEmpty) {
  for (const std::string& name : kCommands) {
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
      "/showme {\n     Author: " + HostSafeForm(TUNOK_AUTHOR) +
      "\n    Purpose: WinAmp Interface for Gloamery.\n      Email: " + HostSafeForm(TUNOK_CONTACT) +
      "\n";
  for (const char* args : kArgs) {
    EXPECT_EQ(Tunok().Call("Help", args).size(), test_support::kTunokHelpLength)
        << "'" << args << "'";
    EXPECT_EQ(Tunok().Call("Version", args),
              "1.0 - Call dll function \x1b[1;36mHelp\x1b[0m for info.")
        << "'" << args << "'";
    EXPECT_EQ(Tunok().Call("Info", args), info) << "'" << args << "'";
    // The fixed bytes that the build's check counts are the text's own.
    EXPECT_EQ(info.size(), TUNOK_INFO_SETTINGS_FIXED_BYTES + HostSafeForm(TUNOK_AUTHOR).size() +
                               HostSafeForm(TUNOK_CONTACT).size());
  }
}

TEST(TunokE2eTest, CallbackAddressLeavesTheReplyEmpty) {
  EXPECT_EQ(Tunok().Call("CallbackAddress", "first"), "");
  EXPECT_EQ(Tunok().Call("CallbackAddress", "second"), "");
}

}  // namespace
