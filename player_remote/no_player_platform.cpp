// The player seam on systems without the Win32 window services: there is
// never a player window, so the player logic sends, opens and reads nothing.
#include "player_remote/player_platform.h"

namespace player_remote {
namespace {

class NoPlayerPlatform final : public PlayerPlatform {
 public:
  std::optional<WindowHandle> FindPlayerWindow(const char*) override { return std::nullopt; }

  void NotifyPlayer(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t) override {}

  std::optional<std::intptr_t> SendPlayerMessage(WindowHandle, std::uint32_t, std::uintptr_t,
                                                 std::intptr_t) override {
    return std::nullopt;
  }

  std::uint32_t GetWindowProcessId(WindowHandle) override { return 0; }

  std::optional<ProcessHandle> OpenPlayerProcess(std::uint32_t, std::uint32_t) override {
    return std::nullopt;
  }

  std::optional<std::size_t> ReadPlayerMemory(ProcessHandle, std::uintptr_t,
                                              std::span<char, kTitleBufferSize>) override {
    return std::nullopt;
  }

  void CloseProcess(ProcessHandle) override {}
};

// A namespace-scope object, not a function-local static, which would need a
// lock at its first use.
NoPlayerPlatform system_platform;

}  // namespace

PlayerPlatform& SystemPlayerPlatform() noexcept { return system_platform; }

}  // namespace player_remote
