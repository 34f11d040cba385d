#include "host_sim/pe_module_check.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host_sim {
namespace {

bool IsPowerOfTwo(std::uint64_t value) { return value != 0 && (value & (value - 1)) == 0; }

// The most memory an image may span, and the most steps a walk of a chain
// of records (import descriptors, thunks, relocation blocks) may take.
constexpr std::uint64_t kMostImageBytes = std::uint64_t{1} << 30;
constexpr std::uint64_t kMostChainSteps = 1 << 16;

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
        optional.SizeOfImage > kMostImageBytes || optional.SizeOfHeaders > optional.SizeOfImage ||
        optional.SizeOfHeaders > file_.size()) {
      return "its image's sizes do not hold";
    }
    regions_.push_back({0, optional.SizeOfHeaders, 0, optional.SizeOfHeaders, 0});
    if (Fault fault =
            CheckSections(optional_offset + header.SizeOfOptionalHeader, header.NumberOfSections)) {
      return fault;
    }
    if (optional.AddressOfEntryPoint != 0 && !InCode(optional.AddressOfEntryPoint)) {
      return "its entry point lies outside its code";
    }
    for (DWORD d = 0; d < optional.NumberOfRvaAndSizes; ++d) {
      const IMAGE_DATA_DIRECTORY& directory = optional.DataDirectory[d];
      // The certificates' entry is a file offset, which the loader does not read.
      if (d == IMAGE_DIRECTORY_ENTRY_SECURITY || directory.Size == 0) continue;
      if (!Holding(directory.VirtualAddress, directory.Size)) {
        return "a data directory lies outside its image";
      }
    }
    if (Directory(IMAGE_DIRECTORY_ENTRY_COM_DESCRIPTOR).Size != 0) {
      return "it is a .NET assembly, which no plug-in is";
    }
    if (Fault fault = CheckImports()) return fault;
    if (Fault fault = CheckRelocations()) return fault;
    if (Fault fault = CheckThreadLocalStorage()) return fault;
    if (Fault fault = CheckLoadConfiguration()) return fault;
    if (Fault fault = CheckResources()) return fault;
    return CheckExports();
  }

  IMAGE_DATA_DIRECTORY Directory(DWORD entry) const {
    if (entry >= optional_.NumberOfRvaAndSizes) return {};
    return optional_.DataDirectory[entry];
  }

  Fault CheckSections(std::uint64_t table, WORD count) {
    if (count == 0) return "it has no sections";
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

  bool Writable(std::uint64_t rva, std::uint64_t size) const {
    const Region* region = Holding(rva, size);
    return region != nullptr && (region->characteristics & IMAGE_SCN_MEM_WRITE) != 0;
  }

  // The image's address of the virtual address `va`, when the image lies
  // at its preferred base (the base relocations move both alike).
  std::optional<std::uint64_t> RvaOf(std::uint64_t va) const {
    if (va < optional_.ImageBase || va - optional_.ImageBase >= optional_.SizeOfImage) {
      return std::nullopt;
    }
    return va - optional_.ImageBase;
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

  // Each import descriptor, up to the empty one, names a DLL, and each of
  // its thunks an import by ordinal or by a name in the image; the table the
  // loader fills has as many entries.
  Fault CheckImports() const {
    const IMAGE_DATA_DIRECTORY directory = Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (directory.Size == 0) return std::nullopt;
    for (std::uint64_t step = 0;; ++step) {
      const std::optional<IMAGE_IMPORT_DESCRIPTOR> import = ItemAt<IMAGE_IMPORT_DESCRIPTOR>(
          directory.VirtualAddress + step * sizeof(IMAGE_IMPORT_DESCRIPTOR));
      if (step == kMostChainSteps || !import) return "its imports do not end within its image";
      if (import->Name == 0 && import->FirstThunk == 0) return std::nullopt;
      if (!StringAt(import->Name)) return "an import names a DLL outside its image";
      const DWORD names =
          import->OriginalFirstThunk != 0 ? import->OriginalFirstThunk : import->FirstThunk;
      for (std::uint64_t i = 0;; ++i) {
        const std::optional<DWORD> thunk = ItemAt<DWORD>(names + 4 * i);
        if (i == kMostChainSteps || !thunk) return "an import's thunks do not end within its image";
        if (!Holding(import->FirstThunk + 4 * i, 4)) {
          return "an import's address table lies outside its image";
        }
        if (*thunk == 0) break;
        if ((*thunk & IMAGE_ORDINAL_FLAG32) == 0 && !StringAt(std::uint64_t{*thunk} + 2)) {
          return "an import names a function outside its image";
        }
      }
    }
  }

  // Each block of base relocations fits the directory, and each fixup is of
  // a kind the loader applies and lies in the image.
  Fault CheckRelocations() const {
    const IMAGE_DATA_DIRECTORY directory = Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC);
    std::uint64_t at = 0;
    while (at + sizeof(IMAGE_BASE_RELOCATION) <= directory.Size) {
      const std::optional<IMAGE_BASE_RELOCATION> block =
          ItemAt<IMAGE_BASE_RELOCATION>(directory.VirtualAddress + at);
      if (!block || block->SizeOfBlock < sizeof(IMAGE_BASE_RELOCATION) ||
          block->SizeOfBlock > directory.Size - at || block->SizeOfBlock % 2 != 0) {
        return "a block of base relocations does not fit its directory";
      }
      const std::uint64_t count = (block->SizeOfBlock - sizeof(IMAGE_BASE_RELOCATION)) / 2;
      const std::optional<std::vector<WORD>> fixups =
          TableAt<WORD>(directory.VirtualAddress + at + sizeof(IMAGE_BASE_RELOCATION), count);
      if (!fixups) return "a block of base relocations does not fit its directory";
      for (const WORD fixup : *fixups) {
        const unsigned type = fixup >> 12;
        if (type == IMAGE_REL_BASED_ABSOLUTE) continue;
        if (type != IMAGE_REL_BASED_HIGHLOW)
          return "a base relocation is of a kind the loader does not apply";
        if (!Holding(std::uint64_t{block->VirtualAddress} + (fixup & 0xfff), 4)) {
          return "a base relocation lies outside its image";
        }
      }
      at += block->SizeOfBlock;
    }
    return std::nullopt;
  }

  // The loader writes the slot's index and calls each callback: the data,
  // the slot and the callbacks lie in the image, each callback in its code.
  Fault CheckThreadLocalStorage() const {
    const IMAGE_DATA_DIRECTORY directory = Directory(IMAGE_DIRECTORY_ENTRY_TLS);
    if (directory.Size == 0) return std::nullopt;
    const std::optional<IMAGE_TLS_DIRECTORY32> tls =
        ItemAt<IMAGE_TLS_DIRECTORY32>(directory.VirtualAddress);
    if (!tls) return "its thread-local storage directory lies outside its image";
    if (tls->StartAddressOfRawData != 0 || tls->EndAddressOfRawData != 0) {
      const std::optional<std::uint64_t> start = RvaOf(tls->StartAddressOfRawData);
      const std::optional<std::uint64_t> end = RvaOf(tls->EndAddressOfRawData);
      if (!start || !end || *end < *start || !Holding(*start, *end - *start) ||
          *end - *start > kMostTableBytes) {
        return "its thread-local storage lies outside its image";
      }
    }
    const std::optional<std::uint64_t> index = RvaOf(tls->AddressOfIndex);
    if (tls->AddressOfIndex != 0 && (!index || !Writable(*index, 4))) {
      return "its thread-local storage index lies outside its writable memory";
    }
    if (tls->AddressOfCallBacks == 0) return std::nullopt;
    const std::optional<std::uint64_t> callbacks = RvaOf(tls->AddressOfCallBacks);
    if (!callbacks) return "its thread-local storage callbacks lie outside its image";
    for (std::uint64_t i = 0;; ++i) {
      const std::optional<DWORD> callback = ItemAt<DWORD>(*callbacks + 4 * i);
      if (i == kMostChainSteps || !callback) {
        return "its thread-local storage callbacks do not end within its image";
      }
      if (*callback == 0) return std::nullopt;
      const std::optional<std::uint64_t> code = RvaOf(*callback);
      if (!code || !InCode(*code)) return "a thread-local storage callback lies outside its code";
    }
  }

  // The loader sets the security cookie that the load configuration names.
  Fault CheckLoadConfiguration() const {
    const IMAGE_DATA_DIRECTORY directory = Directory(IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG);
    if (directory.Size == 0) return std::nullopt;
    const std::optional<DWORD> size = ItemAt<DWORD>(directory.VirtualAddress);
    if (!size) return "its load configuration lies outside its image";
    constexpr std::uint64_t kCookieEnd =
        offsetof(IMAGE_LOAD_CONFIG_DIRECTORY32, SecurityCookie) + sizeof(DWORD);
    if (std::min<std::uint64_t>(*size, directory.Size) < kCookieEnd) return std::nullopt;
    const std::optional<IMAGE_LOAD_CONFIG_DIRECTORY32> config =
        ItemAt<IMAGE_LOAD_CONFIG_DIRECTORY32>(directory.VirtualAddress);
    if (!config) return "its load configuration lies outside its image";
    if (config->SecurityCookie == 0) return std::nullopt;
    const std::optional<std::uint64_t> cookie = RvaOf(config->SecurityCookie);
    if (!cookie || !Writable(*cookie, 4))
      return "its security cookie lies outside its writable memory";
    return std::nullopt;
  }

  // The loader looks for a manifest in the resource tree: every directory,
  // entry, name and data entry of its three levels lies in the directory,
  // and each resource's data in the image.
  Fault CheckResources() const {
    const IMAGE_DATA_DIRECTORY directory = Directory(IMAGE_DIRECTORY_ENTRY_RESOURCE);
    if (directory.Size == 0) return std::nullopt;
    return CheckResourceDirectory(directory, 0, 0);
  }

  Fault CheckResourceDirectory(const IMAGE_DATA_DIRECTORY& root, std::uint64_t offset,
                               int level) const {
    constexpr const char* kBroken = "its resources do not lie within their directory";
    if (offset + sizeof(IMAGE_RESOURCE_DIRECTORY) > root.Size) return kBroken;
    const std::optional<IMAGE_RESOURCE_DIRECTORY> directory =
        ItemAt<IMAGE_RESOURCE_DIRECTORY>(root.VirtualAddress + offset);
    if (!directory) return kBroken;
    const std::uint64_t count =
        std::uint64_t{directory->NumberOfNamedEntries} + directory->NumberOfIdEntries;
    const std::uint64_t entries_at = offset + sizeof(IMAGE_RESOURCE_DIRECTORY);
    if (count > (root.Size - entries_at) / sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY)) return kBroken;
    const std::optional<std::vector<IMAGE_RESOURCE_DIRECTORY_ENTRY>> entries =
        TableAt<IMAGE_RESOURCE_DIRECTORY_ENTRY>(root.VirtualAddress + entries_at, count);
    if (!entries) return kBroken;
    for (const IMAGE_RESOURCE_DIRECTORY_ENTRY& entry : *entries) {
      if (entry.NameIsString) {
        const std::uint64_t name = entry.NameOffset;
        const std::optional<WORD> length =
            name + 2 <= root.Size ? ItemAt<WORD>(root.VirtualAddress + name) : std::nullopt;
        if (!length || 2 + 2 * std::uint64_t{*length} > root.Size - name) return kBroken;
      }
      if (entry.DataIsDirectory) {
        if (level == 2) return kBroken;
        if (Fault fault = CheckResourceDirectory(root, entry.OffsetToDirectory, level + 1)) {
          return fault;
        }
        continue;
      }
      const std::uint64_t data = entry.OffsetToData;
      if (data + sizeof(IMAGE_RESOURCE_DATA_ENTRY) > root.Size) return kBroken;
      const std::optional<IMAGE_RESOURCE_DATA_ENTRY> resource =
          ItemAt<IMAGE_RESOURCE_DATA_ENTRY>(root.VirtualAddress + data);
      if (!resource || !Holding(resource->OffsetToData, resource->Size)) {
        return "a resource's data lies outside its image";
      }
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
