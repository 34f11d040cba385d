// plugin-host's command line.
#ifndef HOST_SIM_OPTIONS_H_
#define HOST_SIM_OPTIONS_H_

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host_sim {

enum class ColorChoice { kAuto, kAlways, kNever };

// The bound a module's step has when none is given on the command line.
inline constexpr std::chrono::seconds kDefaultCallBound{5};

struct Options {
  std::optional<std::string> plugins_dir;  // --plugins; none: the default folder
  std::optional<ColorChoice> color;        // --color, --no-color; the last one given
  bool trace = false;
  // --timeout: how long a module's load, an export call or an unload may run.
  std::chrono::milliseconds call_bound = kDefaultCallBound;
  bool help = false;
  bool version = false;
  std::vector<std::string> scripts;  // in order; "-" is standard input
};

// The usage line, the first line of the help.
extern const std::string_view kUsage;

// The text of --help, with `terminal_input` (what this build does at a
// terminal, from line_editor.h) as its paragraph on typing lines.
std::string HelpText(std::string_view terminal_input);

// Parses the arguments after the program's name. Options take their value
// as "--name=value" or as the next argument; a long option may be given by
// any beginning of its name that no other shares ("--vers"), short options
// one or more to an argument ("-hV"); "--" ends the options, "-" is
// standard input, and any other argument that begins with "-" is an option;
// on Windows "/?" asks for the help, as it does of every Windows program.
// On success returns the options; on failure returns nullopt and stores one
// line saying what is wrong in *error.
std::optional<Options> ParseOptions(const std::vector<std::string_view>& args, std::string* error);

}  // namespace host_sim

#endif  // HOST_SIM_OPTIONS_H_
