#include "player_remote/player_remote.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

#include "host_plugin/text_engine.h"
#include "host_plugin/text_slices.h"

namespace player_remote {
namespace {

struct PlayerMessage {
  std::uint32_t message;
  std::uintptr_t wparam;
  std::intptr_t lparam;
};

// Indexed by PlayerCommand.
constexpr PlayerMessage kCommandMessages[] = {
    {kWmCommand, 40045, 0},           // kPlay
    {kWmCommand, 40046, 0},           // kPause
    {kWmCommand, 40047, 0},           // kStop
    {kWmCommand, 40044, 0},           // kPrev
    {kWmCommand, 40048, 0},           // kNext
    {kWmCommand, 40058, 0},           // kVolUp
    {kWmCommand, 40059, 0},           // kVolDown
    {kWmUser, 0, kRequestSetVolume},  // kMute: volume 0
};
// Catches a missing or extra row but not two swapped ones, and works only while kMute is the last
// enumerator.
static_assert(std::size(kCommandMessages) == static_cast<std::size_t>(PlayerCommand::kMute) + 1);

}  // namespace

void SendPlayerCommand(PlayerPlatform& platform, PlayerCommand command) {
  const std::optional<WindowHandle> window = platform.FindPlayerWindow(kPlayerWindowClass);
  if (!window) return;
  const PlayerMessage& m = kCommandMessages[static_cast<std::size_t>(command)];
  platform.NotifyPlayer(*window, m.message, m.wparam, m.lparam);
}

std::string_view ReadCurrentTitle(PlayerPlatform& platform,
                                  std::span<char, kTitleBufferSize> buffer) {
  const std::optional<WindowHandle> window = platform.FindPlayerWindow(kPlayerWindowClass);
  if (!window) return {};
  const std::optional<std::intptr_t> position =
      platform.SendPlayerMessage(*window, kWmUser, 0, kRequestPlaylistPosition);
  // Tests whether an answer came, not its value: position 0 goes on to the title request.
  if (!position) return {};
  const std::optional<std::intptr_t> title_address = platform.SendPlayerMessage(
      *window, kWmUser, static_cast<std::uintptr_t>(*position), kRequestPlaylistTitle);
  // The answer is an address in the player's process, meaningless as a pointer here, so the bytes
  // must be fetched through ReadPlayerMemory.
  if (!title_address) return {};
  const std::uint32_t process_id = platform.GetWindowProcessId(*window);

  const std::optional<ProcessHandle> handle =
      platform.OpenPlayerProcess(kProcessVmRead, process_id);
  if (!handle) return {};
  const std::optional<std::size_t> bytes_read =
      platform.ReadPlayerMemory(*handle, static_cast<std::uintptr_t>(*title_address), buffer);
  // Closed before the result is tested, so a failed read does not leave the handle open.
  platform.CloseProcess(*handle);
  if (!bytes_read) return {};

  // Only the bytes the read filled count, and the title keeps room for its
  // NUL even when the buffer holds none.
  const std::string_view filled(buffer.data(), std::min(*bytes_read, buffer.size()));
  // A read of "Song", a NUL and leftover bytes gives the 4 bytes "Song"; 256 bytes without a NUL
  // give the first 255.
  return host_plugin::Slice(filled, 0,
                            std::min(host_plugin::FindByte(filled, '\0'), kTitleBufferSize - 1));
}

void WriteTrackReport(std::string_view title, host_plugin::ReplyWriter& reply) {
  reply.Append("/showme {@AnsiBold()@ForeGreen()Tunok Playing Track: @ForeBlue()");
  // The title is text from another process placed inside host commands, so it goes in through
  // AppendHostSafe, unlike the fixed text around it.
  reply.AppendHostSafe(title);
  reply.Append(" @AnsiReset()};/var {TunokCurrentTrack} {");
  reply.AppendHostSafe(title);
  reply.Append("}}");
}

void ReportCurrentTrack(PlayerPlatform& platform, host_plugin::ReplyWriter& reply) {
  char title[kTitleBufferSize];
  WriteTrackReport(ReadCurrentTitle(platform, title), reply);
}

}  // namespace player_remote
