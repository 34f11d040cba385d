// The playlist of the stand-in player, shared by the player and the test
// that drives it. Each title sits in a 256-byte slot of the player's memory.
#ifndef TESTS_PLAYER_REMOTE_STANDIN_PLAYLIST_H_
#define TESTS_PLAYER_REMOTE_STANDIN_PLAYLIST_H_

#include <cstddef>
#include <string>

namespace standin_player {

inline constexpr std::size_t kTitleSlotSize = 256;
inline constexpr std::size_t kPlaylistLength = 3;
inline constexpr int kStartVolume = 200;
inline constexpr int kVolumeStep = 8;

// Posted to the player's window (WM_APP), it makes the player stop taking
// messages for wParam milliseconds.
inline constexpr unsigned kStopAnswering = 0x8000;

// The title of entry `position`, as many bytes as the player's slot holds
// before its first NUL: a plain title, one with the host's special bytes,
// a leading '/' and line breaks, and one that fills the whole slot with no
// NUL.
inline std::string Title(std::size_t position) {
  switch (position) {
    case 0:
      return "Gloamery Nights - Lantern Song";
    case 1:
      return "\n/vars };@\\ and\rall";
    default: {
      std::string title;
      for (std::size_t i = 0; i < kTitleSlotSize; ++i)
        title.push_back(static_cast<char>('a' + i % 26));
      return title;
    }
  }
}

}  // namespace standin_player

#endif  // TESTS_PLAYER_REMOTE_STANDIN_PLAYLIST_H_
