// The fields of a 64-bit ELF module, this system's own, that the corpus
// changes.
#include <elf.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/host_sim/module_corpus.h"

namespace test_support {
namespace {

template <typename T>
std::optional<T> Read(const std::string& module, std::uint64_t offset) {
  if (offset > module.size() || sizeof(T) > module.size() - offset) return std::nullopt;
  T value;
  std::memcpy(&value, module.data() + offset, sizeof value);
  return value;
}

class FieldList {
 public:
  void Add(std::string name, std::uint64_t offset, unsigned size) {
    fields_.push_back({std::move(name), offset, size});
  }

  // The file offset of the image's address `address`, by the loaded segments.
  std::optional<std::uint64_t> OffsetOf(std::uint64_t address) const {
    for (const Elf64_Phdr& load : loads_) {
      if (address >= load.p_vaddr && address - load.p_vaddr < load.p_filesz) {
        return load.p_offset + (address - load.p_vaddr);
      }
    }
    return std::nullopt;
  }

  // `count` records of `size` bytes from the image's `address`, each with
  // its fields at the offsets and sizes of `layout`.
  void AddRecords(
      const std::string& table, std::optional<std::uint64_t> address, std::size_t count,
      std::size_t size,
      const std::vector<std::pair<const char*, std::pair<unsigned, unsigned>>>& layout) {
    if (!address) return;
    const std::optional<std::uint64_t> offset = OffsetOf(*address);
    if (!offset) return;
    for (std::size_t i = 0; i < count; ++i) {
      for (const auto& [name, place] : layout) {
        Add(table + "[" + std::to_string(i) + "]." + name, *offset + i * size + place.first,
            place.second);
      }
    }
  }

  std::vector<Elf64_Phdr> loads_;
  std::vector<ModuleField> fields_;
};

}  // namespace

std::vector<ModuleField> FieldsOf(const std::string& module) {
  FieldList list;
  const std::optional<Elf64_Ehdr> header = Read<Elf64_Ehdr>(module, 0);
  if (!header) return {};
  for (const auto& [name, offset, size] :
       std::initializer_list<std::tuple<const char*, std::size_t, unsigned>>{
           {"e_ident[EI_CLASS]", EI_CLASS, 1},
           {"e_ident[EI_DATA]", EI_DATA, 1},
           {"e_ident[EI_VERSION]", EI_VERSION, 1},
           {"e_ident[EI_OSABI]", EI_OSABI, 1},
           {"e_type", offsetof(Elf64_Ehdr, e_type), 2},
           {"e_machine", offsetof(Elf64_Ehdr, e_machine), 2},
           {"e_version", offsetof(Elf64_Ehdr, e_version), 4},
           {"e_entry", offsetof(Elf64_Ehdr, e_entry), 8},
           {"e_phoff", offsetof(Elf64_Ehdr, e_phoff), 8},
           {"e_shoff", offsetof(Elf64_Ehdr, e_shoff), 8},
           {"e_ehsize", offsetof(Elf64_Ehdr, e_ehsize), 2},
           {"e_phentsize", offsetof(Elf64_Ehdr, e_phentsize), 2},
           {"e_phnum", offsetof(Elf64_Ehdr, e_phnum), 2},
           {"e_shentsize", offsetof(Elf64_Ehdr, e_shentsize), 2},
           {"e_shnum", offsetof(Elf64_Ehdr, e_shnum), 2},
           {"e_shstrndx", offsetof(Elf64_Ehdr, e_shstrndx), 2},
       }) {
    list.Add(name, offset, size);
  }

  std::optional<std::uint64_t> dynamic;
  for (std::uint64_t i = 0; i < header->e_phnum; ++i) {
    const std::uint64_t at = header->e_phoff + i * sizeof(Elf64_Phdr);
    const std::optional<Elf64_Phdr> ph = Read<Elf64_Phdr>(module, at);
    if (!ph) break;
    if (ph->p_type == PT_LOAD) list.loads_.push_back(*ph);
    if (ph->p_type == PT_DYNAMIC) dynamic = ph->p_vaddr;
    const std::string name = "phdr[" + std::to_string(i) + "].";
    list.Add(name + "p_type", at + offsetof(Elf64_Phdr, p_type), 4);
    list.Add(name + "p_flags", at + offsetof(Elf64_Phdr, p_flags), 4);
    list.Add(name + "p_offset", at + offsetof(Elf64_Phdr, p_offset), 8);
    list.Add(name + "p_vaddr", at + offsetof(Elf64_Phdr, p_vaddr), 8);
    list.Add(name + "p_filesz", at + offsetof(Elf64_Phdr, p_filesz), 8);
    list.Add(name + "p_memsz", at + offsetof(Elf64_Phdr, p_memsz), 8);
    list.Add(name + "p_align", at + offsetof(Elf64_Phdr, p_align), 8);
  }
  // Section headers, which the loader does not read: a few of their fields.
  for (std::uint64_t i = 0; i < header->e_shnum; i += 4) {
    const std::uint64_t at = header->e_shoff + i * sizeof(Elf64_Shdr);
    list.Add("shdr[" + std::to_string(i) + "].sh_offset", at + offsetof(Elf64_Shdr, sh_offset), 8);
    list.Add("shdr[" + std::to_string(i) + "].sh_size", at + offsetof(Elf64_Shdr, sh_size), 8);
  }

  // The dynamic section's entries, and the tables they name.
  std::optional<std::uint64_t> symtab, gnu_hash, versym, verneed, rela, jmprel;
  std::uint64_t rela_size = 0, jmprel_size = 0;
  if (dynamic) {
    const std::optional<std::uint64_t> offset = list.OffsetOf(*dynamic);
    for (std::uint64_t i = 0; offset; ++i) {
      const std::uint64_t at = *offset + i * sizeof(Elf64_Dyn);
      const std::optional<Elf64_Dyn> entry = Read<Elf64_Dyn>(module, at);
      if (!entry || entry->d_tag == DT_NULL) break;
      const std::string name =
          "dynamic[" + std::to_string(i) + "] (tag " + std::to_string(entry->d_tag) + ")";
      list.Add(name + ".d_tag", at, 8);
      list.Add(name + ".d_val", at + 8, 8);
      const std::uint64_t value = entry->d_un.d_val;
      switch (entry->d_tag) {
        case DT_SYMTAB:
          symtab = value;
          break;
        case DT_GNU_HASH:
          gnu_hash = value;
          break;
        case DT_VERSYM:
          versym = value;
          break;
        case DT_VERNEED:
          verneed = value;
          break;
        case DT_RELA:
          rela = value;
          break;
        case DT_RELASZ:
          rela_size = value;
          break;
        case DT_JMPREL:
          jmprel = value;
          break;
        case DT_PLTRELSZ:
          jmprel_size = value;
          break;
        default:
          break;
      }
    }
  }
  const std::vector<std::pair<const char*, std::pair<unsigned, unsigned>>> kSymbol = {
      {"st_name", {0, 4}},  {"st_info", {4, 1}},  {"st_other", {5, 1}},
      {"st_shndx", {6, 2}}, {"st_value", {8, 8}}, {"st_size", {16, 8}}};
  list.AddRecords("dynsym", symtab, 10, sizeof(Elf64_Sym), kSymbol);
  list.AddRecords("gnu_hash", gnu_hash, 1, 16,
                  {{"nbuckets", {0, 4}},
                   {"symoffset", {4, 4}},
                   {"bloom_size", {8, 4}},
                   {"bloom_shift", {12, 4}}});
  if (gnu_hash) {
    const std::optional<std::uint64_t> offset = list.OffsetOf(*gnu_hash);
    const std::optional<std::uint32_t> bloom_words =
        offset ? Read<std::uint32_t>(module, *offset + 8) : std::nullopt;
    const std::optional<std::uint32_t> buckets =
        offset ? Read<std::uint32_t>(module, *offset) : std::nullopt;
    if (bloom_words && buckets) {
      const std::uint64_t bucket_address = *gnu_hash + 16 + 8 * std::uint64_t{*bloom_words};
      list.AddRecords("gnu_hash.bucket", bucket_address, std::min<std::uint32_t>(*buckets, 4), 4,
                      {{"start", {0, 4}}});
      list.AddRecords("gnu_hash.chain", bucket_address + 4 * std::uint64_t{*buckets}, 4, 4,
                      {{"hash", {0, 4}}});
    }
  }
  list.AddRecords("versym", versym, 6, 2, {{"version", {0, 2}}});
  list.AddRecords("verneed", verneed, 1, sizeof(Elf64_Verneed),
                  {{"vn_version", {0, 2}},
                   {"vn_cnt", {2, 2}},
                   {"vn_file", {4, 4}},
                   {"vn_aux", {8, 4}},
                   {"vn_next", {12, 4}}});
  if (verneed) {
    list.AddRecords(
        "vernaux", *verneed + sizeof(Elf64_Verneed), 2, sizeof(Elf64_Vernaux),
        {{"vna_hash", {0, 4}}, {"vna_other", {6, 2}}, {"vna_name", {8, 4}}, {"vna_next", {12, 4}}});
  }
  const std::vector<std::pair<const char*, std::pair<unsigned, unsigned>>> kRela = {
      {"r_offset", {0, 8}}, {"r_info", {8, 8}}, {"r_addend", {16, 8}}};
  list.AddRecords("rela", rela, std::min<std::uint64_t>(rela_size / sizeof(Elf64_Rela), 3),
                  sizeof(Elf64_Rela), kRela);
  if (rela && rela_size >= 3 * sizeof(Elf64_Rela)) {
    list.AddRecords("rela(last)", *rela + rela_size - 3 * sizeof(Elf64_Rela), 3, sizeof(Elf64_Rela),
                    kRela);
  }
  list.AddRecords("jmprel", jmprel, std::min<std::uint64_t>(jmprel_size / sizeof(Elf64_Rela), 3),
                  sizeof(Elf64_Rela), kRela);
  return list.fields_;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> CodeRangesOf(const std::string& module) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  const std::optional<Elf64_Ehdr> header = Read<Elf64_Ehdr>(module, 0);
  if (!header) return ranges;
  for (std::uint64_t i = 0; i < header->e_phnum; ++i) {
    const std::optional<Elf64_Phdr> ph =
        Read<Elf64_Phdr>(module, header->e_phoff + i * sizeof(Elf64_Phdr));
    if (!ph) break;
    if (ph->p_type == PT_LOAD && (ph->p_flags & PF_X) != 0) {
      ranges.push_back({ph->p_offset, ph->p_offset + ph->p_filesz});
    }
  }
  return ranges;
}

}  // namespace test_support
