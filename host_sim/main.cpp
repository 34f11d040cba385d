// plugin-host: a command-line stand-in for the host. Runs host command lines
// from scripts or standard input, calls the plug-ins' exports the way the
// host does and runs their replies.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host_sim/console.h"
#include "host_sim/host_session.h"

#ifndef PLUGIN_OUTPUT_DIR
#error "PLUGIN_OUTPUT_DIR must be defined by the build"
#endif

namespace {

constexpr std::string_view kUsage =
    "usage: plugin-host [--plugins DIR] [--no-color] [SCRIPT...]\n"
    "Runs host command lines from the scripts in order, or from standard input.\n"
    "  --plugins DIR  folder of the plug-in modules (default: " PLUGIN_OUTPUT_DIR
    ")\n"
    "  --no-color     print without ANSI sequences (also when NO_COLOR is set)\n";

struct Script {
  std::string name;
  std::string text;
};

// Reads the whole file at `path`. On failure returns false and stores the
// system's reason in *reason.
bool ReadScript(const std::string& path, Script* script, std::string* reason) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *reason = std::strerror(errno);
    return false;
  }
  script->name = path;
  char buffer[4096];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    script->text.append(buffer, count);
  const bool failed = std::ferror(file) != 0;
  if (failed) *reason = std::strerror(errno);
  std::fclose(file);
  return !failed;
}

// A line without its line end; a script written on Windows ends lines in CR LF.
std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

void RunScript(const Script& script, host_sim::HostSession& session) {
  std::string_view rest = script.text;
  for (int number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    session.RunTypedLine(WithoutLineEnd(line), script.name + ":" + std::to_string(number));
  }
}

void RunStdin(host_sim::HostSession& session) {
  const bool prompt = host_sim::StdinIsTerminal();
  std::string line;
  for (int number = 1;; ++number) {
    if (prompt) std::cout << "> " << std::flush;
    if (!std::getline(std::cin, line)) break;
    session.RunTypedLine(WithoutLineEnd(line), "stdin:" + std::to_string(number));
  }
  if (prompt) std::cout << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  host_sim::UseBinaryOutput();
  std::string plugins_dir = PLUGIN_OUTPUT_DIR;
  const char* no_color = std::getenv("NO_COLOR");
  bool color = no_color == nullptr || *no_color == '\0';
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--plugins") {
      if (i + 1 == argc) {
        std::cerr << "plugin-host: --plugins needs a folder\n" << kUsage;
        return 2;
      }
      plugins_dir = argv[++i];
    } else if (arg == "--no-color") {
      color = false;
    } else if (arg == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (arg.starts_with("--")) {
      std::cerr << "plugin-host: unknown option " << arg << "\n" << kUsage;
      return 2;
    } else {
      paths.emplace_back(arg);
    }
  }

  std::vector<Script> scripts;
  for (const std::string& path : paths) {
    Script script;
    std::string reason;
    if (!ReadScript(path, &script, &reason)) {
      std::cerr << "plugin-host: cannot read " << path << ": " << reason << "\n";
      return 1;
    }
    scripts.push_back(std::move(script));
  }

  host_sim::HostSession session(plugins_dir, color, std::cout, std::cerr);
  if (scripts.empty()) {
    RunStdin(session);
  } else {
    for (const Script& script : scripts) RunScript(script, session);
  }
  std::cout.flush();
  return 0;
}
