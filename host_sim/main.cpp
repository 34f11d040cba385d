// plugin-host: a command-line stand-in for the host. Runs host command lines
// from scripts or standard input, calls the plug-ins' exports the way the
// host does and runs their replies. The session runs in a process of its
// own, which this one judges (host_sim/supervisor.h).
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_sim/ansi_text.h"
#include "host_sim/console.h"
#include "host_sim/line_editor.h"
#include "host_sim/options.h"
#include "host_sim/session_process.h"
#include "host_sim/session_run.h"
#include "host_sim/supervisor.h"

namespace {

constexpr int kBadOption = 2;

void Complain(std::string_view text) {
  std::cout.flush();
  std::cerr << "plugin-host: " << host_sim::ShowControlBytes(text) << '\n';
}

int Run(int argc, char** argv) {
  host_sim::UseBinaryStreams();
  int first_option = 1;
  std::string error;
  const std::optional<host_sim::SessionHandOff> hand_off =
      host_sim::SessionHandOffFromArguments(argc, argv, &first_option, &error);
  if (!error.empty()) {
    Complain(error);
    return kBadOption;
  }
  const std::vector<std::string_view> args(argv + first_option, argv + argc);
  const std::optional<host_sim::Options> options = host_sim::ParseOptions(args, &error);
  if (!options) {
    Complain(error);
    std::cerr << host_sim::kUsage << "plugin-host --help tells more.\n";
    return kBadOption;
  }
  // A session's process, started by the judge on Windows, which parsed the
  // same options before.
  if (hand_off) host_sim::EndSession(*hand_off, host_sim::RunSession(*options, *hand_off));

  if (options->help) {
    std::cout << host_sim::HelpText(host_sim::kTerminalInputHelp) << std::flush;
    if (std::cout) return 0;
    Complain("cannot write the output");
    return host_sim::kExitFailed;
  }
  // A folder given on the command line that cannot be read is a usage
  // error, said once before anything runs; the default folder is only
  // looked at when a line needs a plug-in.
  if (options->plugins_dir) {
    std::string unreadable;
    host_sim::PluginFolderOf(*options).ModuleFiles(&unreadable);
    if (!unreadable.empty()) {
      Complain(unreadable);
      return kBadOption;
    }
  }
  return host_sim::Supervise(*options);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& failure) {
    Complain(failure.what());
  } catch (...) {
    Complain("stopped by an unknown failure");
  }
  return host_sim::kExitFailed;
}
