// The part of the host's command language that the plug-ins speak, turned
// into commands. Pure text work: no I/O, no state.
//
// A command line holds commands separated by ";" outside brace groups.
// A command is one of
//   /calldll {Lib} {Export} {args}   the third operand may be left out ("")
//   /showme {text}
//   /var {name} {value}
//   /vars                            shows the variables
// and any other text is a line for the game.
//
// Operands are brace groups; braces nest, and an operand is the text between
// its outer braces exactly as written (spaces kept). A backslash makes the
// next byte literal: "\;" "\{" "\}" "\@" "\\" stand for the byte alone. The
// colour functions @AnsiBold() @ForeGreen() @ForeBlue() @AnsiReset() expand
// to their ANSI sequences in operands and game lines; "\@" keeps an at sign
// from starting one. Text after a command's last operand, up to the next ";",
// is ignored.
//
// Typed lines must balance their braces. A plug-in's reply is read as the
// host reads it: a group still open at the end of the reply ends there, and
// a "}" that closes no group is text like any other.
#ifndef HOST_SIM_COMMAND_PARSER_H_
#define HOST_SIM_COMMAND_PARSER_H_

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host_sim {

enum class LineOrigin {
  kTyped,  // a line from a script or the terminal
  kReply,  // the reply an export left for the host to run
};

struct HostCommand {
  enum class Kind { kCallDll, kShowMe, kVar, kListVars, kGame };
  Kind kind;
  // kCallDll: library, export, args. kShowMe: text. kVar: name, value.
  // kListVars: none. kGame: the line, escapes resolved and functions expanded.
  std::vector<std::string> operands;

  bool operator==(const HostCommand&) const = default;
};

// One command that cannot run, with the reason as one line of text.
struct ParseError {
  std::string message;

  bool operator==(const ParseError&) const = default;
};

using ParsedCommand = std::variant<HostCommand, ParseError>;

// Splits `line` into its commands, in order. Empty commands (a blank line,
// ";;") yield nothing. A command that cannot run yields a ParseError in its
// place; the commands around it are still given.
std::vector<ParsedCommand> ParseCommandLine(std::string_view line, LineOrigin origin);

// Resolves backslash escapes and expands the colour functions in `text`. An
// unknown @-name and a backslash at the very end stay as they are.
std::string ResolveText(std::string_view text);

}  // namespace host_sim

#endif  // HOST_SIM_COMMAND_PARSER_H_
