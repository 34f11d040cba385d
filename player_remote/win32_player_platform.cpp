// The player seam on Windows: each operation is one call of the system's
// window or process services.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "player_remote/player_platform.h"

namespace player_remote {
namespace {

// UINT_PTR is as wide as a pointer, so the integer handle and the HWND convert either way without
// losing bits.
HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<UINT_PTR>(window)); }

HANDLE ToHandle(ProcessHandle process) {
  return reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(process));
}

class Win32PlayerPlatform final : public PlayerPlatform {
 public:
  std::optional<WindowHandle> FindPlayerWindow(const char* window_class) override {
    // The null title matches a window of this class whatever its title, which matters for a player
    // that changes its title.
    HWND window = FindWindowA(window_class, nullptr);
    if (window == nullptr) return std::nullopt;
    return WindowHandle{reinterpret_cast<UINT_PTR>(window)};
  }

  // The player's window belongs to another process, so the message is
  // queued for its thread and the call returns at once; sent messages of
  // one thread reach a window in the order sent, so a later
  // SendMessageTimeoutA comes after it. (PostMessageA would not keep that
  // order: a posted message waits behind every sent one.)
  void NotifyPlayer(WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                    std::intptr_t lparam) override {
    SendNotifyMessageA(ToHwnd(window), message, static_cast<WPARAM>(wparam),
                       static_cast<LPARAM>(lparam));
  }

  std::optional<std::intptr_t> SendPlayerMessage(WindowHandle window, std::uint32_t message,
                                                 std::uintptr_t wparam,
                                                 std::intptr_t lparam) override {
    DWORD_PTR answer = 0;
    // Zero from the call means failure or timeout, while the message's own result arrives in
    // answer and may itself be 0. Hence the optional: nullopt is no answer, 0 is an answer.
    // SMTO_ABORTIFHUNG gives up early on a hung window.
    if (SendMessageTimeoutA(ToHwnd(window), message, static_cast<WPARAM>(wparam),
                            static_cast<LPARAM>(lparam), SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                            &answer) == 0) {
      return std::nullopt;
    }
    return static_cast<std::intptr_t>(answer);
  }

  std::uint32_t GetWindowProcessId(WindowHandle window) override {
    // Stays 0 if the window is already gone, so the caller gets 0 as the id.
    DWORD process_id = 0;
    GetWindowThreadProcessId(ToHwnd(window), &process_id);
    return process_id;
  }

  std::optional<ProcessHandle> OpenPlayerProcess(std::uint32_t access_mask,
                                                 std::uint32_t process_id) override {
    // FALSE keeps child processes from inheriting the handle. The caller owns it and ends it with
    // CloseProcess.
    HANDLE process = OpenProcess(access_mask, FALSE, process_id);
    if (process == nullptr) return std::nullopt;
    return ProcessHandle{reinterpret_cast<UINT_PTR>(process)};
  }

  std::optional<std::size_t> ReadPlayerMemory(ProcessHandle process, std::uintptr_t address,
                                              std::span<char, kTitleBufferSize> buffer) override {
    SIZE_T bytes_read = 0;
    // The address belongs to the other process and must not be dereferenced here. The call fails
    // if any part of the range is unreadable, even when the title itself could be read.
    if (!::ReadProcessMemory(ToHandle(process), reinterpret_cast<LPCVOID>(address), buffer.data(),
                             buffer.size(), &bytes_read)) {
      return std::nullopt;
    }
    return bytes_read;
  }

  void CloseProcess(ProcessHandle process) override { CloseHandle(ToHandle(process)); }
};

// A namespace-scope object, not a function-local static, which would need a
// lock at its first use.
Win32PlayerPlatform system_platform;

}  // namespace

PlayerPlatform& SystemPlayerPlatform() noexcept { return system_platform; }

}  // namespace player_remote
