// plugin-host against a corpus of corrupted plug-in modules: one-field
// changes of each plug-in's headers and of the tables the system's loader
// reads, and overwritten byte ranges (module_corpus.h). Each must give a
// line of plugin-host's own and one of its documented statuses: refused
// before the loader sees it (status 1, and the next line runs), loaded and
// working (0), or ending the session's process in the loader or the
// module's own code (3 or 4), that step named in plugin-host's last line;
// before that line, the loader or the C library may have said what they
// found (an assertion of the loader's, "munmap_chunk(): invalid pointer").
// None may hold plugin-host past the bound. A DLL whose entry point moves
// to another instruction of its code runs its own code from there, which
// may break the process past any report: of it, only the bound is held.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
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

bool IsPluginHosts(std::string_view line) {
  return line.starts_with("stdin:") || line.starts_with("plugin-host: ");
}

// True iff `err` is as plugin-host leaves it for a run of `status`: every
// line its own, but for a run that a step ended (3, 4), whose last line is
// plugin-host's report of it, and before which the loader or the C library
// may have written lines of their own.
bool LinesHold(const std::string& err, int status) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < err.size();) {
    const std::size_t end = err.find('\n', start);
    if (end == std::string::npos) return false;
    lines.emplace_back(err.data() + start, end - start);
    start = end + 1;
  }
  if (status >= 3) {
    return !lines.empty() && IsPluginHosts(lines.back()) &&
           lines.back().find("; plugin-host stops here") != std::string_view::npos;
  }
  return std::all_of(lines.begin(), lines.end(), IsPluginHosts);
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
      EXPECT_TRUE(LinesHold(run.err, run.status)) << what << ":\n" << run.err;
      if (run.status <= 1) {
        EXPECT_TRUE(run.out.ends_with("next\n")) << what << ":\n" << run.out << run.err;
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
