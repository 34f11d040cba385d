// Call sequences through every Brevoid export, made the way the host makes
// them: `args` as typed, a fresh reply buffer of HOST_REPLY_CAPACITY bytes
// that ends at a guard page. Each input starts from a freshly created
// IdState, as a fresh load does, and is a sequence of calls, each
//
//   [selector byte] [repeat byte] [args bytes ...] NUL (or the input's end)
//
// The selector picks an export by its place in kBrevoidExportKinds
// (judge/brevoid_export_kinds.h, modulo their number); the
// args bytes are repeated 1 + (repeat & 0x3F) times, 64 times that when
// bit 0x40 is set, so that long texts, up to and past the reply's capacity,
// cost few input bytes.
//
// Texts captured from the game (the setters' arguments) are taken byte for
// byte. Texts the player types and the plug-in echoes (table edits, the
// command in front of ItemBrief, ItemCustom's format) keep their
// backslashes, so a trailing one meets the escapes behind it, but have
// { } ; @ mapped away, and CR and LF, which no typed line holds: what the
// player's own syntax does is the player's business. After every call the
// reply is read the way the host reads it and must hold exactly the commands
// the export composes, however hostile the captured texts are: no field
// text becomes a command, a group end or a function call, and no game line
// carries a CR or LF.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host_plugin/plugin_export.h"
#include "host_sim/command_parser.h"
#include "item_id/id_state.h"
#include "judge/brevoid_export_kinds.h"
#include "judge/guard_page_buffer.h"
#include "judge/host_syntax.h"
#include "judge/reply_reading.h"

#define DEF_EXPORT(name) HOST_PLUGIN_EXPORT(name);
#include "brevoid_exports.inc"
#undef DEF_EXPORT

namespace {

struct NamedExport {
  std::string_view name;
  host_abi::ExportFunction* function;
};

constexpr NamedExport kExports[] = {
#define DEF_EXPORT(name) {#name, &name},
#include "brevoid_exports.inc"
#undef DEF_EXPORT
};

using Source = judge::ArgsSource;
using Reply = judge::BrevoidReply;
using Behaviour = judge::BrevoidExportKind;

// Repetition makes texts past the reply's capacity, but only a few per
// input: every ItemBrief goes over all the fields, and long ones in every
// input would slow the search down tenfold.
constexpr std::size_t kLongestArgs = host_abi::kReplyCapacity + 1000;
constexpr std::size_t kRepeatBudget = host_abi::kReplyCapacity + 1000;

struct DrivenExport {
  NamedExport target;
  Behaviour behaviour;
};

std::vector<DrivenExport>& Driven() {
  static std::vector<DrivenExport> driven;
  return driven;
}

[[noreturn]] void Fail(const char* what, std::string_view name, std::string_view args,
                       std::string_view reply) {
  std::fprintf(stderr, "%s\n  export: %.*s\n  args (%zu bytes): %.*s\n  reply (%zu bytes): %.*s\n",
               what, static_cast<int>(name.size()), name.data(), args.size(),
               static_cast<int>(args.size() > 300 ? 300 : args.size()), args.data(), reply.size(),
               static_cast<int>(reply.size() > 600 ? 600 : reply.size()), reply.data());
  std::abort();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The player's own text: each of { } ; @ and CR and LF becomes '_'.
std::string PlayerTyped(std::string text) {
  for (char& c : text) {
    if (c == '{' || c == '}' || c == ';' || c == '@' || c == '\r' || c == '\n') c = '_';
  }
  return text;
}

// Returns true iff `text` ends in an odd run of backslashes.
bool EndsInLoneEscape(std::string_view text) {
  std::size_t run = 0;
  while (run < text.size() && text[text.size() - 1 - run] == '\\') ++run;
  return run % 2 == 1;
}

// Returns true iff the player's own text may start a host command of theirs:
// it holds a '/' (ItemCustom's cut-back can put any word of a format first).
bool PlayerCommand(std::string_view args) { return args.find('/') != std::string_view::npos; }

// Returns `text` repeated as `repeat` says, within what is left of
// *budget, the bytes repetition may still add in this input.
std::string Repeated(std::string_view text, std::uint8_t repeat, std::size_t* budget) {
  std::size_t copies = 1 + (repeat & 0x3F);
  if (repeat & 0x40) copies *= 64;
  if (text.empty()) return {};
  const std::size_t most = std::min(kLongestArgs, text.size() + *budget);
  copies = std::max<std::size_t>(1, std::min(copies, most / text.size()));
  const std::size_t length = copies * text.size();
  *budget -= length - text.size();
  std::string repeated(text);
  repeated.reserve(length);
  while (repeated.size() * 2 <= length) repeated += repeated;
  repeated.append(repeated, 0, length - repeated.size());
  return repeated;
}

class Session {
 public:
  explicit Session(judge::GuardPageBuffer& reply) : reply_(reply) {
    item_id::IdState& state = item_id::LoadedState();
    std::destroy_at(&state);
    std::construct_at(&state);
  }

  void Call(const DrivenExport& e, std::string args) {
    if (e.behaviour.name == "ItemName") name_ = args;
    if (e.behaviour.name == "ItemClear") name_.clear();
    if (e.behaviour.reply == Reply::kCustom) {
      const item_id::IdState& state = item_id::LoadedState();
      const auto texts = [&state] {
        std::vector<std::string> all;
        for (const item_id::InlineText& field : state.fields) all.emplace_back(field.view());
        all.emplace_back(state.brief.view());
        return all;
      };
      const std::vector<std::string> before = texts();
      const std::string reply = Invoke(e.target, args);
      Check(e, args, reply);
      if (texts() != before) {
        Fail("ItemCustom changed the item or the brief", e.behaviour.name, args, reply);
      }
      return;
    }
    const std::string reply = Invoke(e.target, args);
    Check(e, args, reply);
    if (e.behaviour.reply == Reply::kBrief && Invoke(e.target, args) != reply) {
      Fail("two ItemBrief calls in a row differ", e.behaviour.name, args, reply);
    }
  }

 private:
  std::string Invoke(const NamedExport& e, std::string args) {
    e.function(args.data(), reply_.Fresh());
    bool terminated = false;
    const std::string_view text = reply_.Text(&terminated);
    if (!terminated) Fail("reply is not NUL-terminated within the capacity", e.name, args, text);
    untouched_ = text.empty() && reply_.Untouched();
    return std::string(text);
  }

  void Check(const DrivenExport& e, std::string_view args, std::string_view reply) const {
    const std::string_view name = e.behaviour.name;
    const judge::ReplyReading reading = judge::ReadReply(reply);
    const std::vector<host_sim::ParsedCommand> runs =
        host_sim::ParseCommandLine(reply, host_sim::LineOrigin::kReply);
    auto expect = [&](bool holds, const char* what) {
      if (!holds) Fail(what, name, args, reply);
    };
    // Only a backslash of the player's own may be left without its byte (a
    // cut or the final trim can end the reply right behind one): every
    // escape the plug-in writes is written whole, and kept whole.
    const bool player_backslash =
        e.behaviour.source == Source::kPlayerTyped && args.find('\\') != std::string_view::npos;
    if (!reply.empty() && !player_backslash) {
      expect(!reading.dangling_escape, "reply ends in a lone escape");
    }
    switch (e.behaviour.reply) {
      case Reply::kNone:
        expect(untouched_, "an export without a reply touched the buffer");
        break;
      case Reply::kTable:
        if (!args.empty()) {
          expect(untouched_, "a table edit touched the buffer");
          break;
        }
        ExpectOneShowme(reading, runs, reply, expect);
        expect(EndsWith(reply, "\x1b[0m}"), "listing lacks its closing reset and brace");
        break;
      case Reply::kShowme:
        ExpectOneShowme(reading, runs, reply, expect);
        break;
      case Reply::kPlainLine:
        // The host shows the version line and never runs it (its colour
        // sequences hold a ';'): one line, no braces, no host functions.
        expect(reply.find_first_of("\n{}@\\") == std::string_view::npos,
               "version is not one plain line");
        break;
      case Reply::kBrief: {
        // One command; none only when the cut left nothing but white space
        // (a name of blanks), which the host skips as a blank line. A host
        // command of the player's own may lack its operands ("/var ").
        expect(reading.commands.size() == 1 &&
                   (runs.size() == 1 ? std::holds_alternative<host_sim::HostCommand>(runs[0]) ||
                                           PlayerCommand(args)
                                     : runs.empty() && judge::AllHostWhiteSpace(reply)),
               "ItemBrief reply is not exactly one command");
        expect(reading.structure_bytes == 0, "a field text reached the host as syntax");
        expect(reading.host_functions == 0, "a field text calls a host function");
        ExpectGameLinesOnly(args, runs, expect);
        if (args.size() >= reply.size()) {
          expect(args.substr(0, reply.size()) == reply, "ItemBrief reply is not the cut command");
          break;
        }
        expect(StartsWith(reply, args), "ItemBrief reply does not start with the command");
        // A reply with room for two more bytes was not cut: the host sees
        // the captured name as the game gave it, CR and LF as spaces. A
        // lone backslash that ends the command takes the byte after it:
        // the partner put before an escape, else the name's first byte.
        if (reply.size() + 3 <= host_abi::kReplyCapacity) {
          const std::string said = host_sim::ResolveText(reply);
          const std::string command = host_sim::ResolveText(args);
          const bool partnered = item_id::LoadedState().brief.view().starts_with('\\');
          const std::size_t at = command.size() - (EndsInLoneEscape(args) && !partnered);
          expect(StartsWith(std::string_view(said).substr(std::min(at, said.size())),
                            judge::OnOneLine(name_) + ":"),
                 "the name does not reach the host as text");
        }
        break;
      }
      case Reply::kCustom:
        expect(reading.commands.size() <= 1 && runs.size() <= 1,
               "ItemCustom reply is more than one command");
        expect(reading.structure_bytes == 0, "a field text reached the host as syntax");
        expect(reading.host_functions == 0, "a field text calls a host function");
        ExpectGameLinesOnly(args, runs, expect);
        break;
    }
  }

  // Every command the host runs is a game line without CR or LF, but for a
  // command of the player's own.
  template <typename Expect>
  static void ExpectGameLinesOnly(std::string_view args,
                                  const std::vector<host_sim::ParsedCommand>& runs,
                                  Expect& expect) {
    const bool player_command = PlayerCommand(args);
    for (const host_sim::ParsedCommand& run : runs) {
      const auto* command = std::get_if<host_sim::HostCommand>(&run);
      if (player_command &&
          (command == nullptr || command->kind != host_sim::HostCommand::Kind::kGame)) {
        continue;
      }
      expect(command != nullptr && command->kind == host_sim::HostCommand::Kind::kGame,
             "a field text starts a host command");
      expect(command->operands[0].find_first_of("\r\n") == std::string::npos,
             "a game line carries a CR or LF");
    }
  }

  static bool IsOne(const std::vector<host_sim::ParsedCommand>& runs,
                    host_sim::HostCommand::Kind kind) {
    if (runs.size() != 1) return false;
    const auto* command = std::get_if<host_sim::HostCommand>(&runs[0]);
    return command != nullptr && command->kind == kind;
  }

  template <typename Expect>
  static void ExpectOneShowme(const judge::ReplyReading& reading,
                              const std::vector<host_sim::ParsedCommand>& runs,
                              std::string_view reply, Expect& expect) {
    expect(StartsWith(reply, "/showme {"), "reply is no /showme command");
    expect(reading.commands.size() == 1 && IsOne(runs, host_sim::HostCommand::Kind::kShowMe),
           "reply is not exactly one /showme command");
    expect(!reading.group_left_open && reading.first_group_close == reply.size() - 1,
           "the /showme text does not end at the reply's last byte");
    expect(reading.host_functions == 0, "reply calls a host function");
  }

  judge::GuardPageBuffer& reply_;
  std::string name_;
  bool untouched_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Selectors follow the kinds' order, which stays put as exports are
  // added; every export has a kind, or this does not build.
  for (const Behaviour& b : judge::kBrevoidExportKinds) {
    for (const NamedExport& e : kExports) {
      if (e.name == b.name) Driven().push_back({e, b});
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  static judge::GuardPageBuffer reply(host_abi::kReplyCapacity);
  Session session(reply);
  std::size_t pos = 0;
  std::size_t repeat_budget = kRepeatBudget;
  while (pos < input.size()) {
    const std::size_t end = std::min(input.find('\0', pos), input.size());
    const std::string_view record = input.substr(pos, end - pos);
    pos = end + 1;
    if (record.empty()) continue;
    const DrivenExport& e = Driven()[static_cast<std::uint8_t>(record[0]) % Driven().size()];
    const std::uint8_t repeat = record.size() > 1 ? static_cast<std::uint8_t>(record[1]) : 0;
    std::string args =
        Repeated(record.substr(std::min<std::size_t>(2, record.size())), repeat, &repeat_budget);
    if (e.behaviour.source == Source::kPlayerTyped) args = PlayerTyped(std::move(args));
    session.Call(e, std::move(args));
  }
  return 0;
}
