// The check of a DLL file before the loader reads it.
#include "host_sim/pe_module_check.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::string> Fault(std::string_view file) {
  return host_sim::CheckPeModule(host_sim::TextBytes(file)).fault;
}

std::string BuiltModule() {
  std::ifstream file(
      std::filesystem::path(PLUGIN_HOST_PATH).parent_path() / "plugins" / "Brevoid.dll",
      std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The end of the last section's bytes in the file.
std::size_t LoadedEnd(const std::string& module) {
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, module.data(), sizeof dos);
  IMAGE_NT_HEADERS32 nt;
  std::memcpy(&nt, module.data() + dos.e_lfanew, sizeof nt);
  const std::size_t table = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                            nt.FileHeader.SizeOfOptionalHeader;
  std::size_t end = nt.OptionalHeader.SizeOfHeaders;
  for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER section;
    std::memcpy(&section, module.data() + table + i * sizeof section, sizeof section);
    const std::size_t raw = std::min<std::size_t>(
        section.SizeOfRawData,
        section.Misc.VirtualSize != 0 ? section.Misc.VirtualSize : section.SizeOfRawData);
    end = std::max<std::size_t>(end, section.PointerToRawData + raw);
  }
  return end;
}

// A copy cut short (a download that stopped) is refused before the loader
// maps it, a byte short of its last section's end with its own reason; cut
// at that end it holds all the loader reads.
TEST(PeModuleCheckTest, ACutBeforeTheLastSectionsEndIsRefused) {
  const std::string module = BuiltModule();
  const std::size_t loaded_end = LoadedEnd(module);
  ASSERT_LE(loaded_end, module.size());
  for (std::size_t length = 1024; length < loaded_end; length += 997) {
    EXPECT_TRUE(Fault(std::string_view(module).substr(0, length))) << "cut at " << length;
  }
  EXPECT_EQ(Fault(std::string_view(module).substr(0, loaded_end - 1)),
            "the file ends inside a section");
  EXPECT_FALSE(Fault(std::string_view(module).substr(0, loaded_end)));
  EXPECT_FALSE(Fault(module));
}

}  // namespace
