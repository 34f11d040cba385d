#include "tests/host_sim/broken_elf_copies.h"

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace test_support {
namespace {

template <typename T>
std::optional<T> Read(const std::string& bytes, std::uint64_t offset) {
  if (offset > bytes.size() || sizeof(T) > bytes.size() - offset) return std::nullopt;
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

template <typename T>
void Write(std::string& bytes, std::uint64_t offset, const T& value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The section called `name`, by the section headers.
std::optional<Elf64_Shdr> Section(const std::string& module, std::string_view name) {
  const std::optional<Elf64_Ehdr> header = Read<Elf64_Ehdr>(module, 0);
  if (!header) return std::nullopt;
  const std::optional<Elf64_Shdr> names =
      Read<Elf64_Shdr>(module, header->e_shoff + header->e_shstrndx * sizeof(Elf64_Shdr));
  if (!names) return std::nullopt;
  for (std::uint64_t i = 0; i < header->e_shnum; ++i) {
    const std::optional<Elf64_Shdr> section =
        Read<Elf64_Shdr>(module, header->e_shoff + i * sizeof(Elf64_Shdr));
    if (!section || names->sh_offset + section->sh_name >= module.size()) return std::nullopt;
    if (std::string_view(module.data() + names->sh_offset + section->sh_name) == name) {
      return section;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WithMisalignedThreadLocalRelocation(std::string module) {
  const std::optional<Elf64_Shdr> relocations = Section(module, ".rela.dyn");
  if (!relocations) return std::nullopt;
  for (std::uint64_t at = relocations->sh_offset;
       at + sizeof(Elf64_Rela) <= relocations->sh_offset + relocations->sh_size;
       at += sizeof(Elf64_Rela)) {
    const std::optional<Elf64_Rela> relocation = Read<Elf64_Rela>(module, at);
    if (relocation && ELF64_R_TYPE(relocation->r_info) == R_X86_64_DTPMOD64) {
      Write(module, at + offsetof(Elf64_Rela, r_offset), relocation->r_offset + 1);
      return module;
    }
  }
  return std::nullopt;
}

std::optional<std::string> WithForeignVersionNeed(std::string library) {
  const std::optional<Elf64_Shdr> needs = Section(library, ".gnu.version_r");
  const std::optional<Elf64_Shdr> symbols = Section(library, ".dynsym");
  if (!needs || !symbols) return std::nullopt;
  for (std::uint64_t at = symbols->sh_offset + sizeof(Elf64_Sym);
       at + sizeof(Elf64_Sym) <= symbols->sh_offset + symbols->sh_size; at += sizeof(Elf64_Sym)) {
    const std::optional<Elf64_Sym> symbol = Read<Elf64_Sym>(library, at);
    if (symbol && symbol->st_shndx != SHN_UNDEF && symbol->st_name != 0) {
      Write(library, needs->sh_offset + offsetof(Elf64_Verneed, vn_file), symbol->st_name);
      return library;
    }
  }
  return std::nullopt;
}

}  // namespace test_support
