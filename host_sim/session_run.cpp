#include "host_sim/session_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "host_sim/ansi_text.h"
#include "host_sim/console.h"
#include "host_sim/host_session.h"
#include "host_sim/line_reader.h"

#include "build_version.h"

namespace host_sim {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// A script to run: a file opened before any line runs, or standard input.
struct Input {
  std::string name;                               // in error lines: "name:line"
  std::unique_ptr<std::FILE, FileCloser> opened;  // null for standard input

  std::FILE* file() const { return opened ? opened.get() : stdin; }
};

void Complain(std::string_view text) {
  std::cout.flush();
  std::cerr << "plugin-host: " << ShowControlBytes(text) << '\n';
}

// Opens every script, so that none runs when one cannot be read. On failure
// returns nullopt after saying why.
std::optional<std::vector<Input>> OpenScripts(const std::vector<std::string>& names,
                                              const Options& options) {
  std::vector<Input> inputs;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (options.scripts.empty() || options.scripts[i] == "-") {
      inputs.push_back({names[i], nullptr});
      continue;
    }
    const std::string& path = options.scripts[i];
    std::error_code ignored;
    const bool folder = std::filesystem::is_directory(path, ignored);
    std::FILE* file = folder ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
      Complain("cannot read " + path + ": " + std::strerror(folder ? EISDIR : errno));
      return std::nullopt;
    }
    inputs.push_back({path, std::unique_ptr<std::FILE, FileCloser>(file)});
  }
  return inputs;
}

bool IsQuit(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  const std::size_t last = line.find_last_not_of(" \t");
  return line.substr(first, last - first + 1) == "/quit";
}

enum class Outcome { kDone, kQuit, kOutputLost };

// Runs the lines of `source`, the input numbered `input`, one at a time; a
// line too long or a failed read stops it. Sets *failed when either happens.
Outcome RunLines(LineSource& source, const std::string& name, std::uint32_t input,
                 SessionRecorder& recorder, HostSession& session, bool* failed) {
  std::string line;
  for (std::uint32_t number = 1;; ++number) {
    const std::string where = name + ":" + std::to_string(number);
    const ReadStatus status = source.Next(&line);
    if (status == ReadStatus::kEnd) return Outcome::kDone;
    if (status != ReadStatus::kLine) {
      const int reason = errno;
      *failed = true;
      std::cout.flush();
      std::cerr << ShowControlBytes(where + ": " +
                                    (status == ReadStatus::kTooLong
                                         ? "the line is longer than 64 KiB (" +
                                               std::to_string(kMaxLineBytes) +
                                               " bytes); the rest of " + name + " is not run"
                                         : std::string("cannot read: ") + std::strerror(reason)))
                << '\n';
      return Outcome::kDone;
    }
    if (IsQuit(line)) return Outcome::kQuit;
    recorder.AtLine(input, number);
    session.RunTypedLine(line, where);
    // Each line's output is out before the next line is read, which may wait
    // for a person or a pipe.
    if (!std::cout.flush()) return Outcome::kOutputLost;
  }
}

// Runs the inputs in order, until /quit or lost output.
void RunInputs(const std::vector<Input>& inputs, const SessionHandOff& hand_off,
               SessionRecorder& recorder, HostSession& session, bool* failed) {
  for (std::uint32_t i = 0; i < inputs.size(); ++i) {
    const Input& input = inputs[i];
    const bool typed = input.file() == stdin && StdinIsTerminal() && StdoutIsTerminal() &&
                       hand_off.typed_lines != nullptr;
    LineReader reader(input.file());
    LineSource& source = typed ? *hand_off.typed_lines : reader;
    if (RunLines(source, input.name, i, recorder, session, failed) != Outcome::kDone) return;
  }
}

// The plug-ins plugin-host knows, which -V reports. No other module of the
// folder is loaded: loading runs a module's start-up code, and a client's
// folder holds many other DLLs.
constexpr const char* kKnownPlugins[] = {"Brevoid", "Tunok"};

// -V: the version, then each plug-in plugin-host knows with the reply of
// its Version export, or why there is none. Each load, call and unload is
// recorded as a session's are.
void PrintVersions(const PluginFolder& folder, bool color, SessionRecorder& recorder) {
  std::cout << "plugin-host " PLUGINS_BUILD_VERSION "\n";
  std::cout << "plug-ins in " << ShowControlBytes(folder.path().string()) << ":\n";
  recorder.AtLine(kVersionInput, 0);
  for (const char* name : kKnownPlugins) {
    const std::string file = name + std::string(DynamicLibrary::ModuleSuffix());
    std::string text;
    const std::optional<std::filesystem::path> path = folder.Find(name, &text);
    std::unique_ptr<DynamicLibrary> library;
    std::cout.flush();
    if (path) {
      recorder.Begin(Stage::kLoading, name);
      library = DynamicLibrary::Open(path->string(), &text);
      recorder.Returned();
    }
    if (!path) {
      // "no Brevoid.so in ..., did you mean ...?" says less than this here;
      // a folder that cannot be read says so.
      if (text.starts_with("no ")) text = "not found";
    } else if (library != nullptr) {
      recorder.Begin(Stage::kCalling, name, "Version");
      const DynamicLibrary::Export version = library->FindExport("Version");
      std::optional<std::string> reply;
      if (version.function != nullptr) reply = CallLikeTheHost(version.function, "");
      recorder.Returned();
      text = !version.defined              ? "no Version export"
             : version.function == nullptr ? "its Version export is data, not a function"
             : !reply                      ? "its Version reply has no end"
                                           : *reply;
    }
    std::cout << "  " << file << ": " << ForTerminal(text, color) << '\n';
    std::cout.flush();
    if (library != nullptr) {
      recorder.Begin(Stage::kUnloading, name);
      library.reset();
      recorder.Returned();
    }
  }
}

// The exit status once the output is written: kExitFailed, with the
// reason, when it could not be.
int Finish(int status) {
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  const int reason = errno;
  std::cerr << "plugin-host: cannot write the output"
            << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << '\n';
  return kExitFailed;
}

}  // namespace

PluginFolder PluginFolderOf(const Options& options) {
  return PluginFolder(options.plugins_dir ? std::filesystem::path(*options.plugins_dir)
                                          : DefaultPluginFolder(ExecutablePath()));
}

std::vector<std::string> InputNames(const Options& options) {
  if (options.scripts.empty()) return {"stdin"};
  std::vector<std::string> names;
  for (const std::string& script : options.scripts)
    names.push_back(script == "-" ? "stdin" : script);
  return names;
}

bool ColorWanted(const Options& options) {
  if (options.color == ColorChoice::kNever) return false;
  const bool terminal_shows_color = EnableColorOnTerminal();
  if (options.color == ColorChoice::kAlways) return true;
  const char* no_color = std::getenv("NO_COLOR");
  return terminal_shows_color && (no_color == nullptr || *no_color == '\0');
}

namespace {

// The session of `options`: -V's versions, or the inputs' lines.
int RunSessionOf(const Options& options, const SessionHandOff& hand_off) {
  SessionRecorder recorder(hand_off.record);
  const PluginFolder folder = PluginFolderOf(options);
  const bool color = ColorWanted(options);
  if (options.version) {
    PrintVersions(folder, color, recorder);
    return Finish(0);
  }
  const std::vector<std::string> names = InputNames(options);
  const std::optional<std::vector<Input>> inputs = OpenScripts(names, options);
  if (!inputs) return kExitFailed;
  bool failed = false;
  bool had_errors = false;
  {
    HostSession session({folder.path(), color, options.trace}, recorder, std::cout, std::cerr);
    RunInputs(*inputs, hand_off, recorder, session, &failed);
    had_errors = session.had_errors();
  }
  return Finish(failed || had_errors ? kExitFailed : 0);
}

}  // namespace

int RunSession(const Options& options, const SessionHandOff& hand_off) {
  try {
    return RunSessionOf(options, hand_off);
  } catch (const std::exception& failure) {
    Complain(failure.what());
  } catch (...) {
    Complain("stopped by an unknown failure");
  }
  return kExitFailed;
}

void EndSession(const SessionHandOff& hand_off, int status) {
  SessionRecorder(hand_off.record).Exiting(status);
  std::cout.flush();
  std::exit(status);
}

}  // namespace host_sim
