// A stand-in for the media player that Tunok drives, for the tests: a
// top-level window of class "Winamp v1.x" with a short playlist. It answers
// the playlist-position (WM_USER 125) and title-address (WM_USER 212)
// requests, takes the set-volume request (WM_USER 122) and the command
// numbers of WM_COMMAND by changing its state, and appends one line per
// WM_COMMAND or WM_USER message it gets, with the state after it, to the
// file named by its first argument:
//
//   <message> <wParam> <lParam> <playing|paused|stopped> <position> <volume>
//
// With a second argument, it takes that many milliseconds over each of these
// messages, as a busy player does.
//
// A posted kStopAnswering message (WM_APP) makes it hang as a broken player
// does: its thread takes no message for wParam milliseconds. It runs until
// it gets WM_CLOSE.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/player_remote/standin_playlist.h"

namespace {

using standin_player::kPlaylistLength;
using standin_player::kTitleSlotSize;

enum class PlayState { kStopped, kPlaying, kPaused };

struct Player {
  // The titles as the real player keeps them: each in its own slot, the
  // last one filling its slot without a NUL.
  std::array<std::array<char, kTitleSlotSize>, kPlaylistLength> titles{};
  std::size_t position = 0;
  int volume = standin_player::kStartVolume;
  PlayState state = PlayState::kStopped;
  std::FILE* log = nullptr;
  DWORD milliseconds_per_message = 0;
};

Player player;

const char* StateName(PlayState state) {
  switch (state) {
    case PlayState::kPlaying:
      return "playing";
    case PlayState::kPaused:
      return "paused";
    default:
      return "stopped";
  }
}

void RunCommand(WPARAM command) {
  switch (LOWORD(command)) {
    case 40044:
      if (player.position > 0) --player.position;
      break;
    case 40045:
      player.state = PlayState::kPlaying;
      break;
    case 40046:
      if (player.state == PlayState::kPlaying) {
        player.state = PlayState::kPaused;
      } else if (player.state == PlayState::kPaused) {
        player.state = PlayState::kPlaying;
      }
      break;
    case 40047:
      player.state = PlayState::kStopped;
      break;
    case 40048:
      if (player.position + 1 < kPlaylistLength) ++player.position;
      break;
    case 40058:
      player.volume = std::min(255, player.volume + standin_player::kVolumeStep);
      break;
    case 40059:
      player.volume = std::max(0, player.volume - standin_player::kVolumeStep);
      break;
  }
}

LRESULT AnswerRequest(WPARAM argument, LPARAM request) {
  switch (request) {
    case 122:
      player.volume = static_cast<int>(std::min<WPARAM>(argument, 255));
      return 0;
    case 125:
      return static_cast<LRESULT>(player.position);
    case 212:
      if (argument >= kPlaylistLength) return 0;
      return reinterpret_cast<LRESULT>(player.titles[argument].data());
    default:
      return 0;
  }
}

void Record(UINT message, WPARAM wparam, LPARAM lparam) {
  std::fprintf(player.log, "0x%04X %lu %ld %s %u %d\n", message, static_cast<unsigned long>(wparam),
               static_cast<long>(lparam), StateName(player.state),
               static_cast<unsigned>(player.position), player.volume);
  std::fflush(player.log);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      Sleep(player.milliseconds_per_message);
      RunCommand(wparam);
      Record(message, wparam, lparam);
      return 0;
    case WM_USER: {
      Sleep(player.milliseconds_per_message);
      const LRESULT answer = AnswerRequest(wparam, lparam);
      Record(message, wparam, lparam);
      return answer;
    }
    case standin_player::kStopAnswering:
      Sleep(static_cast<DWORD>(wparam));
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: standin_player MESSAGE_LOG [MILLISECONDS_PER_MESSAGE]\n");
    return 2;
  }
  if (argc == 3) player.milliseconds_per_message = std::strtoul(argv[2], nullptr, 10);
  player.log = std::fopen(argv[1], "w");
  if (player.log == nullptr) {
    std::fprintf(stderr, "standin_player: cannot write %s\n", argv[1]);
    return 1;
  }
  for (std::size_t i = 0; i < kPlaylistLength; ++i) {
    const std::string title = standin_player::Title(i);
    std::memcpy(player.titles[i].data(), title.data(), std::min(title.size(), kTitleSlotSize));
  }

  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = GetModuleHandleA(nullptr);
  window_class.lpszClassName = "Winamp v1.x";
  if (RegisterClassA(&window_class) == 0 ||
      CreateWindowExA(0, "Winamp v1.x", "Stand-in player", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 275, 116, nullptr, nullptr, window_class.hInstance,
                      nullptr) == nullptr) {
    std::fprintf(stderr, "standin_player: cannot create its window (error %lu)\n", GetLastError());
    return 1;
  }

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  std::fclose(player.log);
  return 0;
}
