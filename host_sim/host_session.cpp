#include "host_sim/host_session.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <utility>
#include <vector>

#include "host_plugin/plugin_export.h"
#include "host_sim/ansi_text.h"

namespace host_sim {
namespace {

// A bare module name: the library is always looked up in the plug-in folder.
bool IsModuleName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

bool IsCommentOrBlank(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r\n\v\f");
  return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

HostSession::HostSession(std::string plugins_dir, bool color, std::ostream& out, std::ostream& err)
    : plugins_dir_(std::move(plugins_dir)), color_(color), out_(out), err_(err) {}

void HostSession::RunTypedLine(std::string_view line, std::string_view where) {
  if (IsCommentOrBlank(line)) return;
  RunLine(line, LineOrigin::kTyped, where, 0);
}

void HostSession::RunLine(std::string_view line, LineOrigin origin, std::string_view where,
                          int depth) {
  for (const ParsedCommand& parsed : ParseCommandLine(line, origin)) {
    if (const ParseError* error = std::get_if<ParseError>(&parsed)) {
      Error(where, error->message);
    } else {
      Run(std::get<HostCommand>(parsed), where, depth);
    }
  }
}

void HostSession::Run(const HostCommand& command, std::string_view where, int depth) {
  const std::vector<std::string>& operands = command.operands;
  switch (command.kind) {
    case HostCommand::Kind::kCallDll:
      CallExport(operands[0], operands[1], operands[2], where, depth);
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
      Print(std::string(kSentMark) + operands[0]);
      break;
  }
}

void HostSession::CallExport(const std::string& library_name, const std::string& export_name,
                             const std::string& args, std::string_view where, int depth) {
  if (depth >= kMaxReplyDepth) {
    Error(where, "replies call exports more than " + std::to_string(kMaxReplyDepth) + " deep; " +
                     library_name + " " + export_name + " not called");
    return;
  }
  DynamicLibrary* library = Library(library_name, where);
  if (library == nullptr) return;
  host_plugin::ExportFunction* function = library->Find(export_name);
  if (function == nullptr) {
    Error(where, "unknown export \"" + export_name + "\" in " + library_name);
    return;
  }

  std::vector<char> args_buffer(args.begin(), args.end());
  args_buffer.push_back('\0');
  std::vector<char> reply(host_plugin::kReplyCapacity, '\0');
  function(args_buffer.data(), reply.data());

  const auto nul = std::find(reply.begin(), reply.end(), '\0');
  if (nul == reply.end()) {
    Error(where, library_name + " " + export_name + " left a reply without its end; not run");
    return;
  }
  const std::string_view text(reply.data(), static_cast<std::size_t>(nul - reply.begin()));
  if (export_name == "Version") {
    if (!text.empty()) Print(text);
    return;
  }
  RunLine(text, LineOrigin::kReply, where, depth + 1);
}

DynamicLibrary* HostSession::Library(const std::string& name, std::string_view where) {
  if (auto it = libraries_.find(name); it != libraries_.end()) return it->second.get();
  if (!IsModuleName(name)) {
    Error(where, "unknown library \"" + name + "\": a library is named by its module name alone");
    return nullptr;
  }
  const std::string path =
      (std::filesystem::path(plugins_dir_) / (name + DynamicLibrary::ModuleSuffix())).string();
  std::string reason;
  std::unique_ptr<DynamicLibrary> library = DynamicLibrary::Open(path, &reason);
  if (library == nullptr) {
    Error(where, "unknown library \"" + name + "\": " + reason);
    return nullptr;
  }
  return libraries_.emplace(name, std::move(library)).first->second.get();
}

void HostSession::Print(std::string_view text) {
  if (color_) {
    out_ << text << '\n';
  } else {
    out_ << StripAnsi(text) << '\n';
  }
}

void HostSession::Error(std::string_view where, std::string_view reason) {
  out_.flush();  // keeps an error beside the output it belongs to
  std::string line = std::string(where) + ": " + std::string(reason);
  std::replace(line.begin(), line.end(), '\n', ' ');
  err_ << (color_ ? line : StripAnsi(line)) << '\n';
}

}  // namespace host_sim
