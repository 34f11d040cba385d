#include "host_sim/host_session.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "host_abi/plugin_abi.h"
#include "host_sim/ansi_text.h"
#include "host_sim/host_syntax.h"
#include "host_sim/name_hint.h"

namespace host_sim {
namespace {

// A bare module name: the library is always looked up in the plug-in folder.
bool IsModuleName(std::string_view name) {
  // Neither a dot nor a slash passes, so "x.dll" and "../x" are both refused.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

bool IsCommentOrBlank(std::string_view line) {
  const std::size_t first = line.find_first_not_of(kWhiteSpace);
  return first == std::string_view::npos || line[first] == '#';
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::optional<std::string> CallLikeTheHost(host_abi::ExportFunction* function,
                                           std::string_view args) {
  std::vector<char> args_buffer(args.begin(), args.end());
  args_buffer.push_back('\0');
  std::vector<char> reply(host_abi::kReplyCapacity, '\0');
  function(args_buffer.data(), reply.data());
  const auto nul = std::find(reply.begin(), reply.end(), '\0');
  if (nul == reply.end()) return std::nullopt;
  return std::string(reply.begin(), nul);
}

HostSession::HostSession(SessionOptions options, SessionRecorder& recorder, std::ostream& out,
                         std::ostream& err)
    : folder_(std::move(options.plugins_dir)),
      color_(options.color),
      trace_(options.trace),
      recorder_(recorder),
      out_(out),
      err_(err) {}

HostSession::~HostSession() {
  out_.flush();
  for (auto& entry : libraries_) {
    Loaded& loaded = entry.second;
    recorder_.AtLine(loaded.input, loaded.line);
    recorder_.Begin(Stage::kUnloading, loaded.name);
    loaded.library.reset();
    recorder_.Returned();
  }
}

void HostSession::RunTypedLine(std::string_view line, std::string_view where) {
  // Reset here and not in RunLine, which also runs replies: there, each reply would get a fresh
  // allowance of calls.
  calls_made_ = 0;
  line_stopped_ = false;
  const Origin origin{where, nullptr, 0};
  // Exports take their arguments as NUL-terminated text, so whatever followed a NUL would be lost
  // without a word. The test comes before the comment test, so a comment holding one is an error
  // too.
  if (line.find('\0') != std::string_view::npos) {
    Error(origin, "the line holds a NUL byte; not run");
    return;
  }
  if (IsCommentOrBlank(line)) return;
  RunLine(line, origin);
}

void HostSession::RunLine(std::string_view line, const Origin& origin) {
  const LineOrigin kind = origin.reply == nullptr ? LineOrigin::kTyped : LineOrigin::kReply;
  for (const ParsedCommand& parsed : ParseCommandLine(line, kind)) {
    // A call made in a deeper reply may have set this, so it is tested before each command and
    // every level unwinds. A parse error does not set it, and the commands after one still run.
    if (line_stopped_) return;
    if (const ParseError* error = std::get_if<ParseError>(&parsed)) {
      Error(origin, error->message);
    } else {
      Run(std::get<HostCommand>(parsed), origin);
    }
  }
}

void HostSession::Run(const HostCommand& command, const Origin& origin) {
  const std::vector<std::string>& operands = command.operands;
  switch (command.kind) {
    case HostCommand::Kind::kCallDll:
      CallExport(operands[0], operands[1], operands[2], origin);
      break;
    case HostCommand::Kind::kShowMe:
      Print(operands[0]);
      break;
    case HostCommand::Kind::kVar:
      variables_[operands[0]] = operands[1];
      break;
    case HostCommand::Kind::kListVars:
      for (const auto& [name, value] : variables_) Print(name + " = \"" + value + "\"");
      break;
    case HostCommand::Kind::kGame:
      out_ << kSentMark << ShowSent(operands[0]) << '\n';
      break;
  }
}

void HostSession::CallExport(const std::string& library_name, const std::string& export_name,
                             const std::string& args, const Origin& origin) {
  if (origin.depth >= kMaxReplyDepth) {
    line_stopped_ = true;
    Error(origin, "replies call exports more than " + std::to_string(kMaxReplyDepth) + " deep; " +
                      library_name + " " + export_name +
                      " not called, the rest of the line not run");
    return;
  }
  if (calls_made_ == kMaxExportCallsPerLine) {
    line_stopped_ = true;
    Error(Origin{origin.where, nullptr, 0},
          "the line made " + std::to_string(kMaxExportCallsPerLine) +
              " export calls, the most one line may; the rest of it is not run");
    return;
  }
  DynamicLibrary* library = Library(library_name, origin);
  if (library == nullptr) return;
  out_.flush();
  recorder_.Begin(Stage::kCalling, library_name, export_name);
  const DynamicLibrary::Export found = library->FindExport(export_name);
  recorder_.Returned();
  if (found.defined && found.function == nullptr) {
    Error(origin, "the export " + Quoted(export_name) + " of " + library_name +
                      " is data, not a function; not called");
    return;
  }
  host_abi::ExportFunction* function = found.function;
  if (function == nullptr) {
    std::string reason = "unknown export " + Quoted(export_name) + " in " + library_name;
    if (const std::optional<std::string> hint = ClosestName(export_name, library->ExportNames())) {
      reason += "; did you mean " + *hint + "?";
    }
    Error(origin, reason);
    return;
  }

  ++calls_made_;
  recorder_.Begin(Stage::kCalling, library_name, export_name);
  const std::optional<std::string> reply = CallLikeTheHost(function, args);
  recorder_.Returned();
  if (trace_) {
    Diagnostic(std::string(origin.where) +
               ": trace: " + std::string(2 * static_cast<std::size_t>(origin.depth), ' ') +
               library_name + " " + export_name + " " + Quoted(args) + " -> " +
               (!reply           ? "(a reply without its end)"
                : reply->empty() ? "(no reply)"
                                 : Quoted(*reply)));
  }
  if (!reply) {
    Error(origin, library_name + " " + export_name + " left a reply without its end; not run");
    return;
  }
  if (export_name == "Version") {
    if (!reply->empty()) Print(*reply);
    return;
  }
  const Reply source{library_name, export_name, *reply};
  RunLine(*reply, Origin{origin.where, &source, origin.depth + 1});
}

DynamicLibrary* HostSession::Library(const std::string& name, const Origin& origin) {
  const std::string key = AsciiLower(name);
  if (auto it = libraries_.find(key); it != libraries_.end()) return it->second.library.get();
  if (!IsModuleName(name)) {
    Error(origin,
          "unknown library " + Quoted(name) + ": a library is named by its module name alone");
    return nullptr;
  }
  if (folder_unreadable_) {
    had_errors_ = true;
    return nullptr;
  }
  std::string reason;
  const std::optional<std::filesystem::path> path = folder_.Find(name, &reason);
  std::unique_ptr<DynamicLibrary> library;
  if (path) {
    out_.flush();
    recorder_.Begin(Stage::kLoading, name);
    library = DynamicLibrary::Open(path->string(), &reason);
    recorder_.Returned();
  }
  if (!path) {
    std::string unreadable;
    folder_.ModuleFiles(&unreadable);
    if (!unreadable.empty()) {
      folder_unreadable_ = true;
      Error(origin, unreadable);
      return nullptr;
    }
  }
  if (library == nullptr) {
    Error(origin, "unknown library " + Quoted(name) + ": " + reason);
    return nullptr;
  }
  Loaded& loaded = libraries_[key];
  loaded = {std::move(library), name, recorder_.input(), recorder_.line()};
  return loaded.library.get();
}

void HostSession::Print(std::string_view text) { out_ << ForTerminal(text, color_) << '\n'; }

void HostSession::Error(const Origin& origin, std::string_view reason) {
  had_errors_ = true;
  std::string line(origin.where);
  line += ": ";
  // Only the innermost reply is named, not the chain of replies that led to it.
  if (origin.reply != nullptr) {
    line += "in the reply of " + std::string(origin.reply->library) + " " +
            std::string(origin.reply->export_name) + ": ";
  }
  line += reason;
  if (origin.reply != nullptr) line += "; the reply was " + Quoted(origin.reply->text);
  Diagnostic(line);
}

void HostSession::Diagnostic(std::string_view line) {
  out_.flush();  // keeps a diagnostic beside the output it belongs to
  err_ << ShowControlBytes(line) << '\n';
}

}  // namespace host_sim
