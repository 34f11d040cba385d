// HostSession against ReplyProbe, a test plug-in that replies what the test
// asks for, so every kind of reply can be run the way the host runs it.
#include "host_sim/host_session.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host_sim/ansi_text.h"
#include "host_sim/line_reader.h"

namespace {

struct Case {
  std::vector<const char*> lines;
  std::string out;
  // Each error line must begin with its entry.
  std::vector<std::string> err_prefixes;
  bool color = true;
};

const Case kCases[] = {
    // Typed commands; comments and blank lines do nothing.
    {{"# /showme {not run}", "   ", "say hi; /showme {x}", "/var {b} {2};/var {a} {1 }", "/vars"},
     "[sent] say hi\nx\na = \"1 \"\nb = \"2\"\n",
     {}},
    // The export gets args as typed; its reply runs as a command line.
    {{"/calldll {ReplyProbe} {Echo} {say }"}, "[sent] say \n", {}},
    {{"/calldll {ReplyProbe} {Echo} {/showme \\{from the reply\\};say it}"},
     "from the reply\n[sent] say it\n",
     {}},
    {{"/calldll {ReplyProbe} {Echo}"}, "", {}},
    // An escaped ";" in a reply stays in its game command.
    {{R"(/calldll {ReplyProbe} {Echo} {say a sword\\\;quit: Loc()})"},
     "[sent] say a sword;quit: Loc()\n",
     {}},
    // Unbalanced replies run without an error.
    {{"/calldll {ReplyProbe} {Echo} {/showme \\{Info text\n}"}, "Info text\n\n", {}},
    {{"/calldll {ReplyProbe} {Echo} {/showme \\{t\\};/var \\{T\\} \\{x\\}\\}}", "/vars"},
     "t\nT = \"x\"\n",
     {}},
    // The library stays loaded, so its state lives across calls.
    {{"/calldll {ReplyProbe} {Count}", "/calldll {ReplyProbe} {Count}"}, "1\n2\n", {}},
    // A Version reply is printed as a line, not sent to the game.
    {{"/calldll {ReplyProbe} {Version}"},
     "9.9 - Call dll function \x1b[1;36mHelp\x1b[0m for info.\n",
     {}},
    {{"/calldll {ReplyProbe} {Version}", "/showme {@ForeGreen()green}"},
     "9.9 - Call dll function Help for info.\ngreen\n",
     {},
     false},
    // One error line each, and the session goes on.
    {{"/calldll {Nowhere} {Echo}", "/calldll {../ReplyProbe} {Echo}",
      "/calldll {ReplyProbe} {Nope}", "/calldll {ReplyProbe} {malloc} {x}", "/showme {open",
      "/calldll {ReplyProbe}", "/showme {still running}"},
     "still running\n",
     {"t:1: unknown library \"Nowhere\": ", "t:2: unknown library \"../ReplyProbe\": ",
      "t:3: unknown export \"Nope\" in ReplyProbe", "t:4: unknown export \"malloc\" in ReplyProbe",
      "t:5: unbalanced braces", "t:6: /calldll: missing operand {export}"}},
    {{"/calldll {ReplyProbe} {Loop}"},
     "",
     {"t:1: in the reply of ReplyProbe Loop: replies call exports more than 8 deep"}},
    {{"/calldll {ReplyProbe} {Unterminated}"}, "", {"t:1: ReplyProbe Unterminated left a reply"}},
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(HostSessionTest, RunsLinesAndRepliesLikeTheHost) {
  for (const Case& c : kCases) {
    std::ostringstream out;
    std::ostringstream err;
    {
      host_sim::SessionRecorder no_record(nullptr);
      host_sim::HostSession session({PROBE_PLUGIN_DIR, c.color}, no_record, out, err);
      for (std::size_t i = 0; i < c.lines.size(); ++i) {
        session.RunTypedLine(c.lines[i], "t:" + std::to_string(i + 1));
      }
    }
    const std::string context = "first line: " + testing::PrintToString(c.lines[0]);
    EXPECT_EQ(out.str(), c.out) << context;
    const std::vector<std::string> errors = Lines(err.str());
    ASSERT_EQ(errors.size(), c.err_prefixes.size()) << context << "\n" << err.str();
    for (std::size_t i = 0; i < errors.size(); ++i) {
      EXPECT_TRUE(errors[i].starts_with(c.err_prefixes[i])) << context << "\n" << errors[i];
    }
  }
}

// A plug-in folder that cannot be read is said once, not at every call, and
// every call that needs it still counts as an error; lines that need no
// plug-in run as ever.
TEST(HostSessionTest, AnUnreadableFolderIsSaidOnce) {
  std::ostringstream out;
  std::ostringstream err;
  host_sim::SessionRecorder no_record(nullptr);
  host_sim::HostSession session({std::string(PROBE_PLUGIN_DIR) + "/no-such-folder", false},
                                no_record, out, err);
  session.RunTypedLine("/showme {before}", "t:1");
  EXPECT_FALSE(session.had_errors());
  for (int line = 2; line <= 4; ++line) {
    session.RunTypedLine("/calldll {ReplyProbe} {Count}; /showme {after}",
                         "t:" + std::to_string(line));
  }
  EXPECT_TRUE(session.had_errors());
  EXPECT_EQ(out.str(), "before\nafter\nafter\nafter\n");
  const std::vector<std::string> errors = Lines(err.str());
  ASSERT_EQ(errors.size(), 1u) << err.str();
  EXPECT_TRUE(errors[0].starts_with("t:2: cannot read the plug-in folder ")) << errors[0];
}

TEST(LineReaderTest, CtrlZBeforeEnterEndsConsoleInput) {
  EXPECT_TRUE(host_sim::EndsConsoleInput("\x1a"));
  EXPECT_TRUE(host_sim::EndsConsoleInput("\x1a/quit"));
  EXPECT_FALSE(host_sim::EndsConsoleInput(""));
  EXPECT_FALSE(host_sim::EndsConsoleInput("/showme {a\x1a}"));
}

// Game text's control sequences never act on the terminal: only colour
// sequences pass, with colour on; everything else that a terminal obeys is
// written out, in printed text and in diagnostics alike.
TEST(AnsiTextTest, OnlyColourSequencesReachTheTerminal) {
  const struct {
    const char* text;
    const char* colored;
    const char* plain;
  } kCases[] = {
      {"\x1b[1;36mHelp\x1b[0m for info.", "\x1b[1;36mHelp\x1b[0m for info.", "Help for info."},
      {"a\x1b[0;36mb\x1b[mc", "a\x1b[0;36mb\x1b[mc", "abc"},
      {"title \x1b]0;pwned\x07!", "title \\x1b]0;pwned\\x07!", "title \\x1b]0;pwned\\x07!"},
      {"clear \x1b[2J", "clear \\x1b[2J", "clear \\x1b[2J"},
      {"cut \x1b[1;3", "cut \\x1b[1;3", "cut \\x1b[1;3"},
      {"c1 \xc2\x9b"
       "2J and \xc2\x80",
       "c1 \\xc2\\x9b2J and \\xc2\\x80", "c1 \\xc2\\x9b2J and \\xc2\\x80"},
      {"bell\x07 cr\r del\x7f", "bell\\x07 cr\\r del\\x7f", "bell\\x07 cr\\r del\\x7f"},
      {"tab\tline\nend", "tab\tline\nend", "tab\tline\nend"},
      {"no [1m sequence", "no [1m sequence", "no [1m sequence"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(host_sim::ForTerminal(c.text, true), c.colored) << c.text;
    EXPECT_EQ(host_sim::ForTerminal(c.text, false), c.plain) << c.text;
  }
  EXPECT_EQ(host_sim::ShowControlBytes("a\x1b[1mb\nc\xc2\x9b"), "a\\x1b[1mb\\nc\\xc2\\x9b");
}

// Both ends of every range: the C0 controls and DEL, the UTF-8 C1 controls,
// and the bytes 0x80-0x9F outside a UTF-8 sequence, which a POSIX terminal
// may obey and a Windows console prints as characters. Valid UTF-8 whose
// continuation bytes lie in 0x80-0x9F stays whole.
TEST(AnsiTextTest, ShowsEveryControlAndKeepsValidUtf8) {
  const bool lone = host_sim::kLoneC1BytesAreControls;
  const auto lone_shown = [lone](const char* raw, const char* shown) { return lone ? shown : raw; };
  const struct {
    std::string text;
    std::string shown;
  } kCases[] = {
      {std::string(1, '\0'), "\\x00"},
      {"\x1f", "\\x1f"},
      {" ~", " ~"},
      {"\x7f", "\\x7f"},
      {"\xc2\x80", "\\xc2\\x80"},
      {"\xc2\x9f", "\\xc2\\x9f"},
      {"\xc2\xa0 \xc3\xa9", "\xc2\xa0 \xc3\xa9"},
      {"\x80", lone_shown("\x80", "\\x80")},
      {"\x9b"
       "2J",
       lone_shown("\x9b"
                  "2J",
                  "\\x9b"
                  "2J")},
      {"\x9f", lone_shown("\x9f", "\\x9f")},
      {"\xa0 \xff \x7e", "\xa0 \xff \x7e"},
      // Valid sequences with continuation bytes 0x80-0x9F: U+0100, the euro
      // sign, U+10000 and U+10FFFF.
      {"\xc4\x80 \xe2\x82\xac \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf",
       "\xc4\x80 \xe2\x82\xac \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf"},
      // Not valid: overlong, a surrogate, past U+10FFFF, cut short.
      {"\xe0\x80\x80", lone_shown("\xe0\x80\x80", "\xe0\\x80\\x80")},
      {"\xed\xa0\x80", lone_shown("\xed\xa0\x80", "\xed\xa0\\x80")},
      {"\xf4\x90\x80\x80", lone_shown("\xf4\x90\x80\x80", "\xf4\\x90\\x80\\x80")},
      {"\xe2\x82", lone_shown("\xe2\x82", "\xe2\\x82")},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(host_sim::ShowControlBytes(c.text), c.shown) << testing::PrintToString(c.text);
    EXPECT_EQ(host_sim::ForTerminal(c.text, true), c.shown) << testing::PrintToString(c.text);
  }
}

}  // namespace
