#include "host_sim/session_end.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace host_sim {
namespace {

constexpr std::string_view kUntrusted = "a plug-in's call";

std::string_view Kept(const char* field, std::uint32_t size) {
  return std::string_view(field, std::min<std::size_t>(size, kMostRecordedName));
}

bool IsModuleName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// The library's name, when the record kept it whole and the plug-in folder
// has a module of that name: the path of that module.
std::optional<std::filesystem::path> TrustedModule(const SessionRecord& record,
                                                   const PluginFolder& folder) {
  if (record.library_size > kMostRecordedName) return std::nullopt;
  const std::string_view name = Kept(record.library, record.library_size);
  if (!IsModuleName(name)) return std::nullopt;
  std::string ignored;
  return folder.Find(name, &ignored);
}

std::optional<std::string_view> TrustedExport(const SessionRecord& record) {
  if (record.export_size == 0 || record.export_size > kMostRecordedName) return std::nullopt;
  const std::string_view name = Kept(record.export_name, record.export_size);
  if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c <= 0x7e; })) {
    return std::nullopt;
  }
  return name;
}

// "<where>: " for the record's line, or "plugin-host: " when the record
// names none of the inputs.
std::string Where(const SessionRecord& record, const std::vector<std::string>& input_names) {
  if (record.input == kVersionInput) return "-V: ";
  if (record.input >= input_names.size() || record.line == 0) return "plugin-host: ";
  return input_names[record.input] + ":" + std::to_string(record.line) + ": ";
}

// The step the record names: "loading <path>", "<Lib> <Export>", ...
std::string Step(Stage stage, const SessionRecord& record, const PluginFolder& folder) {
  const std::optional<std::filesystem::path> module = TrustedModule(record, folder);
  const std::string library =
      module ? std::string(Kept(record.library, record.library_size)) : std::string();
  switch (stage) {
    case Stage::kLoading:
      return module ? "loading " + module->string() : "loading a plug-in";
    case Stage::kUnloading:
      return module ? "unloading " + library : "unloading a plug-in";
    case Stage::kExiting:
      return "at its end, code that a plug-in left to run";
    case Stage::kIdle:
    case Stage::kCalling:
      break;
  }
  if (!module) return std::string(kUntrusted);
  const std::optional<std::string_view> export_name = TrustedExport(record);
  return export_name ? library + " " + std::string(*export_name) : "a call of " + library;
}

Stage RecordedStage(const SessionRecord& record) {
  const std::uint32_t stage = record.stage.load();
  return stage <= static_cast<std::uint32_t>(Stage::kExiting) ? static_cast<Stage>(stage)
                                                              : Stage::kCalling;
}

}  // namespace

std::string BoundText(std::chrono::milliseconds bound) {
  if (bound.count() % 1000 == 0) return std::to_string(bound.count() / 1000) + " s";
  return std::to_string(bound.count()) + " ms";
}

SessionVerdict Judge(const JudgedSession& session) {
  const SessionRecord& record = session.record;
  const ProcessEnd& end = session.end;
  const Stage stage = RecordedStage(record);
  if (!session.timed_out && stage == Stage::kExiting && end.exited && end.status == record.status) {
    return {end.status, ""};
  }
  const std::string where =
      stage == Stage::kExiting ? "plugin-host: " : Where(record, session.input_names);
  if (session.timed_out) {
    return {kExitPluginTimedOut, where + Step(stage, record, session.folder) +
                                     " did not return within " + BoundText(session.bound) +
                                     "; plugin-host stops here, since the call holds the process"};
  }
  if (stage == Stage::kIdle) {
    if (end.output_closed) {
      return {kExitFailed,
              "plugin-host: cannot write the output: it was closed (" + end.cause + ")"};
    }
    return {kExitPluginCrashed, where + "the session's process " +
                                    (end.exited ? "ended with status " + std::to_string(end.status)
                                                : "crashed: " + end.cause) +
                                    ", while no plug-in's code ran; plugin-host stops here"};
  }
  const std::string step = Step(stage, record, session.folder);
  if (end.exited) {
    return {kExitPluginCrashed, where + step + " ended the session: it exited with status " +
                                    std::to_string(end.status) + "; plugin-host stops here"};
  }
  return {kExitPluginCrashed,
          where + step + " crashed: " + end.cause +
              "; plugin-host stops here, since the process cannot be trusted after it"};
}

}  // namespace host_sim
