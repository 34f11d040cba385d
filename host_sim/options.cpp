#include "host_sim/options.h"

#include <cstddef>

namespace host_sim {

const std::string_view kHelp =
    "usage: plugin-host [OPTIONS] [SCRIPT...]\n"
    "Runs host command lines the way Gloamery does, with no game connected: the\n"
    "lines of each SCRIPT in turn (\"-\" is standard input), else standard input.\n"
    "\n"
    "  --plugins DIR   the plug-in folder (default: plugins/ beside plugin-host,\n"
    "                  else plugin-host's own folder)\n"
    "  --color WHEN    ANSI colour: auto (the default: only on a terminal, and\n"
    "                  not when NO_COLOR is set), always or never\n"
    "  --no-color      the same as --color=never\n"
    "  --trace         show each export call and its reply on standard error\n"
    "  -h, --help      show this help\n"
    "  -V, --version   show the version and each plug-in found with its Version\n"
    "  --              end of options: every later argument is a script\n"
    "\n"
    "Lines: /calldll {Lib} {Export} {args}, /showme {text}, /var {name} {value},\n"
    "/vars; a line that is no host command goes to the game, shown as \"[sent] ...\".\n"
    "A line holds at most 64 KiB and makes at most 10000 export calls, replies\n"
    "followed 8 deep. Errors go to standard error as \"script:line: reason\".\n"
    "/quit alone on a line ends the session.\n"
    "\n"
    "At a terminal, with line editing (libedit): Left, Right, Home, End,\n"
    "Backspace and Delete edit the line, Up and Down recall earlier lines, Ctrl-R\n"
    "searches them. Ctrl-D on an empty line (on Windows Ctrl-Z, Enter) ends the\n"
    "session.\n"
    "\n"
    "Exit status: 0 when every line ran; 1 when a line gave an error, a script\n"
    "could not be read or the output could not be written; 2 for a bad option.\n";

namespace {

std::optional<ColorChoice> ColorNamed(std::string_view name) {
  if (name == "auto") return ColorChoice::kAuto;
  if (name == "always") return ColorChoice::kAlways;
  if (name == "never") return ColorChoice::kNever;
  return std::nullopt;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string_view>& args, std::string* error) {
  Options options;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (options_ended || arg == "-" || !arg.starts_with("-")) {
      options.scripts.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "-V") {
      options.version = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    std::optional<std::string_view> value;
    if (equals != std::string_view::npos) value = arg.substr(equals + 1);

    if (name == "--plugins" || name == "--color") {
      if (!value && i + 1 < args.size()) value = args[++i];
      if (!value || value->empty()) {
        *error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      if (name == "--plugins") {
        options.plugins_dir = std::string(*value);
      } else if (!(options.color = ColorNamed(*value))) {
        *error = "--color takes auto, always or never, not \"" + std::string(*value) + "\"";
        return std::nullopt;
      }
      continue;
    }
    bool* flag = nullptr;
    if (name == "--trace") flag = &options.trace;
    if (name == "--help") flag = &options.help;
    if (name == "--version") flag = &options.version;
    if (flag == nullptr && name != "--no-color") {
      *error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
    if (value) {
      *error = std::string(name) + " takes no value";
      return std::nullopt;
    }
    if (flag != nullptr) {
      *flag = true;
    } else {
      options.color = ColorChoice::kNever;
    }
  }
  return options;
}

}  // namespace host_sim
