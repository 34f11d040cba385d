#include "host_sim/command_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host_sim::HostCommand;
using host_sim::LineOrigin;
using host_sim::ParseCommandLine;
using host_sim::ParsedCommand;
using host_sim::ParseError;

// "kind[operand|operand]" for a command, "error[message]" for an error.
std::string Describe(const ParsedCommand& parsed) {
  if (const ParseError* error = std::get_if<ParseError>(&parsed)) {
    return "error[" + error->message + "]";
  }
  const HostCommand& command = std::get<HostCommand>(parsed);
  static const char* const kNames[] = {"calldll", "showme", "var", "vars", "game"};
  std::string text = kNames[static_cast<int>(command.kind)];
  text += "[";
  for (std::size_t i = 0; i < command.operands.size(); ++i) {
    if (i > 0) text += "|";
    text += command.operands[i];
  }
  return text + "]";
}

struct Case {
  const char* line;
  LineOrigin origin;
  std::vector<std::string> expected;
};

constexpr LineOrigin kTyped = LineOrigin::kTyped;
constexpr LineOrigin kReply = LineOrigin::kReply;

const Case kCases[] = {
    // Commands and their operands, taken exactly as written.
    {"/calldll {Brevoid} {ItemBrief} {say }", kTyped, {"calldll[Brevoid|ItemBrief|say ]"}},
    {"/calldll {Brevoid} {ItemClear}", kTyped, {"calldll[Brevoid|ItemClear|]"}},
    {"/calldll{Brevoid}{Abbr}{ Level,Lev }", kTyped, {"calldll[Brevoid|Abbr| Level,Lev ]"}},
    {"/var {TunokCurrentTrack} {}", kTyped, {"var[TunokCurrentTrack|]"}},
    {"/vars", kTyped, {"vars[]"}},
    // Separators; empty commands give nothing.
    {"/showme {a}; /showme {b};say c", kTyped, {"showme[a]", "showme[b]", "game[say c]"}},
    {" ;; ; ", kTyped, {}},
    {"", kTyped, {}},
    // Braces: a ";" inside a group separates nothing; groups nest.
    {"/showme {x;y}", kTyped, {"showme[x;y]"}},
    {"/showme {a {b;c} d}", kTyped, {"showme[a {b;c} d]"}},
    {"say {a;b}", kTyped, {"game[say {a;b}]"}},
    // Escapes make the next byte literal, braces and separators included.
    {R"(/showme {\{\}\;\@\\})", kTyped, {R"(showme[{};@\])"}},
    {R"(say a sword\;quit: Loc())", kTyped, {"game[say a sword;quit: Loc()]"}},
    {R"(/showme {a\}b})", kTyped, {"showme[a}b]"}},
    {R"(say a\)", kTyped, {R"(game[say a\])"}},
    // Colour functions expand; an escaped or unknown one stays text.
    {"/showme {@AnsiBold()@ForeGreen()x@ForeBlue()y @AnsiReset()}",
     kTyped,
     {"showme[\x1b[1m\x1b[32mx\x1b[34my \x1b[0m]"}},
    {R"(/showme {\@AnsiBold() @Unknown() @ForeBlue @})",
     kTyped,
     {"showme[@AnsiBold() @Unknown() @ForeBlue @]"}},
    {"say @AnsiBold()hi", kTyped, {"game[say \x1b[1mhi]"}},
    // Everything that is no host command goes to the game, as written.
    {"say hello ", kTyped, {"game[say hello ]"}},
    {"  kill rat", kTyped, {"game[kill rat]"}},
    {"/shout hi", kTyped, {"game[/shout hi]"}},
    {"/showmore {x}", kTyped, {"game[/showmore {x}]"}},
    // Text after the last operand is ignored, up to the next ";".
    {"/showme {a} trailing; say b", kTyped, {"showme[a]", "game[say b]"}},
    {"/calldll {Brevoid} {ItemClear} junk", kTyped, {"calldll[Brevoid|ItemClear|]"}},
    // Replies are read as the host reads them: a group open at the end of
    // the reply ends there, and a "}" that closes nothing is ignored text.
    {"/showme {\n     Author: x\n      Email: x\\@y\n",
     kReply,
     {"showme[\n     Author: x\n      Email: x@y\n]"}},
    {"/showme {@AnsiBold()T: @ForeBlue()a\\}\\;b @AnsiReset()};/var {TunokCurrentTrack} "
     "{a\\}\\;b}}",
     kReply,
     {"showme[\x1b[1mT: \x1b[34ma};b \x1b[0m]", "var[TunokCurrentTrack|a};b]"}},
    {"say a}b", kReply, {"game[say a}b]"}},
    // Typed lines must balance; the commands around a bad one still come.
    {"/showme {a", kTyped, {R"(error[unbalanced braces (a "{" is not closed): /showme {a])"}},
    {"/showme {a}}", kTyped, {R"(error[unbalanced braces (a "}" closes no group): /showme {a}}])"}},
    {"/showme {ok}; say }",
     kTyped,
     {"showme[ok]", R"(error[unbalanced braces (a "}" closes no group): say }])"}},
    // Missing operands.
    {"/calldll {Brevoid}", kTyped, {"error[/calldll: missing operand {export}]"}},
    {"/calldll", kReply, {"error[/calldll: missing operand {library}]"}},
    {"/showme", kTyped, {"error[/showme: missing operand {text}]"}},
    {"/showme hello", kTyped, {"error[/showme: missing operand {text}]"}},
    {"/var {x}; /showme {next}", kTyped, {"error[/var: missing operand {value}]", "showme[next]"}},
};

TEST(CommandParserTest, ParsesTheHostCommandLanguage) {
  for (const Case& c : kCases) {
    std::vector<std::string> described;
    for (const ParsedCommand& parsed : ParseCommandLine(c.line, c.origin)) {
      described.push_back(Describe(parsed));
    }
    EXPECT_EQ(described, c.expected)
        << (c.origin == kTyped ? "typed: " : "reply: ") << testing::PrintToString(c.line);
  }
}

}  // namespace
