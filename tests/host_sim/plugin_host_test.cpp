// plugin-host as its users run it: the built program with arguments, bytes
// on standard input, script files and NO_COLOR, against ReplyProbe (a test
// plug-in whose replies the lines choose) and the real plug-ins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_sim/dynamic_library.h"
#include "host_sim/options.h"
#include "tests/host_sim/program_run.h"

namespace {

using test_support::Output;
using test_support::ProgramInput;
using test_support::ProgramRun;

const std::filesystem::path kHost = PLUGIN_HOST_PATH;
const std::string kSuffix = host_sim::DynamicLibrary::ModuleSuffix();
const bool kOnWindows = kSuffix == ".dll";

// Each test's own working folder, emptied first.
std::filesystem::path Scratch() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder = std::filesystem::path(SCRATCH_DIR) /
                                       (std::string(test->test_suite_name()) + "." + test->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// `text` with "@PROBE@" replaced by ReplyProbe's folder and "@SO@" by the
// module suffix.
std::string Expand(std::string text) {
  const std::pair<std::string, std::string> kPlaceholders[] = {{"@PROBE@", PROBE_PLUGIN_DIR},
                                                               {"@SO@", kSuffix}};
  for (const auto& [placeholder, value] : kPlaceholders) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
      text.replace(at, placeholder.size(), value);
    }
  }
  return text;
}

struct Case {
  std::vector<std::string> args;
  std::string input;  // standard input
  std::string out;
  std::string err;
  int status;
  std::optional<std::string> no_color = std::nullopt;
  std::vector<std::pair<std::string, std::string>> files = {};  // scripts: name, bytes
  Output output = Output::kCaught;
};

// Runs each case in `folder` and compares output, errors and status.
void RunCases(const std::vector<Case>& cases, const std::filesystem::path& folder) {
  for (const Case& c : cases) {
    if (c.output == Output::kDeviceFull && kOnWindows) continue;
    for (const auto& [name, bytes] : c.files) test_support::WriteFile(folder / name, bytes);
    ProgramInput input{{}, c.input, std::nullopt, c.output, c.no_color};
    for (const std::string& arg : c.args) input.args.push_back(Expand(arg));
    const ProgramRun run = test_support::RunProgram(kHost, input, folder);
    const std::string context = "args: " + testing::PrintToString(input.args) +
                                "\ninput: " + testing::PrintToString(c.input);
    EXPECT_EQ(run.out, Expand(c.out)) << context;
    EXPECT_EQ(run.err, Expand(c.err)) << context;
    EXPECT_EQ(run.status, c.status) << context;
  }
}

const std::string kProbe = "--plugins=@PROBE@";
const std::string kBadOptionTail =
    "usage: plugin-host [OPTIONS] [SCRIPT...]\nplugin-host --help tells more.\n";

TEST(PluginHostTest, TakesTheUsualOptions) {
  const std::string version = "plugin-host " PROJECT_VERSION
                              "\nplug-ins in @PROBE@:\n"
                              "  Brevoid@SO@: not found\n"
                              "  Tunok@SO@: not found\n";
  const std::string count = "/calldll {ReplyProbe} {Count}\n/calldll {ReplyProbe} {Count}\n";
  RunCases(
      {
          {{"-V", kProbe}, "", version, "", 0},
          {{"--version", "--plugins", "@PROBE@"}, "", version, "", 0},
          // Short options together, long ones by the start of their names.
          {{"--vers", "--plug", "@PROBE@"}, "", version, "", 0},
          {{"-VV", "--p=@PROBE@"}, "", version, "", 0},
          {{"-Vx"}, "", "", "plugin-host: unknown option -x\n" + kBadOptionTail, 2},
          {{"--tr=yes"}, "", "", "plugin-host: --trace takes no value\n" + kBadOptionTail, 2},
          // --opt=value and --opt value; "-" is standard input, in its turn.
          {{kProbe, "a.txt", "-", "a.txt"},
           count,
           "1\n2\n3\n4\n5\n6\n",
           "",
           0,
           {},
           {{"a.txt", count}}},
          {{"--plugins", "@PROBE@", "--", "-V"},
           "",
           "",
           "plugin-host: cannot read -V: No such file or directory\n",
           1},
          // No script runs when one cannot be read.
          {{kProbe, "a.txt", "missing.txt"},
           "",
           "",
           "plugin-host: cannot read missing.txt: No such file or directory\n",
           1,
           {},
           {{"a.txt", count}}},
          {{"-x"}, "", "", "plugin-host: unknown option -x\n" + kBadOptionTail, 2},
          {{"--colour=always"},
           "",
           "",
           "plugin-host: unknown option --colour=always\n" + kBadOptionTail,
           2},
          {{"--color=sometimes"},
           "",
           "",
           "plugin-host: --color takes auto, always or never, not \"sometimes\"\n" + kBadOptionTail,
           2},
          {{"--plugins"}, "", "", "plugin-host: --plugins needs a value\n" + kBadOptionTail, 2},
          {{"--trace=yes"}, "", "", "plugin-host: --trace takes no value\n" + kBadOptionTail, 2},
      },
      Scratch());
}

// The help says what this build does with lines typed at a terminal: the
// line-editing keys only where it has line editing, and how to end input on
// this system.
TEST(PluginHostTest, HelpSaysWhatThisBuildDoes) {
#if defined(PLUGIN_HOST_EDITS_LINES)
  constexpr bool kEditsLines = true;
#else
  constexpr bool kEditsLines = false;
#endif
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-h"}, {"--help", "no-such-script"}, {"-hV"}, {"--he"}}) {
    const ProgramRun run = test_support::RunProgram(kHost, {args}, Scratch());
    const std::string context = testing::PrintToString(args);
    EXPECT_EQ(run.status, 0) << context;
    EXPECT_EQ(run.err, "") << context;
    EXPECT_TRUE(run.out.starts_with(host_sim::kUsage)) << context << run.out;
    EXPECT_EQ(run.out.find("Ctrl-R") != std::string::npos, kEditsLines) << run.out;
    EXPECT_EQ(run.out.find("Ctrl-Z, then Enter") != std::string::npos, kOnWindows) << run.out;
    EXPECT_EQ(run.out.find("Ctrl-D") != std::string::npos, !kOnWindows) << run.out;
    EXPECT_TRUE(run.out.ends_with("2 for a bad option.\n")) << run.out;
  }
}

TEST(PluginHostTest, ColoursOnlyWhenAskedOrOnATerminal) {
  const std::string line = "/showme {@ForeGreen()green@AnsiReset()}\n";
  const std::string green = "\x1b[32mgreen\x1b[0m\n";
  const std::string plain = "green\n";
  RunCases(
      {
          // Standard output here is a file: auto means no colour.
          {{}, line, plain, "", 0},
          {{"--color=auto"}, line, plain, "", 0},
          {{"--color=always"}, line, green, "", 0},
          {{"--color", "always"}, line, green, "", 0},
          {{"--color=always"}, line, green, "", 0, "1"},
          {{"--color=always", "--no-color"}, line, plain, "", 0},
          {{"--no-color", "--color=always"}, line, green, "", 0},
          {{"--color=never"}, line, plain, "", 0},
      },
      Scratch());
}

TEST(PluginHostTest, FailsWhenALineFailsOrTheOutputIsLost) {
  const std::string good = "/showme {a}\n";
  const std::string lost = "plugin-host: cannot write the output";
  RunCases(
      {
          {{kProbe}, good + "/calldll {ReplyProbe} {Count}\n", "a\n1\n", "", 0},
          {{kProbe}, "/showme\n" + good, "a\n", "stdin:1: /showme: missing operand {text}\n", 1},
          {{kProbe},
           "/calldll {ReplyProbe} {Echo} {/showme}\n" + good,
           "a\n",
           "stdin:1: in the reply of ReplyProbe Echo: /showme: missing operand {text}; "
           "the reply was \"/showme\"\n",
           1},
      },
      Scratch());
  // Output that cannot be written: the status and the message, whatever the
  // system's reason.
  for (const Output output : {Output::kClosed, Output::kReadOnly, Output::kDeviceFull}) {
    if (output == Output::kDeviceFull && kOnWindows) continue;
    const ProgramRun run =
        test_support::RunProgram(kHost, {{}, good, std::nullopt, output}, Scratch());
    EXPECT_EQ(run.status, 1) << static_cast<int>(output);
    EXPECT_EQ(run.err.substr(0, lost.size()), lost) << static_cast<int>(output) << run.err;
  }
}

TEST(PluginHostTest, ReadsLineByLineInBoundedMemory) {
  constexpr char kNulLine[] = "/calldll {ReplyProbe} {Version\0x}\n/showme {next}\n";
  const std::string longest = "/showme {" + std::string(65536 - 10, 'x') + "}";
  const std::string too_long = "/showme {" + std::string(65536 - 9, 'x') + "}";
  const std::string too_long_error = ": the line is longer than 64 KiB (65536 bytes); the rest of ";
  RunCases(
      {
          // A byte order mark is skipped; CR LF, LF and a lone CR end lines.
          {{}, "\xEF\xBB\xBF/showme {a}\n", "a\n", "", 0},
          {{}, "/showme {a}\r\n/showme {b}\r/showme {c}\n/showme {d}", "a\nb\nc\nd\n", "", 0},
          {{}, "\r\r\n\n/showme\r\n", "", "stdin:4: /showme: missing operand {text}\n", 1},
          {{"a.txt"}, "", "a\n", "", 0, {}, {{"a.txt", "\xEF\xBB\xBF/showme {a}\r"}}},
          // A NUL byte refuses its line.
          {{kProbe},
           std::string(kNulLine, sizeof kNulLine - 1),
           "next\n",
           "stdin:1: the line holds a NUL byte; not run\n",
           1},
          // 64 KiB is the most a line holds; a longer one stops its script.
          {{}, longest + "\n", std::string(65536 - 10, 'x') + "\n", "", 0},
          {{"a.txt", "b.txt"},
           "",
           "1\n2\n",
           "a.txt:2" + too_long_error + "a.txt is not run\n",
           1,
           {},
           {{"a.txt", "/showme {1}\n" + too_long + "\n/showme {not run}\n"},
            {"b.txt", "/showme {2}\n"}}},
          {{}, too_long, "", "stdin:1" + too_long_error + "stdin is not run\n", 1},
          // /quit alone on a line ends the session.
          {{"a.txt", "b.txt"},
           "",
           "1\n",
           "",
           0,
           {},
           {{"a.txt", "/showme {1}\n  /quit \n/showme {not run}\n"}, {"b.txt", "/showme {2}\n"}}},
      },
      Scratch());
  if (!kOnWindows) {
    const ProgramRun endless = test_support::RunProgram(kHost, {{}, "", "/dev/zero"}, Scratch());
    EXPECT_EQ(endless.status, 1);
    EXPECT_EQ(endless.err, "stdin:1" + too_long_error + "stdin is not run\n");
  }
}

TEST(PluginHostTest, SaysWhatWentWrongAndWhere) {
  RunCases(
      {
          // The reply that held the bad command, control bytes shown.
          {{kProbe},
           "/calldll {ReplyProbe} {Echo} {/showme \x1b[1m\t}\n",
           "",
           "stdin:1: in the reply of ReplyProbe Echo: /showme: missing operand {text}; "
           "the reply was \"/showme \\x1b[1m\\t\"\n",
           1},
          {{kProbe},
           "/calldll {ReplyProbe} {Echo} {/calldll \\{ReplyProbe\\} \\{Nope\\}}\n",
           "",
           "stdin:1: in the reply of ReplyProbe Echo: unknown export \"Nope\" in ReplyProbe; "
           "the reply was \"/calldll {ReplyProbe} {Nope}\"\n",
           1},
          // Library names in any case, one library; hints for near misses.
          {{kProbe},
           "/calldll {replyprobe} {Count}\n/calldll {REPLYPROBE} {Count}\n",
           "1\n2\n",
           "",
           0},
          {{kProbe},
           "/calldll {ReplyProb} {Count}\n/calldll {ReplyProbe} {count}\n"
           "/calldll {ReplyProbe} {Vresion}\n/calldll {ReplyProbe} {Frobnicate}\n",
           "",
           "stdin:1: unknown library \"ReplyProb\": no ReplyProb@SO@ in @PROBE@; did you mean "
           "ReplyProbe?\n"
           "stdin:2: unknown export \"count\" in ReplyProbe; did you mean Count?\n"
           "stdin:3: unknown export \"Vresion\" in ReplyProbe; did you mean Version?\n"
           "stdin:4: unknown export \"Frobnicate\" in ReplyProbe\n",
           1},
          // Runaway replies: one error, and the next line runs.
          {{kProbe},
           "/calldll {ReplyProbe} {Fan} {4}; /showme {not run}\n/showme {next}\n",
           "next\n",
           "stdin:1: the line made 10000 export calls, the most one line may; the rest of it is "
           "not run\n",
           1},
          {{kProbe},
           "/calldll {ReplyProbe} {Loop}\n",
           "",
           "stdin:1: in the reply of ReplyProbe Loop: replies call exports more than 8 deep; "
           "ReplyProbe Loop not called, the rest of the line not run; the reply was "
           "\"/calldll {ReplyProbe} {Loop}\"\n",
           1},
      },
      Scratch());
}

TEST(PluginHostTest, TracesEachExportCall) {
  RunCases(
      {
          {{kProbe, "--trace"},
           "/calldll {ReplyProbe} {Echo} {/calldll \\{ReplyProbe\\} \\{Count\\}}\n"
           "/calldll {ReplyProbe} {Echo} {say a\x1b[1m\tb}; /calldll {ReplyProbe} {Echo}\n",
           "1\n[sent] say a\tb\n",
           "stdin:1: trace: ReplyProbe Echo \"/calldll {ReplyProbe} {Count}\" -> \"/calldll "
           "{ReplyProbe} {Count}\"\n"
           "stdin:1: trace:   ReplyProbe Count \"\" -> \"/showme {1}\"\n"
           "stdin:2: trace: ReplyProbe Echo \"say a\\x1b[1m\\tb\" -> \"say a\\x1b[1m\\tb\"\n"
           "stdin:2: trace: ReplyProbe Echo \"\" -> (no reply)\n",
           0},
      },
      Scratch());
}

TEST(PluginHostTest, ShowsWhyAModuleDoesNotLoad) {
  const std::filesystem::path folder = Scratch();
  std::filesystem::create_directories(folder / "plugins");
  test_support::WriteFile(folder / "plugins" / ("Broken" + kSuffix), std::string(4096, 'x'));
  const ProgramRun run = test_support::RunProgram(
      kHost, {{"--plugins", "plugins"}, "/calldll {Broken} {Version}\n"}, folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.find("stdin:1: unknown library \"Broken\": "), 0u) << run.err;
  if (kOnWindows) {
    // The number, then the system's text for it.
    const std::string number = "(Windows error 193: ";
    const std::size_t at = run.err.find(number);
    ASSERT_NE(at, std::string::npos) << run.err;
    EXPECT_NE(run.err[at + number.size()], ')') << run.err;
  } else {
    EXPECT_NE(run.err.find("invalid ELF header"), std::string::npos) << run.err;
  }
}

// A module's export of data is never called: a call, and -V for a module
// called like a plug-in, refuse it with one line. -V loads no module but the
// plug-ins it knows, whatever else the folder holds.
TEST(PluginHostTest, CallsNoExportThatIsDataAndVLoadsOnlyItsPlugins) {
  const std::filesystem::path folder = Scratch();
  const std::filesystem::path plugins = folder / "plugins";
  std::filesystem::create_directories(plugins);
  const std::filesystem::path data_export =
      std::filesystem::path(PROBE_PLUGIN_DIR) / ("DataExport" + kSuffix);
  std::filesystem::copy_file(data_export, plugins / ("DataExport" + kSuffix));
  std::filesystem::copy_file(data_export, plugins / ("Tunok" + kSuffix));
  test_support::WriteFile(plugins / ("Broken" + kSuffix), std::string(4096, 'x'));

  const ProgramRun call = test_support::RunProgram(
      kHost, {{"--plugins", "plugins"}, "/calldll {DataExport} {Version}\n/showme {after}\n"},
      folder);
  EXPECT_EQ(call.status, 1);
  EXPECT_EQ(call.out, "after\n");
  EXPECT_EQ(call.err,
            "stdin:1: the export \"Version\" of DataExport is data, not a function; not called\n");

  const ProgramRun version =
      test_support::RunProgram(kHost, {{"-V", "--plugins", "plugins"}}, folder);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "plugin-host " PROJECT_VERSION "\nplug-ins in plugins:\n  Brevoid" +
                             kSuffix + ": not found\n  Tunok" + kSuffix +
                             ": its Version export is data, not a function\n");
  EXPECT_EQ(version.err, "");
}

// Without --plugins: "plugins" beside the program, else its own folder,
// wherever the program is.
TEST(PluginHostTest, FindsThePluginsBesideItself) {
  const ProgramRun built = test_support::RunProgram(kHost, {{"-V"}}, Scratch());
  EXPECT_NE(built.out.find("  Brevoid" + kSuffix + ": 3.3 - Call dll function Help for info.\n"),
            std::string::npos)
      << built.out;
  EXPECT_NE(built.out.find("  Tunok" + kSuffix + ": 1.0 - Call dll function Help for info.\n"),
            std::string::npos)
      << built.out;

  const std::filesystem::path folder = Scratch();
  const std::filesystem::path probe =
      std::filesystem::path(PROBE_PLUGIN_DIR) / ("ReplyProbe" + kSuffix);
  const std::filesystem::path alone = folder / "alone";
  const std::filesystem::path both = folder / "both";
  for (const std::filesystem::path& place : {alone, both / "plugins"}) {
    std::filesystem::create_directories(place);
  }
  for (const std::filesystem::path& place : {alone, both}) {
    std::filesystem::copy_file(kHost, place / kHost.filename());
    std::filesystem::copy_file(probe, place / probe.filename());
  }
  const ProgramRun own_folder = test_support::RunProgram(
      alone / kHost.filename(), {{}, "/calldll {ReplyProbe} {Count}\n"}, folder);
  EXPECT_EQ(own_folder.out, "1\n");
  EXPECT_EQ(own_folder.err, "");
  const ProgramRun empty_plugins =
      test_support::RunProgram(both / kHost.filename(), {{"-V"}}, folder);
  EXPECT_NE(empty_plugins.out.find("plugins:\n  Brevoid" + kSuffix + ": not found\n"),
            std::string::npos)
      << empty_plugins.out;
}

}  // namespace
