// plugin-host as its users run it: the built program with arguments, bytes
// on standard input, script files and NO_COLOR, against ReplyProbe (a test
// plug-in whose replies the lines choose) and the real plug-ins.
#include <gtest/gtest.h>

#include <chrono>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "host_sim/dynamic_library.h"
#include "host_sim/options.h"
#include "tests/host_sim/program_run.h"

#include "build_version.h"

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
  const std::string version = "plugin-host " PLUGINS_BUILD_VERSION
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
          // An empty value is no value, given with "=" or apart.
          {{"--plugins="}, "", "", "plugin-host: --plugins needs a value\n" + kBadOptionTail, 2},
          {{"--plugins", ""}, "", "", "plugin-host: --plugins needs a value\n" + kBadOptionTail, 2},
          {{"--color="}, "", "", "plugin-host: --color needs a value\n" + kBadOptionTail, 2},
          {{"--color", ""}, "", "", "plugin-host: --color needs a value\n" + kBadOptionTail, 2},
          {{"--trace="}, "", "", "plugin-host: --trace takes no value\n" + kBadOptionTail, 2},
          {{"--timeout="}, "", "", "plugin-host: --timeout needs a value\n" + kBadOptionTail, 2},
          {{"--timeout", "0"},
           "",
           "",
           "plugin-host: --timeout takes a whole number of seconds from 1 to 3600, not \"0\"\n" +
               kBadOptionTail,
           2},
          {{"--timeout=1.5"},
           "",
           "",
           "plugin-host: --timeout takes a whole number of seconds from 1 to 3600, not \"1.5\"\n" +
               kBadOptionTail,
           2},
          {{"--timeout=3600", kProbe}, count, "1\n2\n", "", 0},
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
    EXPECT_TRUE(
        run.out.ends_with("\nExit status:\n"
                          "  0  every line ran\n"
                          "  1  a line gave an error, a script could not be read or the "
                          "output could\n"
                          "     not be written\n"
                          "  2  a bad option, or a --plugins folder that cannot be read\n"
                          "  3  a plug-in's code ended the session (a fault, an abort, a "
                          "signal or\n"
                          "     an exit of its own) while it was loaded, called or unloaded: "
                          "the line\n"
                          "     on standard error names it\n"
                          "  4  a plug-in's load, call or unload ran past --timeout: the line "
                          "names it\n"
                          "Ctrl-C, and a signal sent to plugin-host, end it the way they end "
                          "any\n"
                          "program, after a line that says so.\n"))
        << run.out;
  }
}

// A release names project()'s number alone; any other build says it is none
// and names its commit, 12 hex digits, with ".dirty" where the tree differed
// from it, or that it has no git to ask.
TEST(PluginHostTest, TheVersionNamesTheBuild) {
  const std::string version = PLUGINS_BUILD_VERSION;
  const std::regex form(PROJECT_VERSION "|" PROJECT_VERSION
                                        "-dev\\+(g[0-9a-f]{12}(\\.dirty)?|unknown)");
  EXPECT_TRUE(std::regex_match(version, form)) << version;
  EXPECT_EQ(version == PROJECT_VERSION, PLUGINS_RELEASE_BUILD) << version;
  const ProgramRun run = test_support::RunProgram(kHost, {{"-V"}}, Scratch());
  EXPECT_TRUE(run.out.starts_with("plugin-host " + version + "\n")) << run.out;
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
           "1\n[sent] say a\\x1b[1m\tb\n",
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
  EXPECT_EQ(version.out, "plugin-host " PLUGINS_BUILD_VERSION "\nplug-ins in plugins:\n  Brevoid" +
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

// A plug-in folder named on the command line that cannot be read is a usage
// error, said once before anything runs: for -V and for a script alike.
TEST(PluginHostTest, AFolderThatCannotBeReadStopsBeforeAnythingRuns) {
  const std::filesystem::path folder = Scratch();
  const std::string reason = "plugin-host: cannot read the plug-in folder missing: ";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--plugins", "missing", "-V"}, {"--plugins=missing", "s.txt"}}) {
    test_support::WriteFile(folder / "s.txt", "/showme {not run}\n/calldll {Brevoid} {Version}\n");
    const ProgramRun run = test_support::RunProgram(kHost, {args}, folder);
    const std::string context = testing::PrintToString(args);
    EXPECT_EQ(run.status, 2) << context;
    EXPECT_EQ(run.out, "") << context;
    EXPECT_TRUE(run.err.starts_with(reason)) << context << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << context << run.err;
  }
}

// "/?" is the Windows way to ask for help; elsewhere it is a path.
TEST(PluginHostTest, SlashQuestionMarkIsHelpOnWindows) {
  const ProgramRun run = test_support::RunProgram(kHost, {{"/?"}}, Scratch());
  if (kOnWindows) {
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with(host_sim::kUsage)) << run.out;
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("plugin-host: cannot read /?")) << run.err;
  }
}

// A plug-in call that faults, aborts, raises a signal or does not return
// ends plugin-host at once, with one line that names the library, the
// export and what happened, and a status of its own: what was printed
// before it stays, and nothing after it runs.
TEST(PluginHostTest, ACallThatCrashesOrHangsEndsPluginHostSayingSo) {
  const struct {
    const char* export_name;
    int status;
    const char* what;
  } kCases[] = {
      {"Fault", 3, " crashed: a memory access fault ("},
      {"Abort", 3, " crashed: it aborted (SIGABRT)"},
      {"Raise", 3, " crashed: the signal SIGTERM"},
      {"Hang", 4, " did not return within 1 s"},
  };
  for (const auto& c : kCases) {
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun run =
        test_support::RunProgram(kHost,
                                 {{Expand(kProbe), "--timeout", "1"},
                                  std::string("/showme {before}\n/calldll {Misbehaving} {") +
                                      c.export_name + "}\n/showme {after}\n"},
                                 Scratch());
    const auto took = std::chrono::steady_clock::now() - start;
    const std::string line = std::string("stdin:2: Misbehaving ") + c.export_name + c.what;
    EXPECT_EQ(run.status, c.status) << c.export_name << run.err;
    EXPECT_EQ(run.out, "before\n") << c.export_name;
    EXPECT_TRUE(run.err.starts_with(line)) << c.export_name << run.err;
    EXPECT_TRUE(
        run.err.ends_with("; plugin-host stops here, since " +
                          std::string(c.status == 3 ? "the process cannot be trusted after it"
                                                    : "the call holds the process") +
                          "\n"))
        << c.export_name << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.export_name << run.err;
    EXPECT_LT(took, std::chrono::seconds(20)) << c.export_name;
  }
}

// A module's steps are bounded one at a time: two calls that each take 0.6
// of the bound both return.
TEST(PluginHostTest, TheBoundIsEachCallsOwn) {
  const ProgramRun run = test_support::RunProgram(
      kHost,
      {{Expand(kProbe), "--timeout", "1"},
       "/calldll {Misbehaving} {Slow}\n/calldll {Misbehaving} {Slow}\n/showme {after}\n"},
      Scratch());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "after\n");
  EXPECT_EQ(run.err, "");
}

// What a line sends to the game is shown as it is sent: a name captured
// with its colour codes reaches the game with their ESC bytes, and the
// [sent] line shows each as an escape, whether colour is on or not.
TEST(PluginHostTest, ASentControlByteShowsAsItIsSent) {
  const std::string script =
      "/calldll {Brevoid} {ItemName} {\x1b[1;33ma golden ring\x1b[0m}\n"
      "/calldll {Brevoid} {ItemBrief} {say }\n";
  const std::string sent = "[sent] say \\x1b[1;33ma golden ring\\x1b[0m: Loc()\n";
  for (const char* color : {"--color=never", "--color=always"}) {
    const ProgramRun run = test_support::RunProgram(kHost, {{color}, script}, Scratch());
    EXPECT_EQ(run.status, 0) << color << run.err;
    EXPECT_EQ(run.out, sent) << color;
  }
}

// Names that come from outside (a script's, a folder's, an option's) reach
// the terminal with their controls shown. Windows file names cannot hold
// control bytes, so there only the option is tried.
TEST(PluginHostTest, NamesFromOutsideShowTheirControls) {
  const std::filesystem::path folder = Scratch();
  const ProgramRun option = test_support::RunProgram(kHost, {{"--\x1b[2Jx"}}, folder);
  EXPECT_EQ(option.status, 2);
  EXPECT_TRUE(option.err.starts_with("plugin-host: unknown option --\\x1b[2Jx\n")) << option.err;
  if (kOnWindows) return;

  const std::string script = "s\x1b]0;t\x07\x9b.txt";
  test_support::WriteFile(folder / script, "/showme {" + std::string(65536, 'x') + "}\n");
  const ProgramRun too_long = test_support::RunProgram(kHost, {{script}}, folder);
  EXPECT_EQ(too_long.status, 1);
  EXPECT_EQ(too_long.err,
            "s\\x1b]0;t\\x07\\x9b.txt:1: the line is longer than 64 KiB (65536 bytes); the rest of "
            "s\\x1b]0;t\\x07\\x9b.txt is not run\n");

  const std::string plugins = "p\x1b[2J\x9b";
  std::filesystem::create_directories(folder / plugins);
  const ProgramRun version =
      test_support::RunProgram(kHost, {{"-V", "--plugins", plugins}}, folder);
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("plug-ins in p\\x1b[2J\\x9b:\n"), std::string::npos) << version.out;
}

// The bytes of the built Brevoid module.
std::string BuiltBrevoid() {
  return test_support::ReadFile(kHost.parent_path() / "plugins" / ("Brevoid" + kSuffix));
}

// A module cut short (a copy or a download that stopped) is refused with
// its reason, never mapped past its end: a call fails with one line, -V
// says why, and nothing dies of a signal.
TEST(PluginHostTest, RefusesAModuleThatIsCutShort) {
  const std::string module = BuiltBrevoid();
  ASSERT_GT(module.size(), 60000u);
  const std::filesystem::path folder = Scratch();
  std::filesystem::create_directories(folder / "p");
  for (const std::size_t length :
       {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{20}, std::size_t{52},
        std::size_t{64}, std::size_t{300}, std::size_t{1000}, std::size_t{4096}, std::size_t{20000},
        std::size_t{60000}}) {
    test_support::WriteFile(folder / "p" / ("Brevoid" + kSuffix), module.substr(0, length));
    const std::string context = "cut at " + std::to_string(length);
    const ProgramRun call = test_support::RunProgram(
        kHost, {{"--plugins", "p"}, "/calldll {Brevoid} {Version}\n/showme {next}\n"}, folder);
    EXPECT_EQ(call.status, 1) << context << call.err;
    EXPECT_EQ(call.out, "next\n") << context;
    EXPECT_TRUE(call.err.starts_with("stdin:1: unknown library \"Brevoid\": "))
        << context << call.err;
    EXPECT_EQ(call.err.find('\n'), call.err.size() - 1) << context << call.err;

    const ProgramRun version = test_support::RunProgram(kHost, {{"-V", "--plugins", "p"}}, folder);
    EXPECT_EQ(version.status, 0) << context << version.err;
    EXPECT_NE(version.out.find("  Brevoid" + kSuffix + ": "), std::string::npos) << context;
    EXPECT_EQ(version.out.find("3.3"), std::string::npos) << context << version.out;
  }
}

// A module file is read as far as its headers and tables claim, whatever
// its size: a module padded to 2 GiB loads as fast as itself, and 2 GiB of
// nothing is refused as fast. (Both files are sparse: they take no disk.)
TEST(PluginHostTest, AHugeModuleFileIsNeverReadWhole) {
  const std::filesystem::path folder = Scratch();
  std::filesystem::create_directories(folder / "p");
  const std::filesystem::path module = folder / "p" / ("Brevoid" + kSuffix);
  constexpr std::uintmax_t kHuge = std::uintmax_t{2} << 30;
  for (const bool whole : {true, false}) {
    test_support::WriteFile(module, whole ? BuiltBrevoid() : std::string());
    std::filesystem::resize_file(module, kHuge);
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun run = test_support::RunProgram(
        kHost, {{"--plugins", "p"}, "/calldll {Brevoid} {Version}\n/showme {next}\n"}, folder);
    const auto took = std::chrono::steady_clock::now() - start;
    if (whole) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, "3.3 - Call dll function Help for info.\nnext\n");
    } else {
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_EQ(run.out, "next\n");
      EXPECT_TRUE(run.err.starts_with("stdin:1: unknown library \"Brevoid\": ")) << run.err;
    }
    EXPECT_LT(took, std::chrono::seconds(5)) << (whole ? "a module" : "nothing") << " of 2 GiB";
  }
  std::filesystem::remove(module);
}

// A DLL whose export directory points outside the image is refused before
// the loader or plugin-host reads it there, with one line: GetProcAddress
// and the "did you mean" hint would read its tables. A table that ends
// right at the image's end is read whole, and the DLL loads.
TEST(PluginHostTest, ABrokenExportDirectoryIsNotReadPastTheImage) {
  if (!kOnWindows) GTEST_SKIP() << "the export directory of a Windows DLL";
  const std::string module = BuiltBrevoid();
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(module[at]) |
                                      static_cast<unsigned char>(module[at + 1]) << 8);
  };
  const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  const std::size_t pe = u32(0x3c);
  const std::size_t optional_header = pe + 24;
  const std::uint32_t export_rva = u32(optional_header + 96);
  const std::size_t sections = optional_header + u16(pe + 20);
  // The file offset of an address of the image.
  const auto file_offset = [&](std::uint32_t rva) -> std::size_t {
    for (std::uint32_t i = 0; i < u16(pe + 6); ++i) {
      const std::size_t section = sections + 40 * i;
      const std::uint32_t start = u32(section + 12);
      if (rva >= start && rva < start + u32(section + 16)) return rva - start + u32(section + 20);
    }
    ADD_FAILURE() << "no section holds " << rva;
    return 0;
  };
  const std::size_t directory = file_offset(export_rva);
  const std::uint32_t function_count = u32(directory + 20);
  const std::uint32_t name_count = u32(directory + 24);
  const std::size_t ordinals = file_offset(u32(directory + 36));
  const std::size_t names = file_offset(u32(directory + 32));
  ASSERT_GT(name_count, 4u);

  const auto patched = [&](std::size_t at, std::uint32_t value, std::size_t bytes) {
    std::string copy = module;
    for (std::size_t i = 0; i < bytes; ++i) copy[at + i] = static_cast<char>(value >> (8 * i));
    return copy;
  };
  const struct {
    const char* what;
    std::string module;
  } kCases[] = {
      {"last ordinal 0xFFFF", patched(ordinals + 2 * (name_count - 1), 0xffff, 2)},
      {"first ordinal one past the functions", patched(ordinals, function_count, 2)},
      {"no functions", patched(directory + 20, 0, 4)},
      {"functions past the image", patched(directory + 28, 0xfffff000, 4)},
      {"function count past the image", patched(directory + 20, 0x7fffffff, 4)},
      {"ordinals past the image", patched(directory + 36, 0xfffff000, 4)},
      {"first name past the image", patched(names, 0xfffffff0, 4)},
  };
  // Each of the three tables moved to end exactly at the image's end, and
  // one entry past it.
  const std::uint32_t image_size = u32(optional_header + 56);
  const struct {
    const char* table;
    std::size_t field;
    std::uint32_t bytes;
  } kTables[] = {
      {"functions", directory + 28, 4 * function_count},
      {"names", directory + 32, 4 * name_count},
      {"ordinals", directory + 36, 2 * name_count},
  };
  struct EdgeCase {
    std::string what;
    std::string module;
  };
  std::vector<EdgeCase> edges;
  for (const auto& t : kTables) {
    const std::uint32_t entry = t.table == std::string_view("ordinals") ? 2 : 4;
    edges.push_back({std::string(t.table) + " ending at the image's end",
                     patched(t.field, image_size - t.bytes, 4)});
    edges.push_back({std::string(t.table) + " ending one entry past it",
                     patched(t.field, image_size - t.bytes + entry, 4)});
  }
  const std::filesystem::path folder = Scratch();
  std::filesystem::create_directories(folder / "p");
  // Runs a call of an export the DLL lacks, then one more line: `loads`
  // says whether the DLL loads (the call then fails as unknown) or is
  // refused, with the check's reason, before the loader reads it.
  const auto expect = [&folder](const std::string& what, const std::string& dll, bool loads) {
    test_support::WriteFile(folder / "p" / "Brevoid.dll", dll);
    const ProgramRun run = test_support::RunProgram(
        kHost, {{"--plugins", "p"}, "/calldll {Brevoid} {Abc} {}\n/showme {next}\n"}, folder);
    EXPECT_EQ(run.status, 1) << what << run.err;
    EXPECT_EQ(run.out, "next\n") << what;
    const std::string start = loads ? "stdin:1: unknown export \"Abc\" in Brevoid"
                                    : "stdin:1: unknown library \"Brevoid\": ";
    EXPECT_TRUE(run.err.starts_with(start)) << what << run.err;
    if (!loads) {
      EXPECT_NE(run.err.find("export"), std::string::npos) << what << run.err;
    }
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << what << run.err;
  };
  for (const auto& c : kCases) expect(c.what, c.module, false);
  for (std::size_t i = 0; i < edges.size(); ++i) expect(edges[i].what, edges[i].module, i % 2 == 0);
}

}  // namespace
