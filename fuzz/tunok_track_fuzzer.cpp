// Tunok's track report and player commands against a platform double whose
// every answer comes from the input: whether the player window exists, the
// playlist position and title address it answers, how many messages it
// answers before it stops answering (the command is handed over with no
// answer, ahead of the report's requests), whether the process opens,
// whether the read fails, how many bytes it fills and what they are. The
// reply goes into a buffer of HOST_REPLY_CAPACITY bytes that ends at a guard
// page and must be, byte for byte, the two-command report of the title the
// read really delivered; read as the host reads it, it runs exactly those
// two commands, whatever the title holds. The double also holds the logic to
// the seam's rules: every opened handle closed once, nothing read through a
// handle that is not open, no right asked for but reading memory.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host_plugin/reply_writer.h"
#include "host_sim/command_parser.h"
#include "judge/guard_page_buffer.h"
#include "judge/host_safe_form.h"
#include "judge/host_syntax.h"
#include "judge/reply_reading.h"
#include "player_remote/player_platform.h"
#include "player_remote/player_remote.h"

namespace {

using player_remote::kTitleBufferSize;
using player_remote::ProcessHandle;
using player_remote::WindowHandle;

[[noreturn]] void Fail(const char* what, std::string_view reply = {}) {
  std::fprintf(stderr, "%s\n  reply (%zu bytes): %.*s\n", what, reply.size(),
               static_cast<int>(reply.size()), reply.data());
  std::abort();
}

// Bytes of the buffer that the read did not fill; never part of a title.
constexpr char kUnread = 'U';

class FuzzedPlayerPlatform : public player_remote::PlayerPlatform {
 public:
  explicit FuzzedPlayerPlatform(FuzzedDataProvider& input)
      : window_present_(input.ConsumeBool()),
        position_(input.ConsumeIntegral<std::intptr_t>()),
        title_address_(input.ConsumeIntegral<std::intptr_t>()),
        process_id_(input.ConsumeIntegral<std::uint32_t>()),
        open_succeeds_(input.ConsumeBool()),
        read_succeeds_(input.ConsumeBool()),
        bytes_filled_(input.ConsumeIntegralInRange<std::size_t>(0, kTitleBufferSize)),
        memory_(input.ConsumeBytesAsString(bytes_filled_)),
        answers_left_(input.ConsumeIntegralInRange<int>(0, kMessagesPerRound)) {
    memory_.resize(bytes_filled_, 'x');
  }

  // The title the logic must report: the filled bytes up to the first NUL,
  // at most 255 of them, or "" when there was nothing to read.
  std::string ExpectedTitle() const {
    if (!window_present_ || answered_all_ < kMessagesPerRound || !open_succeeds_ ||
        !read_succeeds_) {
      return {};
    }
    const std::string_view filled(memory_);
    return std::string(filled.substr(0, filled.find('\0')).substr(0, kTitleBufferSize - 1));
  }

  // Fails unless every opened handle was closed, and the command was handed
  // over once where there was a window.
  void ExpectAllClosed() const {
    if (open_) Fail("the process handle was left open");
    if (commands_handed_ != (window_present_ ? 1 : 0)) Fail("the command was not handed over once");
  }

  std::optional<WindowHandle> FindPlayerWindow(const char* window_class) override {
    if (std::string_view(window_class) != player_remote::kPlayerWindowClass) {
      Fail("looked for another window class");
    }
    if (!window_present_) return std::nullopt;
    return kWindow;
  }

  void NotifyPlayer(WindowHandle window, std::uint32_t, std::uintptr_t, std::intptr_t) override {
    if (window != kWindow) Fail("handed a command to a window the lookup did not give");
    if (requests_sent_ > 0) Fail("a command was handed over after a request of the report");
    ++commands_handed_;
  }

  std::optional<std::intptr_t> SendPlayerMessage(WindowHandle window, std::uint32_t message,
                                                 std::uintptr_t wparam,
                                                 std::intptr_t lparam) override {
    if (window != kWindow) Fail("sent a message to a window the lookup did not give");
    ++requests_sent_;
    if (went_unanswered_ && message == player_remote::kWmUser &&
        lparam == player_remote::kRequestPlaylistTitle) {
      Fail("asked for the title after the position went unanswered");
    }
    if (answers_left_ == 0) {
      went_unanswered_ = true;
      return std::nullopt;
    }
    --answers_left_;
    ++answered_all_;
    if (message != player_remote::kWmUser) return 0;
    if (lparam == player_remote::kRequestPlaylistPosition) return position_;
    if (lparam == player_remote::kRequestPlaylistTitle) {
      if (wparam != static_cast<std::uintptr_t>(position_)) Fail("asked for another entry's title");
      return title_address_;
    }
    return 0;
  }

  std::uint32_t GetWindowProcessId(WindowHandle window) override {
    if (window != kWindow) Fail("asked for the process of an unknown window");
    return process_id_;
  }

  std::optional<ProcessHandle> OpenPlayerProcess(std::uint32_t access_mask,
                                                 std::uint32_t process_id) override {
    if (access_mask != player_remote::kProcessVmRead) Fail("asked for more than reading memory");
    if (process_id != process_id_) Fail("opened another process");
    if (open_) Fail("opened the process twice");
    if (!open_succeeds_) return std::nullopt;
    open_ = true;
    return kProcess;
  }

  std::optional<std::size_t> ReadPlayerMemory(ProcessHandle process, std::uintptr_t address,
                                              std::span<char, kTitleBufferSize> buffer) override {
    if (!open_ || process != kProcess) Fail("read through a handle that is not open");
    if (address != static_cast<std::uintptr_t>(title_address_)) Fail("read another address");
    // Whatever the read does not fill holds bytes the logic must not use.
    std::memset(buffer.data(), kUnread, buffer.size());
    if (!read_succeeds_) return std::nullopt;
    std::memcpy(buffer.data(), memory_.data(), memory_.size());
    return memory_.size();
  }

  void CloseProcess(ProcessHandle process) override {
    if (!open_ || process != kProcess) Fail("closed a handle that is not open");
    open_ = false;
  }

 private:
  // The track report's two requests; the command before them is handed over
  // with no answer.
  static constexpr int kMessagesPerRound = 2;
  static constexpr WindowHandle kWindow{0x1234};
  static constexpr ProcessHandle kProcess{0x88};

  bool window_present_;
  std::intptr_t position_;
  std::intptr_t title_address_;
  std::uint32_t process_id_;
  bool open_succeeds_;
  bool read_succeeds_;
  std::size_t bytes_filled_;
  std::string memory_;
  int answers_left_;
  int answered_all_ = 0;
  bool went_unanswered_ = false;
  bool open_ = false;
  int commands_handed_ = 0;
  int requests_sent_ = 0;
};

void CheckReport(std::string_view reply, const std::string& title) {
  const std::string expected = "/showme {@AnsiBold()@ForeGreen()Tunok Playing Track: @ForeBlue()" +
                               judge::HostSafeForm(title) +
                               " @AnsiReset()};/var {TunokCurrentTrack} {" +
                               judge::HostSafeForm(title) + "}}";
  if (reply != expected) Fail("the track report is not the report of the title read", reply);

  const judge::ReplyReading reading = judge::ReadReply(reply);
  if (reading.commands.size() != 2) Fail("the track report is not exactly two commands", reply);
  if (reading.host_functions != 4) Fail("the title calls a host function", reply);
  if (reading.group_left_open || reading.dangling_escape) Fail("the report is cut open", reply);

  // The host's own parser runs the /showme and the /var, and nothing else.
  const std::vector<host_sim::ParsedCommand> runs =
      host_sim::ParseCommandLine(reply, host_sim::LineOrigin::kReply);
  using Kind = host_sim::HostCommand::Kind;
  const auto* shown = runs.size() == 2 ? std::get_if<host_sim::HostCommand>(&runs[0]) : nullptr;
  const auto* stored = runs.size() == 2 ? std::get_if<host_sim::HostCommand>(&runs[1]) : nullptr;
  if (shown == nullptr || stored == nullptr || shown->kind != Kind::kShowMe ||
      stored->kind != Kind::kVar) {
    Fail("the host does not run the /showme and the /var", reply);
  }
  const std::string on_one_line = judge::OnOneLine(title);
  const std::string shown_prefix = "\x1b[1m\x1b[32mTunok Playing Track: \x1b[34m";
  if (shown->operands[0] != shown_prefix + on_one_line + " \x1b[0m") {
    Fail("the host would show another title than the one read", reply);
  }
  if (stored->operands[0] != "TunokCurrentTrack" || stored->operands[1] != on_one_line) {
    Fail("the host would store another title than the one read", reply);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static judge::GuardPageBuffer reply(host_abi::kReplyCapacity);
  FuzzedDataProvider input(data, size);
  const auto command = static_cast<player_remote::PlayerCommand>(
      input.ConsumeIntegralInRange<int>(0, static_cast<int>(player_remote::PlayerCommand::kMute)));
  FuzzedPlayerPlatform platform(input);

  {
    host_plugin::ReplyWriter writer(reply.Fresh());
    player_remote::SendPlayerCommand(platform, command);
    player_remote::ReportCurrentTrack(platform, writer);
  }
  platform.ExpectAllClosed();
  bool terminated = false;
  const std::string_view text = reply.Text(&terminated);
  if (!terminated) Fail("the reply is not NUL-terminated within the capacity");
  CheckReport(text, platform.ExpectedTitle());
  return 0;
}
