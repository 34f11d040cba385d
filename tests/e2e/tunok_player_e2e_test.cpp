// Windows builds only: Tunok.dll against a running stand-in player (a real
// window of class "Winamp v1.x" in another process, see standin_player.cpp).
// The commands must reach the player as the messages it understands, and
// the track report must carry the title read out of the player's memory.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "judge/tunok_export_kinds.h"
#include "player_remote/player_platform.h"
#include "tests/player_remote/standin_playlist.h"
#include "tests/support/loaded_plugin.h"

namespace {

using judge::TunokExportsOf;
using judge::TunokKind;
using test_support::LoadedPlugin;

constexpr char kLogFile[] = "standin_player_messages.txt";

std::string TrackReport(const std::string& title) {
  return "/showme {@AnsiBold()@ForeGreen()Tunok Playing Track: @ForeBlue()" + title +
         " @AnsiReset()};/var {TunokCurrentTrack} {" + title + "}}";
}

// The stand-in player process: started by the constructor, which waits
// until its window exists; closed by Close() or at the end of the test. It
// takes `milliseconds_per_message` over each message of the player's.
class StandinPlayer {
 public:
  explicit StandinPlayer(DWORD milliseconds_per_message = 0) {
    DeleteFileA(kLogFile);
    std::string command_line = std::string("standin_player.exe ") + kLogFile + " " +
                               std::to_string(milliseconds_per_message);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(STANDIN_PLAYER_PATH, command_line.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process_)) {
      ADD_FAILURE() << "cannot start " << STANDIN_PLAYER_PATH << " (error " << GetLastError()
                    << ")";
      return;
    }
    CloseHandle(process_.hThread);
    // The first window of a fresh Wine prefix can take many seconds on a
    // loaded machine; the wait ends as soon as the window is there.
    for (int i = 0; i < 2400 && window_ == nullptr; ++i) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) break;
      window_ = FindWindowA("Winamp v1.x", nullptr);
      if (window_ == nullptr) Sleep(25);
    }
    if (window_ == nullptr) {
      ADD_FAILURE() << "the stand-in player shows no window (is there a display? "
                       "run the Windows tests under Xvfb)";
    }
  }
  // A player that is still running (its window never came, or it did not
  // close) is ended, so that no later test finds it.
  ~StandinPlayer() {
    Close();
    if (process_.hProcess == nullptr) return;
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 1);
      WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hProcess);
  }
  StandinPlayer(const StandinPlayer&) = delete;
  StandinPlayer& operator=(const StandinPlayer&) = delete;

  bool running() const { return window_ != nullptr; }

  // Makes the player's thread take no message for `milliseconds`.
  void StopAnswering(DWORD milliseconds) {
    PostMessageA(window_, standin_player::kStopAnswering, milliseconds, 0);
  }

  // Closes the player's window and waits until its process has ended.
  void Close() {
    if (window_ == nullptr) return;
    PostMessageA(window_, WM_CLOSE, 0, 0);
    window_ = nullptr;
    EXPECT_EQ(WaitForSingleObject(process_.hProcess, 20000), WAIT_OBJECT_0);
    DWORD exit_code = 1;
    GetExitCodeProcess(process_.hProcess, &exit_code);
    EXPECT_EQ(exit_code, 0u);
  }

  // Every message line the player has recorded so far.
  static std::vector<std::string> Recorded() {
    std::vector<std::string> lines;
    std::ifstream log(kLogFile);
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }

 private:
  PROCESS_INFORMATION process_ = {};
  HWND window_ = nullptr;
};

TEST(TunokPlayerE2eTest, CommandsChangeThePlayerAndTrackInfoReadsItsTitles) {
  StandinPlayer player;
  ASSERT_TRUE(player.running());
  LoadedPlugin tunok(test_support::kTunokPath);

  for (const char* command :
       {"Play", "Pause", "Pause", "Next", "Prev", "VolUp", "VolDown", "Mute", "Mute"}) {
    EXPECT_EQ(tunok.Call(command, "ignored"), "") << command;
  }
  EXPECT_EQ(tunok.Call("TrackInfo"), TrackReport(standin_player::Title(0)));
  EXPECT_EQ(tunok.Call("Next"), "");
  EXPECT_EQ(tunok.Call("TrackInfo"), TrackReport(" \\/vars \\}\\;\\@\\\\ and all"));
  EXPECT_EQ(tunok.Call("Next"), "");
  const std::string cut_title = standin_player::Title(2).substr(0, 255);
  const std::string report = tunok.Call("TrackInfo");
  EXPECT_EQ(report, TrackReport(cut_title));
  EXPECT_EQ(report.size(), 617u);
  EXPECT_EQ(tunok.Call("Stop"), "");

  // What the player got, and its state (play state, position, volume) after each.
  const std::vector<std::string> expected = {
      "0x0111 40045 0 playing 0 200",  // Play
      "0x0111 40046 0 paused 0 200",   // Pause
      "0x0111 40046 0 playing 0 200",  // Pause again resumes
      "0x0111 40048 0 playing 1 200",  // Next
      "0x0111 40044 0 playing 0 200",  // Prev
      "0x0111 40058 0 playing 0 208",  // VolUp
      "0x0111 40059 0 playing 0 200",  // VolDown
      "0x0400 0 122 playing 0 0",      // Mute: volume 0
      "0x0400 0 122 playing 0 0",      // Mute again: still 0
      "0x0400 0 125 playing 0 0",      // TrackInfo: position
      "0x0400 0 212 playing 0 0",      //            title address
      "0x0111 40048 0 playing 1 0",    // Next
      "0x0400 0 125 playing 1 0",      // TrackInfo
      "0x0400 1 212 playing 1 0",
      "0x0111 40048 0 playing 2 0",  // Next
      "0x0400 0 125 playing 2 0",    // TrackInfo
      "0x0400 2 212 playing 2 0",
      "0x0111 40047 0 stopped 2 0",  // Stop
  };
  EXPECT_EQ(StandinPlayer::Recorded(), expected);
}

TEST(TunokPlayerE2eTest, WithThePlayerClosedCommandsDoNothing) {
  StandinPlayer player;
  ASSERT_TRUE(player.running());
  LoadedPlugin tunok(test_support::kTunokPath);
  EXPECT_EQ(tunok.Call("Play"), "");
  player.Close();
  ASSERT_EQ(FindWindowA("Winamp v1.x", nullptr), nullptr);

  for (const std::string& command : TunokExportsOf(TunokKind::kPlayerCommand)) {
    EXPECT_EQ(tunok.Call(command), "") << command;
  }
  EXPECT_EQ(tunok.Call("TrackInfo"), TrackReport(""));
  EXPECT_EQ(StandinPlayer::Recorded(), std::vector<std::string>{"0x0111 40045 0 playing 0 200"});
}

// A player whose thread stops taking messages must not hold the host: each
// export gives up on its message within the bound and replies as it does
// with no answer, and the player answers again once it is back.
TEST(TunokPlayerE2eTest, AHungPlayerHoldsNoCallPastTheBound) {
  StandinPlayer player;
  ASSERT_TRUE(player.running());
  LoadedPlugin tunok(test_support::kTunokPath);
  ASSERT_EQ(tunok.Call("TrackInfo"), TrackReport(standin_player::Title(0)));

  using Clock = std::chrono::steady_clock;
  constexpr auto kHang = std::chrono::seconds(8);
  const Clock::time_point hang_start = Clock::now();
  player.StopAnswering(static_cast<DWORD>(std::chrono::milliseconds(kHang).count()));
  Sleep(200);  // the player takes the posted message and stops

  // One message each, the track report's second request never sent, and
  // time for the player's scheduling on a loaded machine.
  const auto bound = std::chrono::milliseconds(player_remote::kAnswerTimeoutMs + 400);
  std::vector<std::string> commands = TunokExportsOf(TunokKind::kPlayerCommand);
  for (const std::string& report : TunokExportsOf(TunokKind::kTrackReport)) {
    commands.push_back(report);
  }
  for (const std::string& command : commands) {
    const Clock::time_point start = Clock::now();
    const std::string reply = tunok.Call(command);
    const auto took = Clock::now() - start;
    EXPECT_EQ(reply, command == "TrackInfo" ? TrackReport("") : "") << command;
    EXPECT_LE(took, bound) << command << " took "
                           << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                           << " ms";
  }
  ASSERT_LT(Clock::now() - hang_start, kHang) << "the calls outlasted the player's hang";

  // The commands handed over reach the player once it is back, so the
  // entry it reports may have moved.
  const auto rest = hang_start + kHang + std::chrono::milliseconds(500) - Clock::now();
  Sleep(static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(rest).count()));
  EXPECT_NE(tunok.Call("TrackInfo"), TrackReport(""));
}

// A player that takes 700 ms over each message, longer than a request's
// wait: each command call returns at once, and the player gets every
// command, in order, as it takes its messages.
TEST(TunokPlayerE2eTest, ABusyPlayerGetsEveryCommandInOrderAndNoCommandWaits) {
  constexpr DWORD kPerMessage = 700;
  StandinPlayer player(kPerMessage);
  ASSERT_TRUE(player.running());
  LoadedPlugin tunok(test_support::kTunokPath);

  using Clock = std::chrono::steady_clock;
  const std::vector<std::string> commands = TunokExportsOf(TunokKind::kPlayerCommand);
  for (const std::string& command : commands) {
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(tunok.Call(command), "") << command;
    const auto took = Clock::now() - start;
    EXPECT_LE(took, std::chrono::milliseconds(50))
        << command << " took "
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
  }
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(kPerMessage * commands.size() + 10000);
  while (StandinPlayer::Recorded().size() < commands.size() && Clock::now() < deadline) Sleep(50);

  const std::vector<std::string> expected = {
      "0x0111 40045 0 playing 0 200",  // Play
      "0x0111 40046 0 paused 0 200",   // Pause
      "0x0111 40047 0 stopped 0 200",  // Stop
      "0x0111 40044 0 stopped 0 200",  // Prev: already the first entry
      "0x0111 40048 0 stopped 1 200",  // Next
      "0x0111 40058 0 stopped 1 208",  // VolUp
      "0x0111 40059 0 stopped 1 200",  // VolDown
      "0x0400 0 122 stopped 1 0",      // Mute
  };
  EXPECT_EQ(StandinPlayer::Recorded(), expected);
}

// Next and then TrackInfo, to a player that takes 100 ms over each message:
// the command is handled before the report's requests, which wait for it,
// so the report names the new track.
TEST(TunokPlayerE2eTest, NextThenTrackInfoReportsTheNewTrackOfASlowPlayer) {
  StandinPlayer player(100);
  ASSERT_TRUE(player.running());
  LoadedPlugin tunok(test_support::kTunokPath);
  EXPECT_EQ(tunok.Call("Next"), "");
  EXPECT_EQ(tunok.Call("TrackInfo"), TrackReport(" \\/vars \\}\\;\\@\\\\ and all"));
  const std::vector<std::string> expected = {
      "0x0111 40048 0 stopped 1 200",
      "0x0400 0 125 stopped 1 200",
      "0x0400 1 212 stopped 1 200",
  };
  EXPECT_EQ(StandinPlayer::Recorded(), expected);
}

}  // namespace
