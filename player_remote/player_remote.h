// The player commands and the track report, written against PlayerPlatform.
//
// Every call looks the player window up anew and never keeps it: the player
// may be started, closed or restarted between any two calls.
#ifndef PLAYER_REMOTE_PLAYER_REMOTE_H_
#define PLAYER_REMOTE_PLAYER_REMOTE_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "host_plugin/reply_writer.h"
#include "player_remote/player_platform.h"

namespace player_remote {

inline constexpr std::uint32_t kWmCommand = 0x0111;
inline constexpr std::uint32_t kWmUser = 0x0400;

// WM_USER requests (lParam) of the player.
inline constexpr std::intptr_t kRequestSetVolume = 122;  // wParam: the volume
inline constexpr std::intptr_t kRequestPlaylistPosition = 125;
inline constexpr std::intptr_t kRequestPlaylistTitle = 212;  // wParam: the position

// The only right the track report asks for: reading the player's memory.
inline constexpr std::uint32_t kProcessVmRead = 0x0010;

enum class PlayerCommand { kPlay, kPause, kStop, kPrev, kNext, kVolUp, kVolDown, kMute };

// Hands the player window the command's one message (NotifyPlayer) and
// returns at once: WM_COMMAND with the command number for Play to VolDown,
// the set-volume request with volume 0 for Mute. A busy player handles it
// when it takes its messages, before any later request of the track report;
// a hung one costs the call nothing. With no player window nothing is
// handed over.
void SendPlayerCommand(PlayerPlatform& platform, PlayerCommand command);

// Returns the title of the current playlist entry as the player holds it,
// read into `buffer`: the bytes of one 256-byte read up to the first NUL,
// at most 255 of them, and never a byte the read did not fill. Returns ""
// when there is no player window, the player does not answer a request in
// time (the title request is not sent when the position went unanswered),
// the process cannot be opened or the read fails. A process handle that was opened is closed before it returns, on
// every path.
std::string_view ReadCurrentTitle(PlayerPlatform& platform,
                                  std::span<char, kTitleBufferSize> buffer);

// Writes the two-command track report: a /showme of the
// title and a /var that stores it in TunokCurrentTrack, the title in its
// host-safe form in both. 107 bytes plus twice the inserted title; it always
// fits the host's reply.
void WriteTrackReport(std::string_view title, host_plugin::ReplyWriter& reply);

// TrackInfo: the track report of the current title (empty when it cannot
// be had, so the host never keeps a stale title).
void ReportCurrentTrack(PlayerPlatform& platform, host_plugin::ReplyWriter& reply);

}  // namespace player_remote

#endif  // PLAYER_REMOTE_PLAYER_REMOTE_H_
