// The fields of a 32-bit Windows DLL that the corpus changes.
#include <windows.h>

#include <cstddef>
#include <cstring>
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

  // The file offset of the image's address `rva`, by the section table.
  std::optional<std::uint64_t> OffsetOf(std::uint64_t rva) const {
    for (const IMAGE_SECTION_HEADER& section : sections_) {
      if (rva >= section.VirtualAddress && rva - section.VirtualAddress < section.SizeOfRawData) {
        return section.PointerToRawData + (rva - section.VirtualAddress);
      }
    }
    return std::nullopt;
  }

  // `count` records of `size` bytes from the image's `rva`, each with its
  // fields at the offsets and sizes of `layout`.
  void AddRecords(
      const std::string& table, std::optional<std::uint64_t> rva, std::size_t count,
      std::size_t size,
      const std::vector<std::pair<const char*, std::pair<unsigned, unsigned>>>& layout) {
    if (!rva) return;
    const std::optional<std::uint64_t> offset = OffsetOf(*rva);
    if (!offset) return;
    for (std::size_t i = 0; i < count; ++i) {
      for (const auto& [name, place] : layout) {
        Add(table + "[" + std::to_string(i) + "]." + name, *offset + i * size + place.first,
            place.second);
      }
    }
  }

  std::vector<IMAGE_SECTION_HEADER> sections_;
  std::vector<ModuleField> fields_;
};

#define FIELD(type, member) #member, offsetof(type, member), sizeof(type::member)

}  // namespace

std::vector<ModuleField> FieldsOf(const std::string& module) {
  FieldList list;
  const std::optional<IMAGE_DOS_HEADER> dos = Read<IMAGE_DOS_HEADER>(module, 0);
  if (!dos) return {};
  list.Add(FIELD(IMAGE_DOS_HEADER, e_magic));
  list.Add(FIELD(IMAGE_DOS_HEADER, e_lfanew));
  const std::uint64_t nt = static_cast<std::uint32_t>(dos->e_lfanew);
  const std::optional<IMAGE_NT_HEADERS32> headers = Read<IMAGE_NT_HEADERS32>(module, nt);
  if (!headers) return {};
  list.Add("Signature", nt, 4);
  const std::uint64_t file_header = nt + 4;
  for (const auto& [name, offset, size] :
       {std::tuple{FIELD(IMAGE_FILE_HEADER, Machine)},
        std::tuple{FIELD(IMAGE_FILE_HEADER, NumberOfSections)},
        std::tuple{FIELD(IMAGE_FILE_HEADER, PointerToSymbolTable)},
        std::tuple{FIELD(IMAGE_FILE_HEADER, SizeOfOptionalHeader)},
        std::tuple{FIELD(IMAGE_FILE_HEADER, Characteristics)}}) {
    list.Add(name, file_header + offset, size);
  }
  const std::uint64_t optional = file_header + sizeof(IMAGE_FILE_HEADER);
  list.Add(FIELD(IMAGE_OPTIONAL_HEADER32, AddressOfEntryPoint));
  list.fields_.back().offset += optional;
  list.fields_.back().start_code = true;
  for (const auto& [name, offset, size] :
       {std::tuple{FIELD(IMAGE_OPTIONAL_HEADER32, Magic)},
        std::tuple{FIELD(IMAGE_OPTIONAL_HEADER32, ImageBase)},
        std::tuple{FIELD(IMAGE_OPTIONAL_HEADER32, SectionAlignment)},
        std::tuple{FIELD(IMAGE_OPTIONAL_HEADER32, FileAlignment)},
        std::tuple{FIELD(IMAGE_OPTIONAL_HEADER32, SizeOfImage)},
        std::tuple{FIELD(IMAGE_OPTIONAL_HEADER32, SizeOfHeaders)},
        std::tuple{FIELD(IMAGE_OPTIONAL_HEADER32, Subsystem)},
        std::tuple{FIELD(IMAGE_OPTIONAL_HEADER32, DllCharacteristics)},
        std::tuple{FIELD(IMAGE_OPTIONAL_HEADER32, SizeOfStackReserve)},
        std::tuple{FIELD(IMAGE_OPTIONAL_HEADER32, NumberOfRvaAndSizes)}}) {
    list.Add(name, optional + offset, size);
  }
  const IMAGE_OPTIONAL_HEADER32& o = headers->OptionalHeader;
  for (DWORD d = 0; d < IMAGE_NUMBEROF_DIRECTORY_ENTRIES; ++d) {
    const std::uint64_t at = optional + offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory) + 8 * d;
    list.Add("DataDirectory[" + std::to_string(d) + "].VirtualAddress", at, 4);
    list.Add("DataDirectory[" + std::to_string(d) + "].Size", at + 4, 4);
  }
  const std::uint64_t table = optional + headers->FileHeader.SizeOfOptionalHeader;
  for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i) {
    const std::uint64_t at = table + i * sizeof(IMAGE_SECTION_HEADER);
    const std::optional<IMAGE_SECTION_HEADER> section = Read<IMAGE_SECTION_HEADER>(module, at);
    if (!section) break;
    list.sections_.push_back(*section);
    const std::string name = "section[" + std::to_string(i) + "].";
    list.Add(name + "VirtualSize", at + offsetof(IMAGE_SECTION_HEADER, Misc), 4);
    list.Add(name + "VirtualAddress", at + offsetof(IMAGE_SECTION_HEADER, VirtualAddress), 4);
    list.Add(name + "SizeOfRawData", at + offsetof(IMAGE_SECTION_HEADER, SizeOfRawData), 4);
    list.Add(name + "PointerToRawData", at + offsetof(IMAGE_SECTION_HEADER, PointerToRawData), 4);
    list.Add(name + "Characteristics", at + offsetof(IMAGE_SECTION_HEADER, Characteristics), 4);
  }
  const auto directory = [&o](DWORD entry) -> std::optional<std::uint64_t> {
    if (entry >= o.NumberOfRvaAndSizes || o.DataDirectory[entry].Size == 0) return std::nullopt;
    return o.DataDirectory[entry].VirtualAddress;
  };

  const std::optional<std::uint64_t> exports = directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
  list.AddRecords("exports", exports, 1, sizeof(IMAGE_EXPORT_DIRECTORY),
                  {{"Name", {12, 4}},
                   {"Base", {16, 4}},
                   {"NumberOfFunctions", {20, 4}},
                   {"NumberOfNames", {24, 4}},
                   {"AddressOfFunctions", {28, 4}},
                   {"AddressOfNames", {32, 4}},
                   {"AddressOfNameOrdinals", {36, 4}}});
  if (exports) {
    const std::optional<std::uint64_t> offset = list.OffsetOf(*exports);
    const std::optional<IMAGE_EXPORT_DIRECTORY> e =
        offset ? Read<IMAGE_EXPORT_DIRECTORY>(module, *offset) : std::nullopt;
    if (e) {
      list.AddRecords("exports.names", e->AddressOfNames, 4, 4, {{"rva", {0, 4}}});
      list.AddRecords("exports.ordinals", e->AddressOfNameOrdinals, 4, 2, {{"ordinal", {0, 2}}});
      list.AddRecords("exports.functions", e->AddressOfFunctions, 4, 4, {{"rva", {0, 4}}});
    }
  }
  const std::optional<std::uint64_t> imports = directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
  list.AddRecords("imports", imports, 3, sizeof(IMAGE_IMPORT_DESCRIPTOR),
                  {{"OriginalFirstThunk", {0, 4}}, {"Name", {12, 4}}, {"FirstThunk", {16, 4}}});
  if (imports) {
    for (std::size_t i = 0; i < 3; ++i) {
      const std::optional<std::uint64_t> offset =
          list.OffsetOf(*imports + i * sizeof(IMAGE_IMPORT_DESCRIPTOR));
      const std::optional<IMAGE_IMPORT_DESCRIPTOR> import =
          offset ? Read<IMAGE_IMPORT_DESCRIPTOR>(module, *offset) : std::nullopt;
      if (!import || import->Name == 0) break;
      list.AddRecords("imports[" + std::to_string(i) + "].thunks", import->OriginalFirstThunk, 3, 4,
                      {{"rva", {0, 4}}});
    }
  }
  const std::optional<std::uint64_t> relocations = directory(IMAGE_DIRECTORY_ENTRY_BASERELOC);
  list.AddRecords("relocations", relocations, 1, 8,
                  {{"VirtualAddress", {0, 4}},
                   {"SizeOfBlock", {4, 4}},
                   {"fixup[0]", {8, 2}},
                   {"fixup[1]", {10, 2}}});
  list.AddRecords("tls", directory(IMAGE_DIRECTORY_ENTRY_TLS), 1, sizeof(IMAGE_TLS_DIRECTORY32),
                  {{"StartAddressOfRawData", {0, 4}},
                   {"EndAddressOfRawData", {4, 4}},
                   {"AddressOfIndex", {8, 4}},
                   {"AddressOfCallBacks", {12, 4}}});
  list.AddRecords(
      "load_config", directory(IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG), 1,
      sizeof(IMAGE_LOAD_CONFIG_DIRECTORY32),
      {{"Size", {0, 4}},
       {"SecurityCookie", {offsetof(IMAGE_LOAD_CONFIG_DIRECTORY32, SecurityCookie), 4}}});
  return list.fields_;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> CodeRangesOf(const std::string& module) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  const std::optional<IMAGE_DOS_HEADER> dos = Read<IMAGE_DOS_HEADER>(module, 0);
  if (!dos) return ranges;
  const std::uint64_t nt = static_cast<std::uint32_t>(dos->e_lfanew);
  const std::optional<IMAGE_NT_HEADERS32> headers = Read<IMAGE_NT_HEADERS32>(module, nt);
  if (!headers) return ranges;
  const std::uint64_t table =
      nt + 4 + sizeof(IMAGE_FILE_HEADER) + headers->FileHeader.SizeOfOptionalHeader;
  for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i) {
    const std::optional<IMAGE_SECTION_HEADER> section =
        Read<IMAGE_SECTION_HEADER>(module, table + i * sizeof(IMAGE_SECTION_HEADER));
    if (!section) break;
    if ((section->Characteristics & IMAGE_SCN_MEM_EXECUTE) != 0) {
      ranges.push_back({section->PointerToRawData,
                        std::uint64_t{section->PointerToRawData} + section->SizeOfRawData});
    }
  }
  return ranges;
}

}  // namespace test_support
