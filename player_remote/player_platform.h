// The platform seam of the player remote: the operations of the system's
// window and process services that the player logic needs, and nothing else:
// the six of the player's protocol, the send both bounded and, for the
// commands, without a wait.
//
// The Win32 backend calls the real services; on other systems the default
// backend finds no player window; tests hand the logic a scripted double.
// Handles are opaque values that only the backend that made them reads.
#ifndef PLAYER_REMOTE_PLAYER_PLATFORM_H_
#define PLAYER_REMOTE_PLAYER_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace player_remote {

enum class WindowHandle : std::uintptr_t {};
enum class ProcessHandle : std::uintptr_t {};

// The player's main window is the top-level window of this class.
inline constexpr char kPlayerWindowClass[] = "Winamp v1.x";

// The title buffer: one read fills at most this many bytes.
inline constexpr std::size_t kTitleBufferSize = 256;

// How long one of the track report's requests waits for the player's
// answer. A player that answers does so in well under a millisecond; one
// that is hung must not hold the host's thread, on which the whole client
// runs. The track report sends two requests, so even a hung player costs it
// at most twice this. The commands never wait (NotifyPlayer).
inline constexpr std::uint32_t kAnswerTimeoutMs = 500;

// A backend is never destroyed through this interface: the one the library
// uses lives as long as the library, and a test's double lives in the test.
class PlayerPlatform {
 public:
  // Returns the first top-level window of class `window_class` (a
  // NUL-terminated text) that the system reports, whatever its title, or
  // nullopt when there is none.
  virtual std::optional<WindowHandle> FindPlayerWindow(const char* window_class) = 0;

  // Hands the message to `window` and returns at once, without waiting for
  // the window to handle it (the player's own thread handles it when it
  // takes its messages), and drops any answer. The window gets every message
  // handed to it, in the order handed, before any message that
  // SendPlayerMessage sends it later. Nothing is handed to a window that is
  // gone.
  virtual void NotifyPlayer(WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                            std::intptr_t lparam) = 0;

  // Delivers the message to `window` and waits for the window to handle it,
  // for at most kAnswerTimeoutMs, and not at all for a window that the
  // system already counts as hung. Returns the window's answer, a value of
  // pointer width, or nullopt when the window did not answer in time or is
  // gone; a message that was not answered in time is not taken back, and
  // the window may still handle it.
  virtual std::optional<std::intptr_t> SendPlayerMessage(WindowHandle window,
                                                         std::uint32_t message,
                                                         std::uintptr_t wparam,
                                                         std::intptr_t lparam) = 0;

  // Returns the identifier of the process that owns `window`, or 0 when the
  // system names none.
  virtual std::uint32_t GetWindowProcessId(WindowHandle window) = 0;

  // Opens process `process_id` with exactly the rights in `access_mask`, the
  // handle not inheritable. Returns the handle, which the caller must pass to
  // CloseProcess, or nullopt when the process cannot be opened.
  virtual std::optional<ProcessHandle> OpenPlayerProcess(std::uint32_t access_mask,
                                                         std::uint32_t process_id) = 0;

  // Reads buffer.size() bytes from `address` in the process into `buffer`.
  // On success returns how many bytes were read (at most buffer.size());
  // only those leading bytes of `buffer` hold what was read. On failure
  // returns nullopt, and no byte of `buffer` may be taken as read.
  virtual std::optional<std::size_t> ReadPlayerMemory(ProcessHandle process, std::uintptr_t address,
                                                      std::span<char, kTitleBufferSize> buffer) = 0;

  // Closes a handle that OpenPlayerProcess returned.
  virtual void CloseProcess(ProcessHandle process) = 0;

 protected:
  ~PlayerPlatform() = default;
};

// The backend of this build: the Win32 services on Windows, else the default
// backend that finds no player window. It lives as long as the library.
PlayerPlatform& SystemPlayerPlatform() noexcept;

}  // namespace player_remote

#endif  // PLAYER_REMOTE_PLAYER_PLATFORM_H_
