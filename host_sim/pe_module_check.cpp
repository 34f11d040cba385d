#include "host_sim/pe_module_check.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host_sim {
namespace {

bool IsPowerOfTwo(std::uint64_t value) { return value != 0 && (value & (value - 1)) == 0; }

// One range of the image as the loader maps it: `size` bytes from `rva`,
// the first `file_size` of them from the file at `offset`, the rest zeros.
struct Region {
  std::uint64_t rva;
  std::uint64_t size;
  std::uint64_t offset;
  std::uint64_t file_size;
  DWORD characteristics;
};

class Checker {
 public:
  explicit Checker(const ModuleBytes& file) : file_(file) {}

  PeModuleCheck Run() {
    PeModuleCheck result;
    result.fault = Check();
    if (!result.fault) result.export_names = std::move(export_names_);
    return result;
  }

 private:
  using Fault = std::optional<std::string>;

  Fault Check() {
    IMAGE_DOS_HEADER dos;
    if (!file_.Read(0, sizeof dos, &dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) {
      return std::nullopt;
    }
    const auto nt_offset = static_cast<std::uint64_t>(static_cast<std::uint32_t>(dos.e_lfanew));
    DWORD signature = 0;
    IMAGE_FILE_HEADER header;
    if (!file_.Read(nt_offset, sizeof signature, &signature) || signature != IMAGE_NT_SIGNATURE ||
        !file_.Read(nt_offset + sizeof signature, sizeof header, &header)) {
      return std::nullopt;
    }
    if (header.Machine != IMAGE_FILE_MACHINE_I386) return std::nullopt;
    if (header.SizeOfOptionalHeader < offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory)) {
      return "its optional header is too short";
    }
    IMAGE_OPTIONAL_HEADER32 optional = {};
    const std::uint64_t optional_offset = nt_offset + sizeof signature + sizeof header;
    const std::size_t optional_read =
        std::min<std::size_t>(header.SizeOfOptionalHeader, sizeof optional);
    if (!file_.Read(optional_offset, optional_read, &optional)) {
      return "the file ends inside its headers";
    }
    if (optional.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) return std::nullopt;
    if (optional.NumberOfRvaAndSizes > IMAGE_NUMBEROF_DIRECTORY_ENTRIES ||
        offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory) +
                optional.NumberOfRvaAndSizes * sizeof(IMAGE_DATA_DIRECTORY) >
            header.SizeOfOptionalHeader) {
      return "its data directories do not fit its optional header";
    }
    optional_ = optional;
    if (!IsPowerOfTwo(optional.SectionAlignment) || !IsPowerOfTwo(optional.FileAlignment) ||
        optional.SizeOfHeaders > optional.SizeOfImage) {
      return "its image's sizes do not hold";
    }
    if (optional.SizeOfHeaders > file_.size()) return "the file ends inside its headers";
    regions_.push_back({0, optional.SizeOfHeaders, 0, optional.SizeOfHeaders, 0});
    if (Fault fault =
            CheckSections(optional_offset + header.SizeOfOptionalHeader, header.NumberOfSections)) {
      return fault;
    }
    return CheckExports();
  }

  IMAGE_DATA_DIRECTORY Directory(DWORD entry) const {
    if (entry >= optional_.NumberOfRvaAndSizes) return {};
    return optional_.DataDirectory[entry];
  }

  Fault CheckSections(std::uint64_t table, WORD count) {
    const std::optional<std::vector<IMAGE_SECTION_HEADER>> sections =
        file_.ReadTable<IMAGE_SECTION_HEADER>(table, count);
    if (!sections || table + count * sizeof(IMAGE_SECTION_HEADER) > optional_.SizeOfHeaders) {
      return "its section table lies outside its headers";
    }
    std::uint64_t end = optional_.SizeOfHeaders;
    for (const IMAGE_SECTION_HEADER& section : *sections) {
      const std::uint64_t size =
          section.Misc.VirtualSize != 0 ? section.Misc.VirtualSize : section.SizeOfRawData;
      const std::uint64_t raw = std::min<std::uint64_t>(section.SizeOfRawData, size);
      if (raw > 0 && (section.PointerToRawData > file_.size() ||
                      raw > file_.size() - section.PointerToRawData)) {
        return "the file ends inside a section";
      }
      if (section.VirtualAddress < end || size > optional_.SizeOfImage ||
          section.VirtualAddress > optional_.SizeOfImage - size) {
        return "its sections are not in order, overlap, or lie outside its image";
      }
      end = section.VirtualAddress + size;
      regions_.push_back(
          {section.VirtualAddress, size, section.PointerToRawData, raw, section.Characteristics});
    }
    // The loader maps each range whole pages of the section alignment, up
    // to the next one or the image's end; the bytes past a section's own
    // size are zeros.
    for (std::size_t i = 0; i < regions_.size(); ++i) {
      const std::uint64_t limit =
          i + 1 < regions_.size() ? regions_[i + 1].rva : optional_.SizeOfImage;
      const std::uint64_t alignment = optional_.SectionAlignment;
      const std::uint64_t aligned = (regions_[i].size + alignment - 1) / alignment * alignment;
      regions_[i].size = std::max(regions_[i].size, std::min(aligned, limit - regions_[i].rva));
    }
    return std::nullopt;
  }

  // The region that maps [rva, rva + size), or nullptr.
  const Region* Holding(std::uint64_t rva, std::uint64_t size) const {
    for (const Region& region : regions_) {
      if (rva >= region.rva && size <= region.size && rva - region.rva <= region.size - size) {
        return &region;
      }
    }
    return nullptr;
  }

  bool InCode(std::uint64_t rva) const {
    const Region* region = Holding(rva, 1);
    return region != nullptr && (region->characteristics & IMAGE_SCN_MEM_EXECUTE) != 0;
  }

  template <typename T>
  std::optional<std::vector<T>> TableAt(std::uint64_t rva, std::uint64_t count) const {
    if (count > kMostTableBytes / sizeof(T)) return std::nullopt;
    const std::uint64_t bytes = count * sizeof(T);
    const Region* region = Holding(rva, bytes);
    if (region == nullptr) return std::nullopt;
    std::vector<T> items(static_cast<std::size_t>(count));
    const std::uint64_t at = rva - region->rva;
    if (at < region->file_size && bytes > 0) {
      const std::uint64_t from_file = std::min(bytes, region->file_size - at);
      if (!file_.Read(region->offset + at, static_cast<std::size_t>(from_file), items.data())) {
        return std::nullopt;
      }
    }
    return items;
  }

  template <typename T>
  std::optional<T> ItemAt(std::uint64_t rva) const {
    std::optional<std::vector<T>> items = TableAt<T>(rva, 1);
    if (!items) return std::nullopt;
    return items->front();
  }

  // The NUL-terminated string at `rva`, ending within its region.
  std::optional<std::string> StringAt(std::uint64_t rva) const {
    const Region* region = Holding(rva, 1);
    if (region == nullptr) return std::nullopt;
    const std::uint64_t room = std::min(region->size - (rva - region->rva), kMostTableBytes);
    std::string text;
    constexpr std::uint64_t kStep = 256;
    for (std::uint64_t at = 0; at < room; at += kStep) {
      const std::optional<std::vector<char>> bytes =
          TableAt<char>(rva + at, std::min(kStep, room - at));
      if (!bytes) return std::nullopt;
      const auto nul = std::find(bytes->begin(), bytes->end(), '\0');
      text.append(bytes->begin(), nul);
      if (nul != bytes->end()) return text;
    }
    return std::nullopt;
  }

  // GetProcAddress reads the names, their ordinals and the functions: each
  // table lies in the image, each ordinal names a function, each name is a
  // string in the image. A function that lies in the directory itself is a
  // forwarder, a "DLL.name" string.
  Fault CheckExports() {
    const IMAGE_DATA_DIRECTORY directory = Directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (directory.Size == 0) return std::nullopt;
    const std::optional<IMAGE_EXPORT_DIRECTORY> exports =
        ItemAt<IMAGE_EXPORT_DIRECTORY>(directory.VirtualAddress);
    if (!exports) return "its export directory lies outside its image";
    const std::optional<std::vector<DWORD>> functions =
        TableAt<DWORD>(exports->AddressOfFunctions, exports->NumberOfFunctions);
    const std::optional<std::vector<DWORD>> names =
        TableAt<DWORD>(exports->AddressOfNames, exports->NumberOfNames);
    const std::optional<std::vector<WORD>> ordinals =
        TableAt<WORD>(exports->AddressOfNameOrdinals, exports->NumberOfNames);
    if (!functions || !names || !ordinals) return "its export tables lie outside its image";
    if (exports->Name != 0 && !StringAt(exports->Name))
      return "its export directory's name lies outside its image";
    const auto forwards = [&directory](DWORD rva) {
      return rva >= directory.VirtualAddress && rva - directory.VirtualAddress < directory.Size;
    };
    for (const DWORD function : *functions) {
      if (function == 0) continue;
      if (forwards(function) ? !StringAt(function) : !Holding(function, 1)) {
        return "an exported function lies outside its image";
      }
    }
    for (std::size_t i = 0; i < names->size(); ++i) {
      const std::optional<std::string> name = StringAt((*names)[i]);
      if (!name) return "an export's name lies outside its image";
      if ((*ordinals)[i] >= functions->size()) return "an export's ordinal names no function";
      const DWORD function = (*functions)[(*ordinals)[i]];
      if (!forwards(function) && InCode(function)) export_names_.push_back(*name);
    }
    std::sort(export_names_.begin(), export_names_.end());
    export_names_.erase(std::unique(export_names_.begin(), export_names_.end()),
                        export_names_.end());
    return std::nullopt;
  }

  const ModuleBytes& file_;
  IMAGE_OPTIONAL_HEADER32 optional_ = {};
  std::vector<Region> regions_;
  std::vector<std::string> export_names_;
};

}  // namespace

PeModuleCheck CheckPeModule(const ModuleBytes& file) { return Checker(file).Run(); }

}  // namespace host_sim
