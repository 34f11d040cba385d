// The heap allocations of one warm call of every Tunok export, and of the
// track report with a player that answers: the exports are linked in (this
// build's player seam finds no player window), and the report's core runs
// against a player of this program's own whose title is the longest one a
// read gives, with bytes that need escapes. A warm call is the same call
// made once before. Counted, not judged: the program does not fail on them.
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>

#include "bench/allocation_counter.h"
#include "host_plugin/plugin_export.h"
#include "player_remote/player_platform.h"
#include "player_remote/player_remote.h"

#define DEF_EXPORT(name) HOST_PLUGIN_EXPORT(name);
#include "tunok_exports.inc"
#undef DEF_EXPORT

namespace {

using host_abi::ExportFunction;
using player_remote::PlayerPlatform;
using player_remote::ProcessHandle;
using player_remote::WindowHandle;

char reply[host_abi::kReplyCapacity];

// A running player that allocates nothing itself: every read gives the
// same 255-byte title, a NUL after it.
class AnsweringPlayer final : public PlayerPlatform {
 public:
  AnsweringPlayer() {
    std::memset(title_, 'x', sizeof title_ - 1);
    std::memcpy(title_, "/Artist {live}; @ \\ \r\n", 22);
    title_[sizeof title_ - 1] = '\0';
  }
  std::optional<WindowHandle> FindPlayerWindow(const char*) override { return WindowHandle{1}; }
  void NotifyPlayer(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t) override {}
  std::optional<std::intptr_t> SendPlayerMessage(WindowHandle, std::uint32_t, std::uintptr_t,
                                                 std::intptr_t) override {
    return 1;
  }
  std::uint32_t GetWindowProcessId(WindowHandle) override { return 2; }
  std::optional<ProcessHandle> OpenPlayerProcess(std::uint32_t, std::uint32_t) override {
    return ProcessHandle{3};
  }
  std::optional<std::size_t> ReadPlayerMemory(
      ProcessHandle, std::uintptr_t,
      std::span<char, player_remote::kTitleBufferSize> buffer) override {
    std::memcpy(buffer.data(), title_, buffer.size());
    return buffer.size();
  }
  void CloseProcess(ProcessHandle) override {}

 private:
  char title_[player_remote::kTitleBufferSize];
};

constexpr int kCountedCalls = 100;

// Runs `call` once to warm it, then kCountedCalls times counted, and prints
// the allocations of one call.
template <typename Call>
void PrintWarmAllocations(const char* what, Call call) {
  call();
  const std::size_t before = bench::AllocationCount();
  for (int i = 0; i < kCountedCalls; ++i) call();
  std::printf("  heap allocations per warm %s: %g (target 0)\n", what,
              static_cast<double>(bench::AllocationCount() - before) / kCountedCalls);
}

struct ExportCall {
  const char* label;
  ExportFunction* function;
};

// Every export of Tunok.def, with no player running.
constexpr ExportCall kExportCalls[] = {
#define DEF_EXPORT(name) {#name " {}", &name},
#include "tunok_exports.inc"
#undef DEF_EXPORT
};

}  // namespace

int main() {
  std::printf("Tunok\n");
  for (const ExportCall& call : kExportCalls) {
    char args[1] = {'\0'};
    PrintWarmAllocations(call.label, [&] {
      reply[0] = '\0';
      call.function(args, reply);
    });
  }
  AnsweringPlayer player;
  PrintWarmAllocations("track report of a 255-byte title", [&] {
    reply[0] = '\0';
    host_plugin::ReplyWriter writer(reply);
    player_remote::ReportCurrentTrack(player, writer);
  });
  if (std::strstr(reply, "TunokCurrentTrack") == nullptr) {
    std::fprintf(stderr, "the track report was not written: %s\n", reply);
    return 1;
  }
  PrintWarmAllocations("player command (Next)", [&] {
    player_remote::SendPlayerCommand(player, player_remote::PlayerCommand::kNext);
  });
  return 0;
}
