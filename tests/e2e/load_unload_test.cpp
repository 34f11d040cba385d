// Each plug-in loaded, called and unloaded many times in one process, the
// way a host that reloads its plug-ins treats them: every load starts from
// the default tables and an empty item, whatever the load before it left
// behind (a long name and an added table entry on the heap among it), and
// the loads keep nothing of the process: no TLS slot, no handle and no
// private memory. Under the sanitize preset LeakSanitizer checks at exit
// that no cycle leaked; there the memory check is skipped, since ASan's
// allocator keeps freed memory in quarantine. Each loop prints what it
// measured.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "tests/support/loaded_plugin.h"
#include "tests/support/process_footprint.h"

#if defined(_WIN32)
#include "tests/support/address_space_squeeze.h"
#endif

namespace {

using test_support::kBrevoidPath;
using test_support::kTunokPath;
using test_support::LoadedPlugin;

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

constexpr int kCycles = 10000;

// Runs `cycle(i)` `cycles` times. From the end of the first tenth of the
// cycles, when the loader's own caches have warmed up, to the end: no TLS
// slot, no handle and no private byte may be kept. Stops at the first cycle
// that fails.
template <typename Cycle>
void RunCycles(const char* what, int cycles, Cycle&& cycle) {
  const int warm_cycles = cycles / 10;
  test_support::ProcessFootprint warm;
  for (int i = 0; i < cycles; ++i) {
    cycle(i);
    if (testing::Test::HasFailure()) {
      ADD_FAILURE() << "stopped at cycle " << i;
      return;
    }
    if (i + 1 == warm_cycles) warm = test_support::TakeProcessFootprint();
  }
  const test_support::ProcessFootprint last = test_support::TakeProcessFootprint();
  const int measured = cycles - warm_cycles;
  const long tls_slots = last.first_free_tls_slot - warm.first_free_tls_slot;
  const long handles = last.fresh_handle - warm.fresh_handle;
  const double private_bytes =
      static_cast<double>(last.private_bytes) - static_cast<double>(warm.private_bytes);
  std::printf(
      "%s, %d cycles after the first %d: TLS slots %+ld, handles %+ld, private memory %+.0f "
      "bytes (%+.2f per cycle)\n",
      what, measured, warm_cycles, tls_slots, handles, private_bytes, private_bytes / measured);
  EXPECT_LE(tls_slots, 0) << "the loads kept TLS slots";
  EXPECT_LE(handles, 0) << "the loads kept handles";
  if (kUnderAddressSanitizer) return;
  ASSERT_GT(warm.private_bytes, 0u) << "this system does not tell the private memory";
  EXPECT_LE(last.private_bytes, warm.private_bytes)
      << "private memory grew from " << warm.private_bytes << " bytes to " << last.private_bytes;
}

constexpr std::string_view kDefaultAbbrListing =
    "/showme {\n\n\x1b[1;32mAbbreviation Type   Abbreviate As\n"
    "\x1b[1;37m=================   =============\n"
    "\x1b[1;36mLevel               \x1b[0;36mLev\n"
    "\x1b[1;36mLocation            \x1b[0;36mLoc\n"
    "\x1b[1;36mCondition           \x1b[0;36mCond\n"
    "\x1b[1;36mArmor Class         \x1b[0;36mAc\n"
    "\x1b[0m}";

// One Brevoid load: fresh, then an item with a long name, a changed label
// and changed tables left behind for the next load to ignore.
void BrevoidCycle(LoadedPlugin& brevoid, int i, std::string& default_effects) {
  ASSERT_TRUE(brevoid.loaded());
  ASSERT_EQ(brevoid.Call("ItemBrief", "say "), "say : Loc()") << "cycle " << i;
  ASSERT_EQ(brevoid.Call("Abbr"), kDefaultAbbrListing) << "cycle " << i;
  const std::string effects = brevoid.Call("Effects");
  if (default_effects.empty()) {
    ASSERT_NE(effects.find("INVISIBLE"), std::string::npos) << effects;
    default_effects = effects;
  }
  ASSERT_EQ(effects, default_effects) << "cycle " << i;

  brevoid.Call("ItemName", std::string(5000, 'n'));
  ASSERT_EQ(brevoid.Call("ItemBrief", "say ").size(), 4 + 5000 + 7) << "cycle " << i;
  brevoid.Call("ItemName", "a runed longsword");
  brevoid.Call("ItemLevel", "25");
  brevoid.Call("Abbr", "Level,Lv");
  brevoid.Call("Effects", "GLOW,GL");
  brevoid.Call("Effects", "INVISIBLE");
  brevoid.Call("ItemEffects", "GLOW INVISIBLE");
  ASSERT_EQ(brevoid.Call("ItemBrief", "say "), "say a runed longsword: Lv(25) Loc() GL INVISIBLE")
      << "cycle " << i;
}

// One Tunok load: every answer as at the first load, with no player running.
void TunokCycle(LoadedPlugin& tunok, int i) {
  constexpr std::string_view kEmptyTrackReport =
      "/showme {@AnsiBold()@ForeGreen()Tunok Playing Track: @ForeBlue() "
      "@AnsiReset()};/var {TunokCurrentTrack} {}}";
  ASSERT_TRUE(tunok.loaded());
  ASSERT_EQ(tunok.Call("CallbackAddress", "host"), "") << "cycle " << i;
  ASSERT_EQ(tunok.Call("Version").size(), 49u) << "cycle " << i;
  ASSERT_EQ(tunok.Call("Help").size(), 609u) << "cycle " << i;
  ASSERT_EQ(tunok.Call("Play"), "") << "cycle " << i;
  ASSERT_EQ(tunok.Call("TrackInfo"), kEmptyTrackReport) << "cycle " << i;
}

TEST(LoadUnloadTest, BrevoidStartsFreshAtEveryLoadAndKeepsNothing) {
  std::string default_effects;
  RunCycles("Brevoid", kCycles, [&](int i) {
    LoadedPlugin brevoid(kBrevoidPath);
    BrevoidCycle(brevoid, i, default_effects);
  });
}

TEST(LoadUnloadTest, TunokAnswersAtEveryLoadAndKeepsNothing) {
  RunCycles("Tunok", kCycles, [&](int i) {
    LoadedPlugin tunok(kTunokPath);
    TunokCycle(tunok, i);
  });
}

// Both loaded at once, in either order, and unloaded in either order.
TEST(LoadUnloadTest, BothLoadedTogetherKeepNothing) {
  std::string default_effects;
  RunCycles("Brevoid and Tunok together", kCycles, [&](int i) {
    auto first = std::make_unique<LoadedPlugin>(i % 2 == 0 ? kBrevoidPath : kTunokPath);
    auto second = std::make_unique<LoadedPlugin>(i % 2 == 0 ? kTunokPath : kBrevoidPath);
    LoadedPlugin& brevoid = i % 2 == 0 ? *first : *second;
    LoadedPlugin& tunok = i % 2 == 0 ? *second : *first;
    BrevoidCycle(brevoid, i, default_effects);
    TunokCycle(tunok, i);
    if (i % 4 < 2) first.reset();
  });
}

#if defined(_WIN32)
// More loads than a process has TLS slots (1,088), in each of which the
// DLL's own storage runs out: Brevoid's copy of a 16 MiB name fails in a
// squeezed address space, and the item stays as it was.
TEST(LoadUnloadTest, BrevoidOutOfStorageAtEveryLoadKeepsNothing) {
  constexpr int kSqueezedCycles = 1200;
  std::string huge(16 * 1024 * 1024, 'x');
  test_support::AddressSpaceSqueeze squeeze;
  RunCycles("Brevoid out of storage", kSqueezedCycles, [&](int i) {
    LoadedPlugin brevoid(kBrevoidPath);
    ASSERT_TRUE(brevoid.loaded());
    ASSERT_EQ(brevoid.Call("ItemName", "a runed longsword"), "") << "cycle " << i;
    host_abi::ExportFunction* item_name = brevoid.Export("ItemName");
    ASSERT_NE(item_name, nullptr);
    item_name(huge.data(), brevoid.reply().Fresh());
    ASSERT_TRUE(brevoid.reply().Untouched()) << "cycle " << i;
    ASSERT_EQ(brevoid.Call("ItemBrief", "say "), "say a runed longsword: Loc()")
        << "cycle " << i << ": the 16 MiB name was stored, the address space was not squeezed";
  });
}
#endif

}  // namespace
