// plugin-host: a command-line stand-in for the host. Runs host command lines
// from scripts or standard input, calls the plug-ins' exports the way the
// host does and runs their replies.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "host_sim/ansi_text.h"
#include "host_sim/call_guard.h"
#include "host_sim/console.h"
#include "host_sim/host_session.h"
#include "host_sim/line_editor.h"
#include "host_sim/line_reader.h"
#include "host_sim/options.h"
#include "host_sim/plugin_folder.h"

#include "build_version.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadOption = 2;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// A script to run: a file opened before any line runs, or standard input.
struct Input {
  std::string name;                               // in error lines: "name:line"
  std::unique_ptr<std::FILE, FileCloser> opened;  // null for standard input

  std::FILE* file() const { return opened ? opened.get() : stdin; }
};

// One line on standard error, after what standard output holds so far.
void Complain(std::string_view text) {
  std::cout.flush();
  std::cerr << "plugin-host: " << host_sim::ShowControlBytes(text) << '\n';
}

bool ColorWanted(std::optional<host_sim::ColorChoice> choice) {
  if (choice == host_sim::ColorChoice::kNever) return false;
  const bool terminal_shows_color = host_sim::EnableColorOnTerminal();
  if (choice == host_sim::ColorChoice::kAlways) return true;
  const char* no_color = std::getenv("NO_COLOR");
  return terminal_shows_color && (no_color == nullptr || *no_color == '\0');
}

// Opens every script, so that none runs when one cannot be read. On failure
// returns nullopt after saying why.
std::optional<std::vector<Input>> OpenScripts(const std::vector<std::string>& paths) {
  std::vector<Input> inputs;
  for (const std::string& path : paths) {
    if (path == "-") {
      inputs.push_back({"stdin", nullptr});
      continue;
    }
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

// Runs the lines of `source` one at a time; a line too long or a failed read
// stops it. Sets *failed when either happens.
Outcome RunLines(host_sim::LineSource& source, const std::string& name,
                 host_sim::HostSession& session, bool* failed) {
  std::string line;
  for (long number = 1;; ++number) {
    const std::string where = name + ":" + std::to_string(number);
    const host_sim::ReadStatus status = source.Next(&line);
    if (status == host_sim::ReadStatus::kEnd) return Outcome::kDone;
    if (status != host_sim::ReadStatus::kLine) {
      const int reason = errno;
      *failed = true;
      std::cout.flush();
      std::cerr << host_sim::ShowControlBytes(
                       where + ": " +
                       (status == host_sim::ReadStatus::kTooLong
                            ? "the line is longer than 64 KiB (" +
                                  std::to_string(host_sim::kMaxLineBytes) +
                                  " bytes); the rest of " + name + " is not run"
                            : std::string("cannot read: ") + std::strerror(reason)))
                << '\n';
      return Outcome::kDone;
    }
    if (IsQuit(line)) return Outcome::kQuit;
    session.RunTypedLine(line, where);
    // Each line's output is out before the next line is read, which may wait
    // for a person or a pipe.
    if (!std::cout.flush()) return Outcome::kOutputLost;
  }
}

// Runs the inputs in order, until /quit or lost output.
void RunInputs(const std::vector<Input>& inputs, host_sim::HostSession& session, bool* failed) {
  for (const Input& input : inputs) {
    Outcome outcome;
    if (input.file() == stdin && host_sim::StdinIsTerminal() && host_sim::StdoutIsTerminal()) {
      const std::unique_ptr<host_sim::LineSource> terminal = host_sim::OpenTerminalInput();
      outcome = RunLines(*terminal, input.name, session, failed);
      if (outcome == Outcome::kDone) std::cout << '\n';  // after the last prompt
    } else {
      host_sim::LineReader reader(input.file());
      outcome = RunLines(reader, input.name, session, failed);
    }
    if (outcome != Outcome::kDone) return;
  }
}

// The plug-ins plugin-host knows, which -V reports. No other module of the
// folder is loaded: loading runs a module's start-up code, and a client's
// folder holds many other DLLs.
constexpr const char* kKnownPlugins[] = {"Brevoid", "Tunok"};

// -V: the version, then each plug-in plugin-host knows with the reply of
// its Version export, or why there is none. Each load and call is guarded
// as a session's are.
void PrintVersions(const host_sim::PluginFolder& folder, bool color,
                   std::chrono::milliseconds bound) {
  std::cout << "plugin-host " PLUGINS_BUILD_VERSION "\n";
  std::cout << "plug-ins in " << host_sim::ShowControlBytes(folder.path().string()) << ":\n";
  for (const char* name : kKnownPlugins) {
    const std::string file = name + std::string(host_sim::DynamicLibrary::ModuleSuffix());
    std::string text;
    const std::optional<std::filesystem::path> path = folder.Find(name, &text);
    std::unique_ptr<host_sim::DynamicLibrary> library;
    std::cout.flush();
    if (path) {
      host_sim::RunGuarded(host_sim::ShowControlBytes("-V: loading " + path->string()), bound,
                           [&] { library = host_sim::DynamicLibrary::Open(path->string(), &text); });
    }
    if (!path) {
      // "no Brevoid.so in ..., did you mean ...?" says less than this here;
      // a folder that cannot be read says so.
      if (text.starts_with("no ")) text = "not found";
    } else if (library != nullptr) {
      host_sim::DynamicLibrary::Export version;
      std::optional<std::string> reply;
      host_sim::RunGuarded(std::string("-V: ") + name + " Version", bound, [&] {
        version = library->FindExport("Version");
        if (version.function != nullptr) reply = host_sim::CallLikeTheHost(version.function, "");
      });
      text = !version.defined              ? "no Version export"
             : version.function == nullptr ? "its Version export is data, not a function"
             : !reply                      ? "its Version reply has no end"
                                           : *reply;
    }
    std::cout << "  " << file << ": " << host_sim::ForTerminal(text, color) << '\n';
    std::cout.flush();
    host_sim::RunGuarded(std::string("-V: unloading ") + name, bound, [&] { library.reset(); });
  }
}

// The exit status once the output is written: kFailed, with the reason,
// when it could not be.
int Finish(int status) {
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  const int reason = errno;
  std::cerr << "plugin-host: cannot write the output"
            << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << '\n';
  return kFailed;
}

int Run(int argc, char** argv) {
  host_sim::UseBinaryStreams();
  std::string error;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const std::optional<host_sim::Options> options = host_sim::ParseOptions(args, &error);
  if (!options) {
    Complain(error);
    std::cerr << host_sim::kUsage << "plugin-host --help tells more.\n";
    return kBadOption;
  }
  if (options->help) {
    std::cout << host_sim::HelpText(host_sim::kTerminalInputHelp);
    return Finish(0);
  }
  const host_sim::PluginFolder folder(
      options->plugins_dir ? std::filesystem::path(*options->plugins_dir)
                           : host_sim::DefaultPluginFolder(host_sim::ExecutablePath()));
  // A folder given on the command line that cannot be read is a usage
  // error, said once before anything runs; the default folder is only
  // looked at when a line needs a plug-in.
  if (options->plugins_dir) {
    std::string unreadable;
    folder.ModuleFiles(&unreadable);
    if (!unreadable.empty()) {
      Complain(unreadable);
      return kBadOption;
    }
  }
  const bool color = ColorWanted(options->color);
  if (options->version) {
    PrintVersions(folder, color, options->call_bound);
    return Finish(0);
  }

  const std::optional<std::vector<Input>> inputs =
      OpenScripts(options->scripts.empty() ? std::vector<std::string>{"-"} : options->scripts);
  if (!inputs) return kFailed;
  host_sim::HostSession session({folder.path(), color, options->trace, options->call_bound},
                                std::cout, std::cerr);
  bool failed = false;
  RunInputs(*inputs, session, &failed);
  return Finish(failed || session.had_errors() ? kFailed : 0);
}

}  // namespace

// Ends the process with `status`. A module that was loaded may have left
// functions for the exit to run (its destructors), which are its own code:
// the exit is guarded as its calls were.
[[noreturn]] void Exit(int status) {
  std::cout.flush();
  host_sim::RunGuarded("plugin-host: at its end, code that a plug-in left to run",
                       host_sim::kDefaultCallBound, [status] { std::exit(status); });
  std::exit(status);
}

int main(int argc, char** argv) {
  try {
    Exit(Run(argc, argv));
  } catch (const std::exception& failure) {
    Complain(failure.what());
  } catch (...) {
    Complain("stopped by an unknown failure");
  }
  Exit(kFailed);
}
