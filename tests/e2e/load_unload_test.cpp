// Each plug-in loaded, called and unloaded many times in one process, the
// way a host that reloads its plug-ins treats them: every load starts from
// the default tables and an empty item, whatever the load before it left
// behind, and the loop holds the process's memory flat. Under the sanitize
// preset LeakSanitizer checks at exit that no cycle leaked; there the
// resident-memory check is skipped, since ASan's quarantine grows it.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "host_sim/dynamic_library.h"
#include "tests/support/guarded_reply.h"
#include "tests/support/resident_memory.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// The build may set fewer cycles where the platform caps the loads of one
// process (see tests/CMakeLists.txt).
#ifndef LOAD_UNLOAD_CYCLES
#define LOAD_UNLOAD_CYCLES 10000
#endif
constexpr int kCycles = LOAD_UNLOAD_CYCLES;
// The footprint is taken once the loader's own caches have warmed up.
constexpr int kWarmCycles = kCycles / 10;
// Generous: a leak of one table's storage per load would pass it tenfold.
constexpr std::size_t kResidentGrowthLimit = 4 << 20;

// The plug-in loaded once, its exports called with a guarded reply.
class Load {
 public:
  Load(const char* path, test_support::GuardedReply& reply) : reply_(reply) {
    std::string error;
    library_ = host_sim::DynamicLibrary::Open(path, &error);
    EXPECT_NE(library_, nullptr) << error;
  }

  bool loaded() const { return library_ != nullptr; }

  std::string Call(const char* name, std::string_view args = "") {
    host_plugin::ExportFunction* function = library_->Find(name);
    if (function == nullptr) {
      ADD_FAILURE() << "no export named " << name;
      return {};
    }
    std::string args_copy(args);
    function(args_copy.data(), reply_.Fresh());
    return std::string(reply_.Text());
  }

 private:
  test_support::GuardedReply& reply_;
  std::unique_ptr<host_sim::DynamicLibrary> library_;
};

// Runs `cycle(i)` kCycles times and checks that resident memory after the
// last cycle is within kResidentGrowthLimit of what it was after
// kWarmCycles. Stops at the first cycle that fails.
template <typename Cycle>
void RunCycles(Cycle&& cycle) {
  std::size_t warm_resident = 0;
  for (int i = 0; i < kCycles; ++i) {
    cycle(i);
    if (testing::Test::HasFailure()) {
      ADD_FAILURE() << "stopped at cycle " << i;
      return;
    }
    if (i + 1 == kWarmCycles) warm_resident = test_support::ResidentBytes();
  }
  if (kUnderAddressSanitizer) return;
  const std::size_t final_resident = test_support::ResidentBytes();
  ASSERT_GT(warm_resident, 0u) << "this system does not tell the resident memory";
  EXPECT_LT(final_resident, warm_resident + kResidentGrowthLimit)
      << "resident memory grew from " << warm_resident << " bytes after " << kWarmCycles
      << " cycles to " << final_resident << " after " << kCycles;
}

constexpr std::string_view kDefaultAbbrListing =
    "/showme {\n\n\x1b[1;32mAbbreviation Type   Abbreviate As\n"
    "\x1b[1;37m=================   =============\n"
    "\x1b[1;36mLevel               \x1b[0;36mLev\n"
    "\x1b[1;36mLocation            \x1b[0;36mLoc\n"
    "\x1b[1;36mCondition           \x1b[0;36mCond\n"
    "\x1b[1;36mArmor Class         \x1b[0;36mAc\n"
    "\x1b[0m}";

TEST(LoadUnloadTest, BrevoidStartsFreshAtEveryLoadAndLeaksNothing) {
  test_support::GuardedReply reply;
  std::string default_effects;
  RunCycles([&](int i) {
    Load brevoid(BREVOID_PLUGIN_PATH, reply);
    ASSERT_TRUE(brevoid.loaded());

    // Fresh: an empty item, the default labels and tables.
    ASSERT_EQ(brevoid.Call("ItemBrief", "say "), "say : Loc()") << "cycle " << i;
    ASSERT_EQ(brevoid.Call("Abbr"), kDefaultAbbrListing) << "cycle " << i;
    const std::string effects = brevoid.Call("Effects");
    if (i == 0) {
      ASSERT_NE(effects.find("INVISIBLE"), std::string::npos) << effects;
      default_effects = effects;
    }
    ASSERT_EQ(effects, default_effects) << "cycle " << i;

    // Leave an item, a changed label and changed tables behind.
    brevoid.Call("ItemName", "a runed longsword");
    brevoid.Call("ItemLevel", "25");
    brevoid.Call("Abbr", "Level,Lv");
    brevoid.Call("Effects", "GLOW,GL");
    brevoid.Call("Effects", "INVISIBLE");
    brevoid.Call("ItemEffects", "GLOW INVISIBLE");
    ASSERT_EQ(brevoid.Call("ItemBrief", "say "), "say a runed longsword: Lv(25) Loc() GL INVISIBLE")
        << "cycle " << i;
  });
}

TEST(LoadUnloadTest, TunokAnswersAtEveryLoadAndLeaksNothing) {
  test_support::GuardedReply reply;
  const std::string empty_track_report =
      "/showme {@AnsiBold()@ForeGreen()Tunok Playing Track: @ForeBlue() "
      "@AnsiReset()};/var {TunokCurrentTrack} {}}";
  RunCycles([&](int i) {
    Load tunok(TUNOK_PLUGIN_PATH, reply);
    ASSERT_TRUE(tunok.loaded());
    ASSERT_EQ(tunok.Call("CallbackAddress", "host"), "") << "cycle " << i;
    ASSERT_EQ(tunok.Call("Version").size(), 49u) << "cycle " << i;
    ASSERT_EQ(tunok.Call("Help").size(), 609u) << "cycle " << i;
    ASSERT_EQ(tunok.Call("Play"), "") << "cycle " << i;
    ASSERT_EQ(tunok.Call("TrackInfo"), empty_track_report) << "cycle " << i;
  });
}

}  // namespace
