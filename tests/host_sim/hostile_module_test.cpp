// plugin-host against modules that fight the process they run in: they end
// it by an exit of their own, take its fault handling away before they
// fault, overflow the stack, write far past the reply, or end, fault or
// never return in their start-up code; and copies of modules that the
// system's loader itself stops on. Each ends plugin-host within the bound
// and a few seconds, with its status and, last on standard error, one line
// of plugin-host's own that names the module and, for a call, the export;
// what the line before printed stays.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "host_sim/dynamic_library.h"
#include "tests/host_sim/program_run.h"
#if !defined(_WIN32)
#include "tests/host_sim/broken_elf_copies.h"
#endif

namespace {

using test_support::ProgramRun;

const std::filesystem::path kHost = PLUGIN_HOST_PATH;
const std::filesystem::path kProbes = PROBE_PLUGIN_DIR;
const std::string kSuffix = host_sim::DynamicLibrary::ModuleSuffix();
constexpr bool kOnWindows =
#if defined(_WIN32)
    true;
#else
    false;
#endif

constexpr int kBoundSeconds = 1;

const std::string kCrashed =
    "; plugin-host stops here, since the process cannot be trusted after it";
const std::string kEnded = " ended the session: it exited with status 0; plugin-host stops here";
const std::string kTimedOut =
    " did not return within 1 s; plugin-host stops here, since the call "
    "holds the process";

struct Case {
  std::string what;
  std::string line;  // the line that runs after "/showme {before}"
  int status;
  std::string report;  // plugin-host's last line begins so ("@": the plug-in folder's path, "/")
  std::string report_end = "";
  int runs = 1;
  std::string out = "before\n";  // what the session prints in all
};

std::filesystem::path Scratch(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(SCRATCH_DIR) / ("hostile." + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// The lines of `err` that are plugin-host's own.
std::vector<std::string> OwnLines(const std::string& err) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < err.size();) {
    std::size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(start, end - start);
    if (line.starts_with("stdin:") || line.starts_with("plugin-host: ")) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void Expect(const Case& c, const std::filesystem::path& plugins) {
  const std::filesystem::path folder = Scratch("run");
  std::string report = c.report;
  if (const std::size_t at = report.find('@'); at != std::string::npos) {
    report.replace(at, 1, (plugins / "").string());
  }
  for (int run = 0; run < c.runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun result = test_support::RunProgram(
        kHost,
        {{"--plugins", plugins.string(), "--timeout", std::to_string(kBoundSeconds)},
         "/showme {before}\n" + c.line + "\n/showme {after}\n"},
        folder);
    const auto took = std::chrono::steady_clock::now() - start;
    const std::string context = c.what + ", run " + std::to_string(run + 1) + ":\n" + result.err;
    EXPECT_EQ(result.status, c.status) << context;
    EXPECT_EQ(result.out, c.out) << context;
    const std::vector<std::string> own = OwnLines(result.err);
    ASSERT_EQ(own.size(), 1u) << context;
    EXPECT_TRUE(own[0].starts_with(report)) << context;
    EXPECT_TRUE(own[0].ends_with(c.report_end)) << context;
    EXPECT_TRUE(result.err.ends_with(own[0] + "\n")) << context;
    EXPECT_LT(took, std::chrono::seconds(kBoundSeconds + 10)) << context;
  }
}

std::string Module(const std::string& name) { return name + kSuffix; }

TEST(HostileModuleTest, ACallThatEndsTheProcessItsOwnWayIsNamed) {
  const std::string fault = kOnWindows ? "a memory access fault (an access violation, 0xC0000005)"
                                       : "a memory access fault (SIGSEGV)";
  const std::vector<Case> cases = {
      {"exit(0)", "/calldll {Hostile} {Exit}", 3, "stdin:2: Hostile Exit" + kEnded},
      {"_Exit(0)", "/calldll {Hostile} {QuickExit}", 3, "stdin:2: Hostile QuickExit" + kEnded},
      {"the process's end, at once", "/calldll {Hostile} {EndProcess}", 3,
       "stdin:2: Hostile EndProcess" + kEnded},
      {"the process ended as from outside", "/calldll {Hostile} {KillProcess}", 3,
       kOnWindows ? "stdin:2: Hostile KillProcess" + kEnded
                  : "stdin:2: Hostile KillProcess crashed: the signal SIGKILL" + kCrashed},
      {"a fault with the fault handling gone", "/calldll {Hostile} {UnguardedFault}", 3,
       "stdin:2: Hostile UnguardedFault crashed: " + fault + kCrashed},
      {"a fault with every signal blocked, or an exception of its own",
       "/calldll {Hostile} {MaskedFault}", 3,
       "stdin:2: Hostile MaskedFault crashed: " +
           (kOnWindows ? std::string("the exception 0xE0000001") : fault) + kCrashed},
      {"a stack overflow", "/calldll {Hostile} {StackOverflow}", 3,
       "stdin:2: Hostile StackOverflow crashed: " +
           (kOnWindows ? std::string("a stack overflow (0xC00000FD)") : fault) + kCrashed},
      // Past the reply lie the heap's own records: the heap may or may not
      // find them broken when the reply is freed; either way the call is
      // named.
      {"1 MiB past the reply", "/calldll {Hostile} {Overrun1M}", 3,
       "stdin:2: Hostile Overrun1M crashed: ", kCrashed},
  };
  for (const Case& c : cases) Expect(c, kProbes);
}

// 4 KiB past the reply may go unseen by the heap: the reply, with no end,
// is then refused, and the session goes on. Either way the call is named.
TEST(HostileModuleTest, AnOverrunIsNamedWhatEverTheHeapMakesOfIt) {
  const ProgramRun run = test_support::RunProgram(
      kHost, {{"--plugins", kProbes.string()}, "/calldll {Hostile} {Overrun4K}\n"},
      Scratch("overrun"));
  ASSERT_TRUE(run.status == 1 || run.status == 3) << run.err;
  const std::vector<std::string> own = OwnLines(run.err);
  ASSERT_EQ(own.size(), 1u) << run.err;
  EXPECT_TRUE(own[0].starts_with("stdin:1: Hostile Overrun4K ")) << run.err;
}

TEST(HostileModuleTest, AStartUpThatEndsFaultsOrNeverReturnsIsNamed) {
  std::vector<Case> cases = {
      {"exit(0) at load", "/calldll {ExitsAtLoad} {Version}", 3,
       "stdin:2: loading @" + Module("ExitsAtLoad") + kEnded},
      // Several runs: a loop of a DLL's start-up code holds the loader's
      // lock, which nothing of the judge's may wait for.
      {"a loop at load", "/calldll {LoopsAtLoad} {Version}", 4,
       "stdin:2: loading @" + Module("LoopsAtLoad") + kTimedOut, "", kOnWindows ? 5 : 1},
  };
  if (kOnWindows) {
    // Wine's loader catches a fault in DllMain and fails the load: the
    // session goes on.
    cases.push_back(
        {"a fault at load", "/calldll {FaultsAtLoad} {Version}", 1,
         "stdin:2: unknown library \"FaultsAtLoad\": cannot load @" + Module("FaultsAtLoad"), "", 1,
         "before\nafter\n"});
    cases.push_back({"a loop in a TLS callback", "/calldll {LoopsInTlsCallback} {Version}", 4,
                     "stdin:2: loading @" + Module("LoopsInTlsCallback") + kTimedOut, "", 5});
  } else {
    cases.push_back({"a fault at load", "/calldll {FaultsAtLoad} {Version}", 3,
                     "stdin:2: loading @" + Module("FaultsAtLoad") +
                         " crashed: a memory access fault (SIGSEGV)" + kCrashed});
  }
  for (const Case& c : cases) Expect(c, kProbes);
}

#if !defined(_WIN32)
// The loader stops in an assertion of its own, with its own words and
// status, at a module whose thread-local storage relocation is out of
// line, and at one whose library's needed versions name no library.
TEST(HostileModuleTest, ALoaderThatStopsInItsOwnAssertionIsNamed) {
  const std::filesystem::path plugins = Scratch("broken");
  const auto copy = [&plugins](const std::string& file, const std::optional<std::string>& bytes) {
    ASSERT_TRUE(bytes) << file;
    test_support::WriteFile(plugins / file, *bytes);
  };
  copy("ThreadLocal.so", test_support::WithMisalignedThreadLocalRelocation(
                             test_support::ReadFile(kProbes / "ThreadLocal.so")));
  copy("NeedsDependency.so", test_support::ReadFile(kProbes / "NeedsDependency.so"));
  copy("libhostile_dependency.so", test_support::WithForeignVersionNeed(test_support::ReadFile(
                                       kProbes / "libhostile_dependency.so")));
  const std::string status_127 =
      " ended the session: it exited with status 127; plugin-host stops here";
  Expect({"a misaligned TLS relocation", "/calldll {ThreadLocal} {Version}", 3,
          "stdin:2: ThreadLocal Version" + status_127},
         plugins);
  Expect({"a needed library's broken version", "/calldll {NeedsDependency} {Version}", 3,
          "stdin:2: loading @NeedsDependency.so" + status_127},
         plugins);
}
#endif

}  // namespace
