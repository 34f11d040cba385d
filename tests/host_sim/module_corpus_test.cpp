// plugin-host against a corpus of corrupted plug-in modules: one-field
// changes of each plug-in's headers and of the tables the system's loader
// reads, and overwritten byte ranges (module_corpus.h). Each must give a
// line of plugin-host's own and one of its documented statuses: refused
// before the loader sees it (status 1, and the next line runs), loaded and
// working (0), or loaded and crashing or hanging in the plug-in's own code
// (3 or 4, named). None may end plugin-host by a signal, in a loader's
// assertion or a fault the system reports, or hold it past the bound. A
// DLL whose entry point moves to another instruction of its code runs its
// own code from there, which may break the process past any report: of it,
// only the bound is held.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "host_sim/dynamic_library.h"
#include "tests/host_sim/module_corpus.h"
#include "tests/host_sim/program_run.h"

namespace {

using test_support::ProgramRun;

const std::filesystem::path kHost = PLUGIN_HOST_PATH;
const std::string kSuffix = host_sim::DynamicLibrary::ModuleSuffix();

// The calls each module gets: a load, a lookup of an export it has and one
// it lacks (whose hint reads its names), and calls of its code.
struct Plugin {
  const char* name;
  const char* calls;
};
const Plugin kPlugins[] = {
    {"Brevoid",
     "/calldll {Brevoid} {Version}\n/calldll {Brevoid} {Nope}\n"
     "/calldll {Brevoid} {ItemName} {a runed longsword}\n/calldll {Brevoid} {ItemBrief} {say }\n"},
    {"Tunok",
     "/calldll {Tunok} {Version}\n/calldll {Tunok} {Nope}\n/calldll {Tunok} {TrackInfo}\n"},
};

constexpr int kBoundSeconds = 2;

// True iff every line of `err` is plugin-host's own, but for the lines
// before a report that a call aborted: a module whose data the corruption
// changed can hand its C library a bad pointer, which says so as it aborts
// the process ("munmap_chunk(): invalid pointer").
bool EveryLineIsPluginHosts(const std::string& err) {
  const std::size_t abort_report = err.find("crashed: it aborted (SIGABRT)");
  std::size_t start = 0;
  while (start < err.size()) {
    const std::size_t end = err.find('\n', start);
    if (end == std::string::npos) return false;
    const std::string_view line(err.data() + start, end - start);
    const bool before_abort = abort_report != std::string::npos && end < abort_report;
    if (!line.starts_with("stdin:") && !line.starts_with("plugin-host: ") && !before_abort) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

TEST(ModuleCorpusTest, EveryCorruptedModuleIsRefusedOrReportedWithAStatusOfPluginHosts) {
  const std::filesystem::path folder = std::filesystem::path(SCRATCH_DIR) / "module_corpus";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "p");
  for (const Plugin& plugin : kPlugins) {
    const std::string module =
        test_support::ReadFile(kHost.parent_path() / "plugins" / (plugin.name + kSuffix));
    ASSERT_GT(module.size(), 10000u) << plugin.name;
    const std::vector<test_support::Corruption> corpus = test_support::CorruptionsOf(module);
    EXPECT_GE(corpus.size(), 300u) << plugin.name;
    int refused = 0;
    int reported = 0;
    for (const test_support::Corruption& c : corpus) {
      const std::string what = std::string(plugin.name) + ", " + c.what;
      test_support::WriteFile(folder / "p" / (plugin.name + kSuffix),
                              test_support::Corrupted(module, c));
      const auto start = std::chrono::steady_clock::now();
      const ProgramRun run = test_support::RunProgram(
          kHost,
          {{"--plugins", "p", "--no-color", "--timeout", std::to_string(kBoundSeconds)},
           std::string(plugin.calls) + "/showme {next}\n"},
          folder);
      const auto took = std::chrono::steady_clock::now() - start;
      EXPECT_LT(took, std::chrono::seconds(kBoundSeconds + 10)) << what;
      if (c.runs_other_code) continue;
      ASSERT_TRUE(run.status == 0 || run.status == 1 || run.status == 3 || run.status == 4)
          << what << ": status " << run.status << "\n"
          << run.err;
      EXPECT_TRUE(EveryLineIsPluginHosts(run.err)) << what << ":\n" << run.err;
      if (run.status <= 1) {
        EXPECT_TRUE(run.out.ends_with("next\n")) << what << ":\n" << run.out << run.err;
      } else {
        EXPECT_NE(run.err.find("; plugin-host stops here"), std::string::npos) << what << run.err;
      }
      if (run.err.find("unknown library") != std::string::npos) ++refused;
      if (run.status >= 3) ++reported;
    }
    std::printf(
        "%s: %zu corrupted modules, %d refused before loading, %d ended plugin-host with a "
        "report\n",
        plugin.name, corpus.size(), refused, reported);
  }
}

}  // namespace
