#include "tests/player_remote/scripted_player_platform.h"

#include <algorithm>
#include <sstream>

namespace player_remote {
namespace {

std::string Decimal(std::uintmax_t value) { return std::to_string(value); }

std::string Hex(std::uintmax_t value) {
  std::ostringstream out;
  out << "0x" << std::hex << value;
  return out.str();
}

template <typename Handle>
std::string Id(Handle handle) {
  // The cast takes integer and enum handles alike; a pointer handle would not compile here.
  return Decimal(static_cast<std::uintptr_t>(handle));
}

}  // namespace

std::optional<WindowHandle> ScriptedPlayerPlatform::FindPlayerWindow(const char* window_class) {
  calls.push_back("Find(" + std::string(window_class) + ")");
  return window;
}

void ScriptedPlayerPlatform::NotifyPlayer(WindowHandle w, std::uint32_t message,
                                          std::uintptr_t wparam, std::intptr_t lparam) {
  calls.push_back("Notify(" + Id(w) + ", " + Hex(message) + ", " + Decimal(wparam) + ", " +
                  std::to_string(lparam) + ")");
}

std::optional<std::intptr_t> ScriptedPlayerPlatform::SendPlayerMessage(WindowHandle w,
                                                                       std::uint32_t message,
                                                                       std::uintptr_t wparam,
                                                                       std::intptr_t lparam) {
  calls.push_back("Send(" + Id(w) + ", " + Hex(message) + ", " + Decimal(wparam) + ", " +
                  std::to_string(lparam) + ")");
  // Every message uses up one answer, whatever its number: with `answered_messages` at 1, the
  // first send is answered and the second returns nullopt, though both are logged.
  if (answered_messages == 0) return std::nullopt;
  --answered_messages;
  if (message != 0x0400) return 0;
  if (lparam == 125) return position;
  if (lparam == 212) return title_address;
  return 0;
}

std::uint32_t ScriptedPlayerPlatform::GetWindowProcessId(WindowHandle w) {
  calls.push_back("ProcessId(" + Id(w) + ")");
  return process_id;
}

std::optional<ProcessHandle> ScriptedPlayerPlatform::OpenPlayerProcess(std::uint32_t access_mask,
                                                                       std::uint32_t id) {
  calls.push_back("Open(" + Hex(access_mask) + ", " + Decimal(id) + ")");
  return process;
}

std::optional<std::size_t> ScriptedPlayerPlatform::ReadPlayerMemory(
    ProcessHandle p, std::uintptr_t address, std::span<char, kTitleBufferSize> buffer) {
  calls.push_back("Read(" + Id(p) + ", " + Decimal(address) + ", " + Decimal(buffer.size()) + ")");
  // Filled even when the read then fails, so logic that uses bytes it was not given meets '#' and
  // not a handy NUL.
  std::fill(buffer.begin(), buffer.end(), '#');
  if (read_fails) return std::nullopt;
  const std::size_t copied = std::min(memory.size(), buffer.size());
  std::copy_n(memory.begin(), copied, buffer.begin());
  // A scripted count is returned as it is, not clamped: with `memory` "abc" and `reported_bytes`
  // 2, three bytes are copied but 2 is reported.
  return reported_bytes.value_or(copied);
}

void ScriptedPlayerPlatform::CloseProcess(ProcessHandle p) {
  calls.push_back("Close(" + Id(p) + ")");
}

}  // namespace player_remote
