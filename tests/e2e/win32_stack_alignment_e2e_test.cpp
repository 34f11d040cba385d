// Windows builds only: the host calls an export on a stack aligned to 4
// bytes only, where the DLLs' SSE2 code must not assume more. Each kind of
// export is called from a stack moved off 16 bytes by 0, 4, 8 and 12, and
// must give the same reply each time, without a fault.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host_plugin/plugin_export.h"
#include "tests/support/loaded_plugin.h"

namespace {

using test_support::LoadedPlugin;

// Calls `function(args, reply)` with the stack pointer at the call
// `misalignment` bytes off a multiple of 16.
void CallOffAlignment(host_abi::ExportFunction* function, char* args, char* reply,
                      std::uint32_t misalignment) {
  // At the call the two arguments take 8 bytes below the aligned point and
  // `drop` more: 8 + drop is -misalignment modulo 16.
  const std::uint32_t drop = (8 - misalignment) & 15;
  asm volatile(
      "movl %%esp, %%esi\n\t"
      "andl $-16, %%esp\n\t"
      "subl %%edi, %%esp\n\t"
      "subl $8, %%esp\n\t"
      "movl %%ecx, (%%esp)\n\t"
      "movl %%edx, 4(%%esp)\n\t"
      "call *%%eax\n\t"
      "movl %%esi, %%esp\n\t"
      : "+a"(function), "+c"(args), "+d"(reply)
      : "D"(drop)
      : "esi", "memory", "cc");
}

struct ExportCall {
  LoadedPlugin* plugin;
  const char* name;
  std::string args;
};

TEST(Win32StackAlignmentTest, EveryKindOfExportRunsOnAStackAlignedTo4Only) {
  LoadedPlugin brevoid(test_support::kBrevoidPath);
  LoadedPlugin tunok(test_support::kTunokPath);
  ASSERT_TRUE(brevoid.loaded() && tunok.loaded());
  const std::string long_name = std::string(300, 'x') + "};@\\" + std::string(300, 'y');
  const ExportCall calls[] = {
      {&brevoid, "ItemClear", ""},
      {&brevoid, "ItemName", long_name},
      {&brevoid, "ItemLevel", "25"},
      {&brevoid, "ItemAffect", "HITROLL,2"},
      {&brevoid, "ItemAttributes", "ANTI_THIEF TWO_HANDED NoBits GLOW"},
      {&brevoid, "ItemCharges", "4,7"},
      {&brevoid, "ItemBrief", "say "},
      {&brevoid, "ItemCustom", "say %n %l %a %s %h/%H"},
      {&brevoid, "Affects", ""},
      {&brevoid, "Abbr", "Level,Lv"},
      {&brevoid, "Help", "Data"},
      {&brevoid, "Info", ""},
      {&brevoid, "Version", ""},
      {&brevoid, "CallbackAddress", ""},
      {&tunok, "Play", ""},
      {&tunok, "TrackInfo", ""},
      {&tunok, "Help", ""},
      {&tunok, "Info", ""},
      {&tunok, "Version", ""},
  };
  for (const ExportCall& call : calls) {
    host_abi::ExportFunction* function = call.plugin->Export(call.name);
    ASSERT_NE(function, nullptr) << call.name;
    // The reply of an aligned call first, then the same from each offset.
    std::vector<std::string> replies;
    for (const std::uint32_t misalignment : {0u, 4u, 8u, 12u}) {
      std::string args = call.args;
      char* reply = call.plugin->reply().Fresh();
      CallOffAlignment(function, args.data(), reply, misalignment);
      replies.emplace_back(call.plugin->reply().Text());
      EXPECT_EQ(replies.back(), replies.front()) << call.name << " off by " << misalignment;
    }
  }
}

}  // namespace
