// Windows builds only. The shipped DLL's own path for storage that cannot
// be had: with nearly all of the process's address space reserved, each
// call below needs a block of 16 MiB inside Brevoid.dll and gets none. The
// call must leave the item, the tables and the brief as they were and the
// reply as the host handed it, and the DLL must answer as before: while
// Tunok is loaded, after it is unloaded, and while the process holds GCC's
// shared runtime, which a DLL's start-up code looks for.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host_plugin/plugin_export.h"
#include "tests/support/address_space_squeeze.h"
#include "tests/support/loaded_plugin.h"

namespace {

using test_support::AddressSpaceSqueeze;
using test_support::LoadedPlugin;

// What the player could see of the plug-in's state.
std::string Observed(LoadedPlugin& brevoid) {
  return brevoid.Call("ItemBrief", "say ") + "\n" + brevoid.Call("Effects") + "\n" +
         brevoid.Call("Abbr") + "\n" + brevoid.Call("ItemCustom", "%d|%D|%a|%e|%f|%m|%h|%H");
}

// Calls, each in a squeezed address space, that need 16 MiB of storage:
// one field, two fields, a word list, a new table entry, a changed one.
void RunOutOfStorage(LoadedPlugin& brevoid) {
  EXPECT_EQ(brevoid.Call("ItemName", "a runed longsword"), "");
  EXPECT_EQ(brevoid.Call("ItemDice", "3d6"), "");
  const std::string before = Observed(brevoid);
  const std::string huge(16 * 1024 * 1024, 'x');
  const std::vector<std::pair<std::string, std::string>> calls = {
      {"ItemName", huge},          {"ItemDice", "2d" + huge}, {"ItemCharges", "1," + huge},
      {"ItemAffect", huge + ",2"}, {"ItemAttributes", huge},  {"Effects", "GLOW," + huge},
      {"Abbr", "Level," + huge},
  };
  for (const auto& [name, args] : calls) {
    host_abi::ExportFunction* function = brevoid.Export(name);
    ASSERT_NE(function, nullptr) << name;
    std::string writable = args;
    {
      AddressSpaceSqueeze squeeze;
      function(writable.data(), brevoid.reply().Fresh());
    }
    EXPECT_TRUE(brevoid.reply().Untouched()) << name;
    EXPECT_EQ(Observed(brevoid), before)
        << name << ": the call changed the state; was the address space squeezed?";
  }
}

TEST(Win32OutOfStorageE2eTest, WhileTunokIsLoadedAndAfterItIsUnloaded) {
  LoadedPlugin brevoid(test_support::kBrevoidPath);
  auto tunok = std::make_unique<LoadedPlugin>(test_support::kTunokPath);
  RunOutOfStorage(brevoid);
  EXPECT_EQ(tunok->Call("Play"), "");
  tunok.reset();
  RunOutOfStorage(brevoid);
}

#if defined(SHARED_GCC_RUNTIME_DIR)
TEST(Win32OutOfStorageE2eTest, WhileTheProcessHoldsTheSharedGccRuntime) {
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
    RunOutOfStorage(brevoid);
  }
  for (auto it = shared_runtime.rbegin(); it != shared_runtime.rend(); ++it) FreeLibrary(*it);
}
#endif

}  // namespace
