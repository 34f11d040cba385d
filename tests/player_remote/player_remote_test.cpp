#include "player_remote/player_remote.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host_sim/command_parser.h"
#include "tests/player_remote/scripted_player_platform.h"
#include "tests/support/guarded_reply.h"

namespace player_remote {
namespace {

using Calls = std::vector<std::string>;

const std::string kFind = "Find(Winamp v1.x)";

// The calls of a track report whose read goes through.
const Calls kFullTrackInfoCalls = {
    kFind,          "Send(7, 0x400, 0, 125)", "Send(7, 0x400, 3, 212)",
    "ProcessId(7)", "Open(0x10, 4242)",       "Read(9, 5000, 256)",
    "Close(9)",
};

// The title goes in twice, once to be shown and once to be stored, and must already be in its
// escaped form. The fixed text around it is 107 bytes, so a report is 107 bytes plus twice the
// inserted title.
std::string Report(std::string_view title_as_inserted) {
  return "/showme {@AnsiBold()@ForeGreen()Tunok Playing Track: @ForeBlue()" +
         std::string(title_as_inserted) + " @AnsiReset()};/var {TunokCurrentTrack} {" +
         std::string(title_as_inserted) + "}}";
}

std::string TrackInfo(ScriptedPlayerPlatform& platform) {
  test_support::GuardedReply reply;
  host_plugin::ReplyWriter writer(reply.Fresh());
  ReportCurrentTrack(platform, writer);
  return std::string(reply.Text());
}

// Sends `command` as its export does.
void Send(ScriptedPlayerPlatform& platform, PlayerCommand command) {
  SendPlayerCommand(platform, command);
}

struct CommandCase {
  PlayerCommand command;
  const char* name;
  const char* message;  // the one call after the window lookup
};

const CommandCase kCommands[] = {
    {PlayerCommand::kPlay, "Play", "Notify(7, 0x111, 40045, 0)"},
    {PlayerCommand::kPause, "Pause", "Notify(7, 0x111, 40046, 0)"},
    {PlayerCommand::kStop, "Stop", "Notify(7, 0x111, 40047, 0)"},
    {PlayerCommand::kPrev, "Prev", "Notify(7, 0x111, 40044, 0)"},
    {PlayerCommand::kNext, "Next", "Notify(7, 0x111, 40048, 0)"},
    {PlayerCommand::kVolUp, "VolUp", "Notify(7, 0x111, 40058, 0)"},
    {PlayerCommand::kVolDown, "VolDown", "Notify(7, 0x111, 40059, 0)"},
    {PlayerCommand::kMute, "Mute", "Notify(7, 0x400, 0, 122)"},
};

// A command is handed over without a wait for the player, so that a busy
// or hung player neither holds the call nor loses the command.
TEST(PlayerRemoteTest, EachCommandLooksTheWindowUpAndHandsOverExactlyItsMessage) {
  for (const CommandCase& c : kCommands) {
    ScriptedPlayerPlatform platform;
    platform.answered_messages = 0;
    Send(platform, c.command);
    Send(platform, c.command);
    EXPECT_EQ(platform.calls, (Calls{kFind, c.message, kFind, c.message})) << c.name;
  }
}

TEST(PlayerRemoteTest, WithoutAPlayerWindowNothingIsSent) {
  for (const CommandCase& c : kCommands) {
    ScriptedPlayerPlatform platform;
    platform.window.reset();
    Send(platform, c.command);
    EXPECT_EQ(platform.calls, Calls{kFind}) << c.name;
  }
}

// The seam keeps a command ahead of the track report's later requests.
TEST(PlayerRemoteTest, ACommandGoesAheadOfTheNextTrackReportsRequests) {
  ScriptedPlayerPlatform platform;
  platform.memory = std::string("Song\0", 5);
  Send(platform, PlayerCommand::kNext);
  EXPECT_EQ(TrackInfo(platform), Report("Song"));
  Calls expected = {kFind, "Notify(7, 0x111, 40048, 0)"};
  expected.insert(expected.end(), kFullTrackInfoCalls.begin(), kFullTrackInfoCalls.end());
  EXPECT_EQ(platform.calls, expected);
}

TEST(PlayerRemoteTest, TrackInfoAsksReadsOnceWithReadRightOnlyAndCloses) {
  ScriptedPlayerPlatform platform;
  // The length is given because the text holds a NUL, at which a plain literal would end: 10 + 1 +
  // 15 = 26 bytes.
  platform.memory = std::string("Song Title\0stale old title", 26);
  EXPECT_EQ(TrackInfo(platform), Report("Song Title"));
  EXPECT_EQ(platform.calls, kFullTrackInfoCalls);
}

struct TitleCase {
  const char* what;
  std::string memory;
  // When set, the byte count that the read claims, which can be less or more than the bytes really
  // there.
  std::optional<std::size_t> reported_bytes;
  std::string title;
};

// The count is first limited to 255 and the title then ends at the first NUL within it. A claimed
// 1000 over 256 d's gives 255 of them, and a claimed 4 gives "cccc".
TEST(PlayerRemoteTest, TitleIsTheFilledBytesBeforeTheFirstNulAtMost255) {
  const TitleCase cases[] = {
      {"NUL first", std::string(1, '\0'), std::nullopt, ""},
      {"255 bytes and NUL", std::string(255, 'a') + '\0', std::nullopt, std::string(255, 'a')},
      {"256 bytes without NUL", std::string(256, 'b'), std::nullopt, std::string(255, 'b')},
      {"short read without NUL", "short", std::nullopt, "short"},
      {"count below the bytes", std::string(256, 'c'), 4, "cccc"},
      {"nothing read", "unread", 0, ""},
      {"count above the buffer", std::string(256, 'd'), 1000, std::string(255, 'd')},
      {"8-bit bytes", "Caf\xE9 \x80\xFF", std::nullopt, "Caf\xE9 \x80\xFF"},
  };
  for (const TitleCase& c : cases) {
    ScriptedPlayerPlatform platform;
    platform.memory = c.memory;
    platform.reported_bytes = c.reported_bytes;
    // Starts with no defined content, so the title may use only bytes that the read reports as
    // filled.
    char buffer[player_remote::kTitleBufferSize];
    EXPECT_EQ(ReadCurrentTitle(platform, buffer), c.title) << c.what;
    EXPECT_EQ(platform.calls, kFullTrackInfoCalls) << c.what;
  }
}

TEST(PlayerRemoteTest, UnreadableTitleGivesTheEmptyReportAndClosesWhatWasOpened) {
  ScriptedPlayerPlatform no_window;
  no_window.window.reset();
  ScriptedPlayerPlatform open_fails;
  open_fails.process.reset();
  ScriptedPlayerPlatform read_fails;
  read_fails.memory = "never taken";
  // The platform has a text to offer here, and none of it may reach the report once the read has
  // failed.
  read_fails.read_fails = true;
  // A hung player: the title is not asked for once the position went
  // unanswered, and no process is opened after an unanswered request.
  ScriptedPlayerPlatform position_unanswered;
  position_unanswered.answered_messages = 0;
  ScriptedPlayerPlatform title_unanswered;
  // The first request is answered and the second is not, so the calls end after the third entry.
  title_unanswered.answered_messages = 1;

  // The lookup, two messages, the process id and the open. No close follows, because a failed open
  // leaves nothing to close.
  const Calls up_to_open(kFullTrackInfoCalls.begin(), kFullTrackInfoCalls.begin() + 5);
  struct {
    const char* what;
    // A reference, because the calls are recorded in the platform itself and are compared after
    // the report is made.
    ScriptedPlayerPlatform& platform;
    Calls calls;
  } cases[] = {
      {"no window", no_window, Calls{kFind}},
      {"position unanswered", position_unanswered,
       Calls(kFullTrackInfoCalls.begin(), kFullTrackInfoCalls.begin() + 2)},
      {"title unanswered", title_unanswered,
       Calls(kFullTrackInfoCalls.begin(), kFullTrackInfoCalls.begin() + 3)},
      {"open fails", open_fails, up_to_open},
      {"read fails", read_fails, kFullTrackInfoCalls},
  };
  for (auto& c : cases) {
    const std::string reply = TrackInfo(c.platform);
    EXPECT_EQ(reply, Report("")) << c.what;
    EXPECT_EQ(reply.size(), 107u) << c.what;
    EXPECT_EQ(c.platform.calls, c.calls) << c.what;
  }
}

// Repeats a text of several characters, which the std::string fill constructor cannot do.
std::string Repeat(std::string_view unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

struct ReportCase {
  std::string title;
  std::string inserted;
  std::string stored;  // what the host stores: the title, CR and LF as spaces
};

TEST(PlayerRemoteTest, ReportHasTwoCommandsAndStoresTheTitleAsText) {
  // Braces, ';', '@' and backslash each get a backslash, and CR and LF become spaces. A '/' is
  // escaped only where it is the first character after leading white space: "/vars" becomes
  // "\/vars", but the slash in "a};/quit" stays bare because text stands before it.
  const ReportCase cases[] = {
      {"", "", ""},
      {"Plain Song - Artist", "Plain Song - Artist", "Plain Song - Artist"},
      {"a};/quit", "a\\}\\;/quit", "a};/quit"},
      {"x@AnsiReset()y", "x\\@AnsiReset()y", "x@AnsiReset()y"},
      {"C:\\music\\", "C:\\\\music\\\\", "C:\\music\\"},
      {"{x}}};", "\\{x\\}\\}\\}\\;", "{x}}};"},
      {std::string(255, '@'), Repeat("\\@", 255), std::string(255, '@')},
      {"/vars", "\\/vars", "/vars"},
      {"\r\n /quit\n", "   \\/quit ", "   /quit "},
      {"Song\rquit", "Song quit", "Song quit"},
  };
  for (const ReportCase& c : cases) {
    test_support::GuardedReply reply;
    host_plugin::ReplyWriter writer(reply.Fresh());
    WriteTrackReport(c.title, writer);
    const std::string_view text = reply.Text();
    EXPECT_EQ(text, Report(c.inserted)) << c.title;
    EXPECT_EQ(text.size(), 107 + 2 * c.inserted.size()) << c.title;

    using host_sim::HostCommand;
    const std::vector<host_sim::ParsedCommand> commands =
        host_sim::ParseCommandLine(text, host_sim::LineOrigin::kReply);
    // An unescaped ';' or brace in the title could end its argument early and change the number of
    // commands. Exactly two also makes the two index accesses below valid.
    ASSERT_EQ(commands.size(), 2u) << text;
    const auto* shown = std::get_if<HostCommand>(&commands[0]);
    const auto* stored = std::get_if<HostCommand>(&commands[1]);
    ASSERT_TRUE(shown != nullptr && stored != nullptr) << text;
    EXPECT_EQ(shown->kind, HostCommand::Kind::kShowMe) << text;
    // The parser takes the backslashes off again, so the variable holds the title as text, with
    // spaces for CR and LF.
    EXPECT_EQ(*stored, (HostCommand{HostCommand::Kind::kVar, {"TunokCurrentTrack", c.stored}}))
        << text;
    EXPECT_EQ(text.substr(text.size() - 2), "}}") << text;
  }
}

// 617 bytes only when the host-safe form leaves the title as long as it is:
// a CR or LF stays one byte, a leading '/' takes a backslash.
TEST(PlayerRemoteTest, Plain255ByteTitleGives617Bytes) {
  // The title counts twice: 107 + 2 * 255 = 617. One added backslash is also inserted twice, so
  // those titles give 107 + 2 * 256 = 619.
  const struct {
    std::string title;
    std::size_t report;
  } cases[] = {
      {std::string(255, 'T'), 617},        {std::string(254, 'T') + '\n', 617},
      {"\r" + std::string(254, 'T'), 617}, {"/" + std::string(254, 'T'), 619},
      {std::string(254, 'T') + ';', 619},
  };
  for (const auto& c : cases) {
    ScriptedPlayerPlatform platform;
    // With its NUL the title fills the 256 bytes of the read exactly, the longest title that is
    // not cut.
    platform.memory = c.title + '\0';
    EXPECT_EQ(TrackInfo(platform).size(), c.report) << c.title;
  }
}

}  // namespace
}  // namespace player_remote
