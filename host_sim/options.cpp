#include "host_sim/options.h"

#include <cstddef>

namespace host_sim {

const std::string_view kUsage = "usage: plugin-host [OPTIONS] [SCRIPT...]\n";

std::string HelpText(std::string_view terminal_input) {
  std::string help(kUsage);
  help +=
      "Runs host command lines the way Gloamery does, with no game connected: the\n"
      "lines of each SCRIPT in turn (\"-\" is standard input), else standard input.\n"
      "\n"
      "  --plugins DIR   the plug-in folder (default: plugins/ beside plugin-host,\n"
      "                  else plugin-host's own folder)\n"
      "  --color WHEN    ANSI colour: auto (the default: only on a terminal, and\n"
      "                  not when NO_COLOR is set), always or never\n"
      "  --no-color      the same as --color=never\n"
      "  --trace         show each export call and its reply on standard error\n"
      "  --timeout SECS  the longest, in seconds, that a plug-in's load, one\n"
      "                  export call or its unload may run (default 5); a\n"
      "                  longer one ends plugin-host (status 4)\n"
      "  -h, --help      show this help (on Windows also /?)\n"
      "  -V, --version   show the version and that of each plug-in (Brevoid, Tunok)\n"
      "  --              end of options: every later argument is a script\n"
      "A long option may be shortened while no other begins the same (--vers).\n"
      "\n"
      "Lines: /calldll {Lib} {Export} {args}, /showme {text}, /var {name} {value},\n"
      "/vars; a line that is no host command goes to the game, shown as \"[sent] ...\".\n"
      "A line holds at most 64 KiB and makes at most 10000 export calls, replies\n"
      "followed 8 deep. Errors go to standard error as \"script:line: reason\".\n"
      "/quit alone on a line ends the session.\n"
      "\n"
      "The session runs in a process of its own, which plugin-host watches and\n"
      "which alone loads the plug-ins: whatever a plug-in does to that process\n"
      "(a fault, a signal, an exit of its own, a call that never returns), one\n"
      "line on standard error names the script line, the plug-in and the export\n"
      "or load that ended it, and plugin-host ends there.\n"
      "\n";
  help += terminal_input;
  help +=
      "\n"
      "Exit status:\n"
      "  0  every line ran\n"
      "  1  a line gave an error, a script could not be read or the output could\n"
      "     not be written\n"
      "  2  a bad option, or a --plugins folder that cannot be read\n"
      "  3  a plug-in's code ended the session (a fault, an abort, a signal or\n"
      "     an exit of its own) while it was loaded, called or unloaded: the line\n"
      "     on standard error names it\n"
      "  4  a plug-in's load, call or unload ran past --timeout: the line names it\n"
      "Ctrl-C, and a signal sent to plugin-host, end it the way they end any\n"
      "program, after a line that says so.\n";
  return help;
}

namespace {

// "/?" asks for the help the Windows way; elsewhere it is a path.
#ifdef _WIN32
constexpr bool kTakesSlashQuestionMark = true;
#else
constexpr bool kTakesSlashQuestionMark = false;
#endif

std::optional<ColorChoice> ColorNamed(std::string_view name) {
  if (name == "auto") return ColorChoice::kAuto;
  if (name == "always") return ColorChoice::kAlways;
  if (name == "never") return ColorChoice::kNever;
  return std::nullopt;
}

constexpr std::string_view kLongOptions[] = {"--plugins", "--color", "--no-color", "--trace",
                                             "--timeout", "--help",  "--version"};

// The longest --timeout takes, in seconds: an hour.
constexpr int kLongestTimeout = 3600;

// The seconds that `text` gives as a whole number from 1 to kLongestTimeout.
std::optional<int> TimeoutSeconds(std::string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int seconds = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    seconds = seconds * 10 + (c - '0');
  }
  if (seconds < 1 || seconds > kLongestTimeout) return std::nullopt;
  return seconds;
}

// The long option that `name` names: itself, or the one option it is the
// beginning of. Sets *error and returns nullopt when it names none or more
// than one.
std::optional<std::string_view> LongOptionNamed(std::string_view name, std::string_view arg,
                                                std::string* error) {
  // Holds three states: nullopt for no match, a name for one match and an empty view for several.
  // With "--=x" the name is "--", which begins all six options: the first sets found to
  // "--plugins", the second empties it, and it then stays empty because an empty view still counts
  // as a value.
  std::optional<std::string_view> found;
  std::string candidates;
  for (const std::string_view option : kLongOptions) {
    // An exact name wins at once, even if it were also the beginning of a longer option.
    if (option == name) return option;
    if (!option.starts_with(name)) continue;
    candidates += (candidates.empty() ? "" : ", ") + std::string(option);
    found = found ? std::string_view() : option;
  }
  if (!found) {
    *error = "unknown option " + std::string(arg);
  } else if (found->empty()) {
    *error = "option " + std::string(arg) + " is ambiguous: " + candidates;
    // The empty marker must not reach the caller, which tests only for nullopt.
    found.reset();
  }
  return found;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string_view>& args, std::string* error) {
  Options options;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (kTakesSlashQuestionMark && !options_ended && arg == "/?") {
      options.help = true;
      continue;
    }
    if (options_ended || arg == "-" || !arg.starts_with("-")) {
      options.scripts.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (!arg.starts_with("--")) {
      // Short options, one or more in one argument ("-hV").
      for (const char letter : arg.substr(1)) {
        if (letter == 'h') {
          options.help = true;
        } else if (letter == 'V') {
          options.version = true;
        } else {
          *error = "unknown option -" + std::string(1, letter);
          return std::nullopt;
        }
      }
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::optional<std::string_view> name = LongOptionNamed(arg.substr(0, equals), arg, error);
    if (!name) return std::nullopt;
    std::optional<std::string_view> value;
    if (equals != std::string_view::npos) value = arg.substr(equals + 1);

    if (*name == "--plugins" || *name == "--color" || *name == "--timeout") {
      if (!value && i + 1 < args.size()) value = args[++i];
      if (!value || value->empty()) {
        *error = std::string(*name) + " needs a value";
        return std::nullopt;
      }
      if (*name == "--plugins") {
        options.plugins_dir = std::string(*value);
      } else if (*name == "--timeout") {
        const std::optional<int> seconds = TimeoutSeconds(*value);
        if (!seconds) {
          *error = "--timeout takes a whole number of seconds from 1 to " +
                   std::to_string(kLongestTimeout) + ", not \"" + std::string(*value) + "\"";
          return std::nullopt;
        }
        options.call_bound = std::chrono::seconds(*seconds);
      } else if (!(options.color = ColorNamed(*value))) {
        *error = "--color takes auto, always or never, not \"" + std::string(*value) + "\"";
        return std::nullopt;
      }
      continue;
    }
    if (value) {
      *error = std::string(*name) + " takes no value";
      return std::nullopt;
    }
    if (*name == "--trace") options.trace = true;
    if (*name == "--help") options.help = true;
    if (*name == "--version") options.version = true;
    if (*name == "--no-color") options.color = ColorChoice::kNever;
  }
  return options;
}

}  // namespace host_sim
