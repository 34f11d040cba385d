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
#include <utility>
#include <vector>

namespace {

std::optional<std::string> Fault(std::string_view file) {
  return host_sim::CheckElfModule(host_sim::TextBytes(file)).fault;
}

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string BuiltModule() {
  return Bytes(std::filesystem::path(PLUGIN_HOST_PATH).parent_path() / "plugins" / "Brevoid.so");
}

template <typename T>
T Read(const std::string& module, std::size_t offset) {
  T value;
  std::memcpy(&value, module.data() + offset, sizeof value);
  return value;
}

template <typename T>
void Write(std::string& module, std::size_t offset, const T& value) {
  std::memcpy(module.data() + offset, &value, sizeof value);
}

std::vector<Elf64_Phdr> ProgramHeaders(const std::string& module) {
  const auto header = Read<Elf64_Ehdr>(module, 0);
  std::vector<Elf64_Phdr> headers;
  for (int i = 0; i < header.e_phnum; ++i) {
    headers.push_back(Read<Elf64_Phdr>(module, header.e_phoff + i * sizeof(Elf64_Phdr)));
  }
  return headers;
}

// The loaded segment that holds `address`.
Elf64_Phdr SegmentOf(const std::string& module, std::uint64_t address) {
  for (const Elf64_Phdr& segment : ProgramHeaders(module)) {
    if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
        address < segment.p_vaddr + segment.p_memsz) {
      return segment;
    }
  }
  ADD_FAILURE() << "no segment holds " << address;
  return {};
}

std::size_t FileOffsetOf(const std::string& module, std::uint64_t address) {
  const Elf64_Phdr segment = SegmentOf(module, address);
  return segment.p_offset + (address - segment.p_vaddr);
}

// The file offset of the dynamic entry tagged `tag`.
std::size_t DynamicEntry(const std::string& module, std::int64_t tag) {
  for (const Elf64_Phdr& segment : ProgramHeaders(module)) {
    if (segment.p_type != PT_DYNAMIC) continue;
    for (std::size_t at = segment.p_offset;; at += sizeof(Elf64_Dyn)) {
      const auto entry = Read<Elf64_Dyn>(module, at);
      if (entry.d_tag == DT_NULL) break;
      if (entry.d_tag == tag) return at;
    }
  }
  ADD_FAILURE() << "no dynamic entry tagged " << tag;
  return 0;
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

// Each table the check reads is read whole when it ends exactly at the end
// of the file or of its segment, and refused one byte past it.
TEST(ElfModuleCheckTest, ATableMayEndAtItsBoundButNotPastIt) {
  const std::string module = BuiltModule();
  const auto header = Read<Elf64_Ehdr>(module, 0);
  const std::size_t headers = header.e_phnum * sizeof(Elf64_Phdr);
  for (const std::size_t past : {std::size_t{0}, std::size_t{1}}) {
    std::string moved = module;
    Write<std::uint64_t>(moved, offsetof(Elf64_Ehdr, e_phoff), module.size() - headers + past);
    EXPECT_EQ(Fault(moved) == "the file ends inside its program headers", past == 1) << past;
  }

  // The string table stretched to its segment's end, which a NUL ends.
  const std::size_t strtab = DynamicEntry(module, DT_STRTAB);
  const std::size_t strsz = DynamicEntry(module, DT_STRSZ);
  const std::uint64_t strings = Read<Elf64_Dyn>(module, strtab).d_un.d_ptr;
  const Elf64_Phdr segment = SegmentOf(module, strings);
  ASSERT_EQ(segment.p_filesz, segment.p_memsz);
  const std::uint64_t room = segment.p_vaddr + segment.p_memsz - strings;
  for (const std::uint64_t past : {std::uint64_t{0}, std::uint64_t{1}}) {
    std::string stretched = module;
    stretched[segment.p_offset + segment.p_filesz - 1] = '\0';
    Write<std::uint64_t>(stretched, strsz + offsetof(Elf64_Dyn, d_un), room + past);
    EXPECT_EQ(Fault(stretched),
              past == 0
                  ? std::nullopt
                  : std::optional<std::string>("its string table lies outside its loaded segments"))
        << past;
  }
}

// A GNU hash table the loader cannot read as such, and a DT_HASH chain that
// loops or runs past the table, which the loader's lookups would follow for
// ever or out of it. DataExport carries both tables.
TEST(ElfModuleCheckTest, HashTablesThatDoNotHoldAreRefused) {
  const std::string module = Bytes(std::filesystem::path(PROBE_PLUGIN_DIR) / "DataExport.so");
  ASSERT_FALSE(Fault(module));
  const std::size_t gnu =
      FileOffsetOf(module, Read<Elf64_Dyn>(module, DynamicEntry(module, DT_GNU_HASH)).d_un.d_ptr);
  for (const auto& [field, value] : {std::pair{0, 0u}, std::pair{8, 3u}, std::pair{8, 0u}}) {
    std::string broken = module;
    Write<std::uint32_t>(broken, gnu + field, value);
    EXPECT_EQ(Fault(broken), "its GNU hash table does not hold") << field << " = " << value;
  }
  const std::size_t hash =
      FileOffsetOf(module, Read<Elf64_Dyn>(module, DynamicEntry(module, DT_HASH)).d_un.d_ptr);
  const auto buckets = Read<std::uint32_t>(module, hash);
  const auto chains = Read<std::uint32_t>(module, hash + 4);
  std::uint32_t first = 0;
  for (std::uint32_t b = 0; b < buckets && first == 0; ++b)
    first = Read<std::uint32_t>(module, hash + 8 + 4 * b);
  ASSERT_NE(first, 0u);
  const std::size_t link = hash + 8 + 4 * (buckets + first);
  for (const std::uint32_t next : {first, chains}) {
    std::string broken = module;
    Write<std::uint32_t>(broken, link, next);
    EXPECT_EQ(Fault(broken), "its hash table does not hold") << "next " << next;
  }
}

}  // namespace
