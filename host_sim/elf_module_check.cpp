#include "host_sim/elf_module_check.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace host_sim {
namespace {

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);
using Dyn = ElfW(Dyn);
using Sym = ElfW(Sym);
using Addr = ElfW(Addr);

constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
#if defined(__x86_64__)
constexpr std::uint16_t kNativeMachine = EM_X86_64;
#elif defined(__i386__)
constexpr std::uint16_t kNativeMachine = EM_386;
#elif defined(__aarch64__)
constexpr std::uint16_t kNativeMachine = EM_AARCH64;
#else
constexpr std::uint16_t kNativeMachine = EM_NONE;
#endif

bool IsPowerOfTwo(std::uint64_t value) { return value != 0 && (value & (value - 1)) == 0; }

struct Segment {
  std::uint64_t vaddr;
  std::uint64_t memsz;
  std::uint64_t offset;
  std::uint64_t filesz;
};

class Checker {
 public:
  explicit Checker(const ModuleBytes& file) : file_(file) {}

  ElfModuleCheck Run() {
    ElfModuleCheck result;
    result.fault = Check();
    if (!result.fault) result.export_names = ExportNames();
    return result;
  }

 private:
  using Fault = std::optional<std::string>;

  Fault Check() {
    unsigned char ident[EI_NIDENT];
    if (file_.size() < EI_NIDENT) {
      if (file_.size() >= SELFMAG && file_.Read(0, SELFMAG, ident) &&
          std::memcmp(ident, ELFMAG, SELFMAG) == 0) {
        return "the file ends inside its ELF header";
      }
      return std::nullopt;
    }
    if (!file_.Read(0, EI_NIDENT, ident)) return "the file cannot be read";
    if (std::memcmp(ident, ELFMAG, SELFMAG) != 0) return std::nullopt;
    if (ident[EI_CLASS] != kNativeClass || ident[EI_DATA] != ELFDATA2LSB) return std::nullopt;
    Ehdr header;
    if (!file_.Read(0, sizeof header, &header)) return "the file ends inside its ELF header";
    if (header.e_machine != kNativeMachine || header.e_type != ET_DYN) return std::nullopt;
    if (Fault fault = CheckProgramHeaders(header)) return fault;
    if (!dynamic_) return std::nullopt;  // the loader says that it has none
    if (Fault fault = CheckDynamicSection()) return fault;
    if (Fault fault = CheckStringTable()) return fault;
    return CheckHashTables();
  }

  // The segment that maps [address, address + size), or nullptr.
  const Segment* Holding(std::uint64_t address, std::uint64_t size) const {
    for (const Segment& segment : loads_) {
      if (address >= segment.vaddr && size <= segment.memsz &&
          address - segment.vaddr <= segment.memsz - size) {
        return &segment;
      }
    }
    return nullptr;
  }

  // The `count` items of type T at `address` of the loaded image, as the
  // loader maps them: from the file where the segment has file bytes, else
  // zeros. nullopt when they do not all lie in one segment, or come to more
  // than kMostTableBytes.
  template <typename T>
  std::optional<std::vector<T>> TableAt(std::uint64_t address, std::uint64_t count) const {
    if (count > kMostTableBytes / sizeof(T)) return std::nullopt;
    const std::uint64_t bytes = count * sizeof(T);
    const Segment* segment = Holding(address, bytes);
    if (segment == nullptr) return std::nullopt;
    std::vector<T> items(static_cast<std::size_t>(count));
    const std::uint64_t at = address - segment->vaddr;
    if (at < segment->filesz && bytes > 0) {
      const std::uint64_t from_file = std::min(bytes, segment->filesz - at);
      if (!file_.Read(segment->offset + at, static_cast<std::size_t>(from_file), items.data())) {
        return std::nullopt;
      }
    }
    return items;
  }

  // The items of type T from `address` to the end of its segment, at most
  // kMostTableBytes of them.
  template <typename T>
  std::optional<std::vector<T>> RestOfSegmentAt(std::uint64_t address) const {
    const Segment* segment = Holding(address, 0);
    if (segment == nullptr) return std::nullopt;
    const std::uint64_t room = (segment->vaddr + segment->memsz - address) / sizeof(T);
    return TableAt<T>(address, std::min<std::uint64_t>(room, kMostTableBytes / sizeof(T)));
  }

  Fault CheckProgramHeaders(const Ehdr& header) {
    if (header.e_phentsize != sizeof(Phdr))
      return "its program headers are not of this system's size";
    const std::optional<std::vector<Phdr>> headers =
        file_.ReadTable<Phdr>(header.e_phoff, header.e_phnum);
    if (!headers) return "the file ends inside its program headers";
    for (const Phdr& ph : *headers) {
      if (ph.p_type != PT_LOAD) continue;
      if (ph.p_offset > file_.size() || ph.p_filesz > file_.size() - ph.p_offset) {
        return "the file ends inside a segment that is loaded (" + std::to_string(file_.size()) +
               " bytes, the segment runs to " + std::to_string(ph.p_offset + ph.p_filesz) + ")";
      }
      loads_.push_back({ph.p_vaddr, ph.p_memsz, ph.p_offset, std::min(ph.p_filesz, ph.p_memsz)});
    }
    for (const Phdr& ph : *headers) {
      if (ph.p_type == PT_DYNAMIC) dynamic_ = ph.p_vaddr;
    }
    return std::nullopt;
  }

  Fault CheckDynamicSection() {
    const std::optional<std::vector<Dyn>> entries = RestOfSegmentAt<Dyn>(*dynamic_);
    if (!entries || entries->empty()) return "its dynamic section lies outside its loaded segments";
    for (const Dyn& entry : *entries) {
      const std::uint64_t value = entry.d_un.d_val;
      switch (entry.d_tag) {
        case DT_NULL:
          return std::nullopt;
        case DT_STRTAB:
          string_table_ = value;
          break;
        case DT_STRSZ:
          string_table_size_ = value;
          break;
        case DT_SYMTAB:
          symbol_table_ = value;
          break;
        case DT_HASH:
          hash_ = value;
          break;
        case DT_GNU_HASH:
          gnu_hash_ = value;
          break;
        default:
          break;
      }
    }
    return "its dynamic section has no end within its segment";
  }

  // The loader reads every name (a library it needs, a symbol's) from the
  // string table, which the format ends with a NUL byte.
  Fault CheckStringTable() {
    if (!string_table_ || !string_table_size_) return std::nullopt;
    std::optional<std::vector<char>> strings = TableAt<char>(*string_table_, *string_table_size_);
    if (!strings) return "its string table lies outside its loaded segments";
    if (strings->empty() || strings->back() != '\0') return "its string table has no end";
    strings_ = std::move(*strings);
    return std::nullopt;
  }

  Fault CheckHashTables() {
    if (hash_) {
      const std::optional<std::uint64_t> count = HashTableSymbols(*hash_);
      if (!count) return "its hash table does not hold";
      symbols_ = *count;
    }
    if (gnu_hash_) {
      const std::optional<std::uint64_t> count = GnuHashTableSymbols(*gnu_hash_);
      if (!count) return "its GNU hash table does not hold";
      symbols_ = std::max(symbols_, *count);
      // The symbols below the first hashed one are the ones the module
      // needs: none of them is an export.
      first_hashed_ = std::min<std::uint64_t>(gnu_first_, symbols_);
    }
    return std::nullopt;
  }

  // The symbol count of a DT_HASH table, its header's chain count, when the
  // table lies in a segment and each bucket's chain ends there visiting no
  // symbol twice, as the loader's lookups walk it; nullopt when not.
  std::optional<std::uint64_t> HashTableSymbols(std::uint64_t address) const {
    const std::optional<std::vector<std::uint32_t>> head = TableAt<std::uint32_t>(address, 2);
    if (!head) return std::nullopt;
    const std::uint64_t buckets = (*head)[0];
    const std::uint64_t chains = (*head)[1];
    const std::optional<std::vector<std::uint32_t>> table =
        TableAt<std::uint32_t>(address, 2 + buckets + chains);
    if (!table) return std::nullopt;
    std::vector<bool> seen(static_cast<std::size_t>(chains));
    for (std::uint64_t b = 0; b < buckets; ++b) {
      for (std::uint64_t i = (*table)[2 + b]; i != STN_UNDEF; i = (*table)[2 + buckets + i]) {
        if (i >= chains || seen[i]) return std::nullopt;
        seen[i] = true;
      }
    }
    return chains;
  }

  // The symbol count that a DT_GNU_HASH table's chains give: one past the
  // last symbol of the last chain, or the first hashed symbol when every
  // bucket is empty. nullopt when the table does not hold as the loader
  // reads it: at least one bucket (it divides by their number), a power of
  // two of bloom words (it asserts that), every chain ending (an entry with
  // its low bit set) in the table's segment.
  std::optional<std::uint64_t> GnuHashTableSymbols(std::uint64_t address) {
    const std::optional<std::vector<std::uint32_t>> head = TableAt<std::uint32_t>(address, 4);
    if (!head) return std::nullopt;
    const std::uint64_t buckets = (*head)[0];
    gnu_first_ = (*head)[1];
    const std::uint64_t bloom_words = (*head)[2];
    if (buckets == 0 || !IsPowerOfTwo(bloom_words)) return std::nullopt;
    const std::uint64_t bloom = address + 4 * sizeof(std::uint32_t);
    if (!TableAt<Addr>(bloom, bloom_words)) return std::nullopt;
    const std::uint64_t bucket_address = bloom + bloom_words * sizeof(Addr);
    const std::optional<std::vector<std::uint32_t>> bucket_table =
        TableAt<std::uint32_t>(bucket_address, buckets);
    if (!bucket_table) return std::nullopt;
    const std::optional<std::vector<std::uint32_t>> chains =
        RestOfSegmentAt<std::uint32_t>(bucket_address + buckets * sizeof(std::uint32_t));
    if (!chains) return std::nullopt;
    std::uint64_t symbols = gnu_first_;
    for (const std::uint32_t start : *bucket_table) {
      if (start == 0) continue;
      if (start < gnu_first_) return std::nullopt;
      std::uint64_t i = start - gnu_first_;
      for (;; ++i) {
        if (i >= chains->size()) return std::nullopt;
        if (((*chains)[i] & 1) != 0) break;
      }
      symbols = std::max(symbols, gnu_first_ + i + 1);
    }
    return symbols;
  }

  // The functions the module defines and exports, as far as the symbol
  // table and the string table hold them.
  std::vector<std::string> ExportNames() const {
    std::vector<std::string> names;
    if (!symbol_table_ || strings_.empty()) return names;
    const std::optional<std::vector<Sym>> table = TableAt<Sym>(*symbol_table_, symbols_);
    if (!table) return names;
    for (std::uint64_t i = first_hashed_; i < table->size(); ++i) {
      const Sym& symbol = (*table)[i];
      const unsigned type = ELF64_ST_TYPE(symbol.st_info);
      const unsigned binding = ELF64_ST_BIND(symbol.st_info);
      if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= strings_.size() ||
          (type != STT_FUNC && type != STT_GNU_IFUNC) ||
          (binding != STB_GLOBAL && binding != STB_WEAK)) {
        continue;
      }
      names.emplace_back(strings_.data() + symbol.st_name);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  }

  const ModuleBytes& file_;
  std::vector<Segment> loads_;
  std::optional<std::uint64_t> dynamic_;
  std::optional<std::uint64_t> string_table_, string_table_size_, symbol_table_, hash_, gnu_hash_;
  std::vector<char> strings_;
  std::uint64_t symbols_ = 0;
  std::uint64_t first_hashed_ = 0;
  std::uint64_t gnu_first_ = 0;
};

}  // namespace

ElfModuleCheck CheckElfModule(const ModuleBytes& file) { return Checker(file).Run(); }

}  // namespace host_sim
