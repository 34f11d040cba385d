// A PlayerPlatform that answers from a script and logs every call, with its
// arguments, in the order the player logic made them.
#ifndef TESTS_PLAYER_REMOTE_SCRIPTED_PLAYER_PLATFORM_H_
#define TESTS_PLAYER_REMOTE_SCRIPTED_PLAYER_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "player_remote/player_platform.h"

namespace player_remote {

class ScriptedPlayerPlatform : public PlayerPlatform {
 public:
  // The script. The defaults are a running player whose title reads fine.
  std::optional<WindowHandle> window = WindowHandle{7};
  std::intptr_t position = 3;          // answer to the playlist-position request
  std::intptr_t title_address = 5000;  // answer to the title request
  // How many messages the player answers; every later one goes unanswered.
  std::size_t answered_messages = SIZE_MAX;
  std::uint32_t process_id = 4242;
  std::optional<ProcessHandle> process = ProcessHandle{9};  // nullopt: open fails
  bool read_fails = false;
  // The read copies the first 256 bytes of `memory` and fills the rest of
  // the buffer with '#', bytes it did not read. It reports `reported_bytes`,
  // or by default how many bytes it copied.
  std::string memory;
  std::optional<std::size_t> reported_bytes;

  // One entry per call, e.g. "Notify(7, 0x111, 40045, 0)",
  // "Send(7, 0x400, 0, 125)" or "Open(0x10, 4242)".
  std::vector<std::string> calls;

  std::optional<WindowHandle> FindPlayerWindow(const char* window_class) override;
  void NotifyPlayer(WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                    std::intptr_t lparam) override;
  std::optional<std::intptr_t> SendPlayerMessage(WindowHandle window, std::uint32_t message,
                                                 std::uintptr_t wparam,
                                                 std::intptr_t lparam) override;
  std::uint32_t GetWindowProcessId(WindowHandle window) override;
  std::optional<ProcessHandle> OpenPlayerProcess(std::uint32_t access_mask,
                                                 std::uint32_t process_id) override;
  std::optional<std::size_t> ReadPlayerMemory(ProcessHandle process, std::uintptr_t address,
                                              std::span<char, kTitleBufferSize> buffer) override;
  void CloseProcess(ProcessHandle process) override;
};

}  // namespace player_remote

#endif  // TESTS_PLAYER_REMOTE_SCRIPTED_PLAYER_PLATFORM_H_
