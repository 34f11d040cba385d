#include "host_sim/command_parser.h"

#include <cstddef>

#include "host_sim/host_syntax.h"

namespace host_sim {
namespace {

struct ColorFunction {
  std::string_view call;
  std::string_view sequence;
};

constexpr ColorFunction kColorFunctions[] = {
    {"@AnsiBold()", "\x1b[1m"},
    {"@ForeGreen()", "\x1b[32m"},
    {"@ForeBlue()", "\x1b[34m"},
    {"@AnsiReset()", "\x1b[0m"},
};

struct CommandSyntax {
  std::string_view word;
  HostCommand::Kind kind;
  std::vector<std::string_view> operand_names;
  std::size_t required;  // the operands after these may be left out
};

// Built on the first call and never changed after, so the pointers FindCommand returns into it
// stay valid.
const std::vector<CommandSyntax>& Commands() {
  static const std::vector<CommandSyntax> commands = {
      {"/calldll", HostCommand::Kind::kCallDll, {"library", "export", "args"}, 2},
      {"/showme", HostCommand::Kind::kShowMe, {"text"}, 1},
      {"/var", HostCommand::Kind::kVar, {"name", "value"}, 2},
      {"/vars", HostCommand::Kind::kListVars, {}, 0},
  };
  return commands;
}

std::size_t SkipSpace(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsWhiteSpace(text[pos])) ++pos;
  return pos;
}

// One command's text between separators, with what the brace scan found.
struct Segment {
  std::string_view text;
  bool unclosed_group = false;  // a "{" still open at the end
  bool stray_close = false;     // a "}" that closes no group
};

std::vector<Segment> SplitAtSeparators(std::string_view line) {
  std::vector<Segment> segments;
  Segment current;
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == kEscape) {
      ++i;
    } else if (c == kGroupOpen) {
      ++depth;
    } else if (c == kGroupClose) {
      if (depth > 0) {
        --depth;
      } else {
        current.stray_close = true;
      }
    } else if (c == kSeparator && depth == 0) {
      current.text = line.substr(start, i - start);
      segments.push_back(current);
      current = Segment();
      start = i + 1;
    }
  }
  current.text = line.substr(start);
  current.unclosed_group = depth > 0;
  segments.push_back(current);
  return segments;
}

// Returns the index of the "}" that closes the group opened at `open`, or
// npos when the text ends first.
std::size_t ClosingBrace(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == kEscape) {
      ++i;
    } else if (c == kGroupOpen) {
      ++depth;
    } else if (c == kGroupClose && --depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

const CommandSyntax* FindCommand(std::string_view word) {
  for (const CommandSyntax& syntax : Commands()) {
    if (syntax.word == word) return &syntax;
  }
  return nullptr;
}

ParsedCommand ParseHostCommand(const CommandSyntax& syntax, std::string_view text,
                               std::size_t pos) {
  HostCommand command{syntax.kind, {}};
  bool operands_ended = false;
  for (std::size_t i = 0; i < syntax.operand_names.size(); ++i) {
    pos = SkipSpace(text, pos);
    if (operands_ended || pos >= text.size() || text[pos] != kGroupOpen) {
      if (i < syntax.required) {
        return ParseError{std::string(syntax.word) + ": missing operand {" +
                          std::string(syntax.operand_names[i]) + "}"};
      }
      operands_ended = true;
      command.operands.emplace_back();
      continue;
    }
    const std::size_t close = ClosingBrace(text, pos);
    const std::size_t end = close == std::string_view::npos ? text.size() : close;
    command.operands.push_back(ResolveText(text.substr(pos + 1, end - pos - 1)));
    pos = end + 1;
  }
  return command;
}

ParsedCommand ParseSegment(const Segment& segment, std::size_t start, LineOrigin origin) {
  const std::string_view text = segment.text.substr(start);
  if (origin == LineOrigin::kTyped && (segment.unclosed_group || segment.stray_close)) {
    const char* what = segment.unclosed_group ? "a \"{\" is not closed" : "a \"}\" closes no group";
    return ParseError{"unbalanced braces (" + std::string(what) + "): " + std::string(text)};
  }
  std::size_t word_end = 0;
  if (!text.empty() && text[0] == kCommandStart) {
    while (word_end < text.size() && !IsWhiteSpace(text[word_end]) &&
           text[word_end] != kGroupOpen) {
      ++word_end;
    }
  }
  if (const CommandSyntax* syntax = FindCommand(text.substr(0, word_end))) {
    return ParseHostCommand(*syntax, text, word_end);
  }
  return HostCommand{HostCommand::Kind::kGame, {ResolveText(text)}};
}

}  // namespace

std::vector<ParsedCommand> ParseCommandLine(std::string_view line, LineOrigin origin) {
  std::vector<ParsedCommand> commands;
  for (const Segment& segment : SplitAtSeparators(line)) {
    const std::size_t start = SkipSpace(segment.text, 0);
    if (start == segment.text.size()) continue;
    commands.push_back(ParseSegment(segment, start, origin));
  }
  return commands;
}

std::string ResolveText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == kEscape && i + 1 < text.size()) {
      out.push_back(text[++i]);
      continue;
    }
    if (c == kFunctionStart) {
      const ColorFunction* found = nullptr;
      for (const ColorFunction& function : kColorFunctions) {
        if (text.substr(i).starts_with(function.call)) found = &function;
      }
      if (found != nullptr) {
        out.append(found->sequence);
        i += found->call.size() - 1;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace host_sim
