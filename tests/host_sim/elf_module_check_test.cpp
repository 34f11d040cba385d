// The check of a module file before the loader reads it.
#include "host_sim/elf_module_check.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::string> Fault(std::string_view file) {
  return host_sim::CheckElfModule(host_sim::TextBytes(file)).fault;
}

std::string BuiltModule() {
  const std::filesystem::path path =
      std::filesystem::path(PLUGIN_HOST_PATH).parent_path() / "plugins" / "Brevoid.so";
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The end of the last loaded segment: every shorter cut must be refused.
std::size_t LoadedEnd(const std::string& module) {
  Elf64_Ehdr header;
  std::memcpy(&header, module.data(), sizeof header);
  std::size_t end = 0;
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    std::memcpy(&segment, module.data() + header.e_phoff + i * sizeof segment, sizeof segment);
    if (segment.p_type == PT_LOAD)
      end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
  }
  return end;
}

TEST(ElfModuleCheckTest, EveryCutBeforeTheLastLoadedByteIsRefused) {
  const std::string module = BuiltModule();
  ASSERT_GT(module.size(), sizeof(Elf64_Ehdr));
  const std::size_t loaded_end = LoadedEnd(module);
  ASSERT_LE(loaded_end, module.size());
  for (std::size_t length = 4; length < loaded_end; ++length) {
    ASSERT_TRUE(Fault(std::string_view(module).substr(0, length))) << "cut at " << length;
  }
  // From there on the file holds all the loader reads: a few cuts, each
  // checked whole.
  for (const std::size_t length :
       {loaded_end, loaded_end + 1, (loaded_end + module.size()) / 2, module.size()}) {
    if (length > module.size()) continue;
    ASSERT_FALSE(Fault(std::string_view(module).substr(0, length))) << "cut at " << length;
  }
}

TEST(ElfModuleCheckTest, NamesTheFaultAndLeavesOtherFilesToTheLoader) {
  std::string module = BuiltModule();
  EXPECT_EQ(Fault(std::string_view(module).substr(0, 40)), "the file ends inside its ELF header");
  EXPECT_EQ(Fault(std::string_view(module).substr(0, sizeof(Elf64_Ehdr) + 8)),
            "the file ends inside its program headers");
  const auto fault = Fault(std::string_view(module).substr(0, 5000));
  ASSERT_TRUE(fault);
  EXPECT_TRUE(fault->starts_with("the file ends inside a segment that is loaded (5000 bytes"))
      << *fault;

  // Program headers that claim a count past the file, or an odd entry size.
  std::string many = module;
  const std::uint16_t count = 0xffff;
  std::memcpy(many.data() + offsetof(Elf64_Ehdr, e_phnum), &count, sizeof count);
  EXPECT_EQ(Fault(many), "the file ends inside its program headers");
  // An entry size other than the system's, smaller or larger, is refused:
  // the loader reads each entry at the system's size.
  for (const std::uint16_t size : {std::uint16_t{3}, std::uint16_t{sizeof(Elf64_Phdr) - 8},
                                   std::uint16_t{sizeof(Elf64_Phdr) + 8}}) {
    std::string odd = module;
    std::memcpy(odd.data() + offsetof(Elf64_Ehdr, e_phentsize), &size, sizeof size);
    EXPECT_EQ(Fault(odd), "its program headers are not of this system's size")
        << "entry size " << size;
  }

  for (const std::string_view other :
       {std::string_view(),
        std::string_view("\x7f"
                         "EL"),
        std::string_view("not a module at all"), std::string_view("MZ\x90\x00", 4)}) {
    EXPECT_FALSE(Fault(other)) << other;
  }
}

}  // namespace
