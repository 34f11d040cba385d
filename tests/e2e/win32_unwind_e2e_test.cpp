// Windows builds only. Each DLL carries its own copy of the GCC runtime, and
// with it its own DWARF-2 unwinder and its own list of registered unwind
// tables. An exception thrown and caught inside one DLL must be handled by
// that DLL alone: it still works while the other DLL is loaded, after the
// other DLL is unloaded, and in either loading order.
//
// The exception is a real one: with nearly all of the process's address
// space reserved, Brevoid's copy of a 16 MiB argument fails inside the DLL
// (std::bad_alloc), and the export's boundary catches it. A broken unwinder
// would end the process in std::terminate instead.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_plugin/plugin_export.h"
#include "tests/support/address_space_squeeze.h"
#include "tests/support/loaded_plugin.h"

namespace {

using test_support::AddressSpaceSqueeze;
using test_support::LoadedPlugin;

// Makes Brevoid throw and catch std::bad_alloc inside its ItemName export,
// and checks that the item is as before: the failed copy stored nothing,
// and the library answers as before.
void ThrowInsideBrevoid(LoadedPlugin& brevoid) {
  EXPECT_EQ(brevoid.Call("ItemName", "a runed longsword"), "");
  const std::string brief = brevoid.Call("ItemBrief", "say ");
  std::string huge(16 * 1024 * 1024, 'x');
  host_plugin::ExportFunction* item_name = brevoid.Export("ItemName");
  ASSERT_NE(item_name, nullptr);
  {
    AddressSpaceSqueeze squeeze;
    item_name(huge.data(), brevoid.reply().Fresh());
  }
  EXPECT_EQ(brevoid.reply().Text(), "");
  EXPECT_EQ(brevoid.Call("ItemBrief", "say "), brief)
      << "the 16 MiB name was stored: the address space was not squeezed";
}

TEST(Win32UnwindE2eTest, ExceptionInsideBrevoidWhileTunokIsLoadedAndAfterItIsUnloaded) {
  LoadedPlugin brevoid(test_support::kBrevoidPath);
  auto tunok = std::make_unique<LoadedPlugin>(test_support::kTunokPath);
  ThrowInsideBrevoid(brevoid);
  EXPECT_EQ(tunok->Call("Play"), "");
  tunok.reset();
  ThrowInsideBrevoid(brevoid);
}

TEST(Win32UnwindE2eTest, ExceptionInsideBrevoidAfterTheEarlierLoadedTunokIsUnloaded) {
  auto tunok = std::make_unique<LoadedPlugin>(test_support::kTunokPath);
  LoadedPlugin brevoid(test_support::kBrevoidPath);
  EXPECT_EQ(tunok->Call("Stop"), "");
  tunok.reset();
  ThrowInsideBrevoid(brevoid);
  EXPECT_THROW(throw std::runtime_error("the test program's own"), std::runtime_error);
}

#if defined(SHARED_GCC_RUNTIME_DIR)
// GCC's start-up code in a DLL registers the DLL's unwind tables with the
// shared runtime when the process already holds it, while the DLL throws
// with its own static unwinder; the plug-in registers them with its own.
TEST(Win32UnwindE2eTest, ExceptionInsideBrevoidWhileTheProcessHoldsTheSharedGccRuntime) {
  // The thread library first: the runtime's loader would not look for it in
  // the runtime's folder.
  std::vector<HMODULE> shared_runtime;
  for (const char* dll : {"/libwinpthread-1.dll", "/libgcc_s_dw2-1.dll"}) {
    const std::string path = std::string(SHARED_GCC_RUNTIME_DIR) + dll;
    shared_runtime.push_back(LoadLibraryA(path.c_str()));
    ASSERT_NE(shared_runtime.back(), nullptr) << "cannot load " << path;
  }
  {
    LoadedPlugin brevoid(test_support::kBrevoidPath);
    ThrowInsideBrevoid(brevoid);
  }
  for (auto it = shared_runtime.rbegin(); it != shared_runtime.rend(); ++it) FreeLibrary(*it);
}
#endif

}  // namespace
