#include "host_sim/elf_module_check.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

namespace host_sim {
namespace {

using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);
using Dyn = ElfW(Dyn);
using Sym = ElfW(Sym);
using Rela = ElfW(Rela);
using Addr = ElfW(Addr);
using Verneed = ElfW(Verneed);
using Vernaux = ElfW(Vernaux);
using Verdef = ElfW(Verdef);
using Verdaux = ElfW(Verdaux);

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

#if defined(__x86_64__)
constexpr std::uint64_t kRelativeType = R_X86_64_RELATIVE;
#else
constexpr std::uint64_t kRelativeType = 0;
#endif

// Walks of a chain of records (versions, notes) that take more steps than
// this are refused: the loader follows them to their end.
constexpr int kMostChainSteps = 1 << 16;

[[maybe_unused]] std::string Hex(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  return "0x" + text;
}

// st_info and r_info, taken apart the same way in both classes as in this
// program's.
constexpr unsigned SymbolType(unsigned char info) { return info & 0xf; }
constexpr unsigned SymbolBinding(unsigned char info) { return info >> 4; }
constexpr std::uint64_t RelocationType(std::uint64_t info) {
  return kNativeClass == ELFCLASS64 ? info & 0xffffffff : info & 0xff;
}
constexpr std::uint64_t RelocationSymbol(std::uint64_t info) {
  return kNativeClass == ELFCLASS64 ? info >> 32 : info >> 8;
}

bool IsPowerOfTwo(std::uint64_t value) { return value != 0 && (value & (value - 1)) == 0; }

struct Segment {
  std::uint64_t vaddr;
  std::uint64_t memsz;
  std::uint64_t offset;
  std::uint64_t filesz;
  std::uint32_t flags;
};

// The dynamic section's entries that the loader reads, by tag.
struct DynamicInfo {
  std::vector<std::uint64_t> strings;  // string offsets: needed, soname, paths
  std::vector<std::uint64_t> needed;
  std::optional<std::uint64_t> value[38];  // tags below DT_NUM (and the RELR ones)
  std::optional<std::uint64_t> gnu_hash, versym, verdef, verneed, flags_1, relacount;

  const std::optional<std::uint64_t>& operator[](std::size_t tag) const { return value[tag]; }
};

class Checker {
 public:
  explicit Checker(const ModuleBytes& file) : file_(file) {}

  ElfModuleCheck Run() {
    ElfModuleCheck result;
    result.fault = Check();
    if (!result.fault) result.export_names = std::move(export_names_);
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
    if (Fault fault = CheckDynamicSection()) return fault;
    if (Fault fault = CheckStringsAndSymbols()) return fault;
    if (Fault fault = CheckVersions()) return fault;
    if (Fault fault = CheckRelocations()) return fault;
    return CheckInitFunctions();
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

  bool InCode(std::uint64_t address) const {
    const Segment* segment = Holding(address, 1);
    return segment != nullptr && (segment->flags & PF_X) != 0;
  }

  // The `count` items of type T at `address` of the loaded image, as the
  // loader sees them: from the file where the segment has file bytes, else
  // zeros. nullopt when they do not all lie in one segment, or come to
  // more than kMostTableBytes.
  template <typename T>
  std::optional<std::vector<T>> TableAt(std::uint64_t address, std::uint64_t count) const {
    if (count > kMostTableBytes / sizeof(T)) return std::nullopt;
    const std::uint64_t bytes = count * sizeof(T);
    const Segment* segment = Holding(address, bytes);
    if (segment == nullptr || (segment->flags & PF_R) == 0) return std::nullopt;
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

  template <typename T>
  std::optional<T> ItemAt(std::uint64_t address) const {
    std::optional<std::vector<T>> items = TableAt<T>(address, 1);
    if (!items) return std::nullopt;
    return items->front();
  }

  // The NUL-terminated string at `offset` of the string table.
  std::optional<std::string_view> StringAt(std::uint64_t offset) const {
    if (offset >= strings_.size()) return std::nullopt;
    return std::string_view(strings_.data() + offset);
  }

  Fault CheckProgramHeaders(const Ehdr& header) {
    if (header.e_phnum == 0) return "it has no program headers";
    if (header.e_phentsize != sizeof(Phdr))
      return "its program headers are not of this system's size";
    const std::optional<std::vector<Phdr>> headers =
        file_.ReadTable<Phdr>(header.e_phoff, header.e_phnum);
    if (!headers) return "the file ends inside its program headers";
    std::vector<Phdr> others;
    for (const Phdr& ph : *headers) {
      if (ph.p_type != PT_LOAD) {
        others.push_back(ph);
        continue;
      }
      if (ph.p_offset > file_.size() || ph.p_filesz > file_.size() - ph.p_offset) {
        return "the file ends inside a segment that is loaded (" + std::to_string(file_.size()) +
               " bytes, the segment runs to " + std::to_string(ph.p_offset + ph.p_filesz) + ")";
      }
      if (ph.p_filesz > ph.p_memsz) return "a loaded segment holds more of the file than it maps";
      if ((ph.p_flags & (PF_R | PF_W | PF_X)) == 0)
        return "a loaded segment can be neither read, written nor run";
      if (ph.p_align > 1 &&
          (!IsPowerOfTwo(ph.p_align) || ((ph.p_vaddr - ph.p_offset) & (ph.p_align - 1)) != 0)) {
        return "a loaded segment is not aligned as it says";
      }
      // The loader maps the segments in one span from the first one's start;
      // a segment below another, or over it, is mapped over other memory.
      if (!loads_.empty() && ph.p_vaddr < loads_.back().vaddr + loads_.back().memsz) {
        return "its loaded segments are not in order, or overlap";
      }
      if (ph.p_memsz > kMostImageBytes || ph.p_vaddr > kMostImageBytes - ph.p_memsz) {
        return "a loaded segment lies past " + std::to_string(kMostImageBytes >> 20) + " MiB";
      }
      loads_.push_back({ph.p_vaddr, ph.p_memsz, ph.p_offset, ph.p_filesz, ph.p_flags});
    }
    if (loads_.empty()) return "it has no loaded segments";
    int dynamic_count = 0;
    for (const Phdr& ph : others) {
      if (ph.p_type == PT_DYNAMIC) {
        ++dynamic_count;
        if (Holding(ph.p_vaddr, sizeof(Dyn)) == nullptr) {
          return "its dynamic section lies outside its loaded segments";
        }
        dynamic_address_ = ph.p_vaddr;
      } else if (ph.p_type == PT_NOTE || ph.p_type == PT_GNU_PROPERTY) {
        if (Fault fault = CheckNotes(ph)) return fault;
      } else if (ph.p_type == PT_TLS) {
        if ((ph.p_align > 1 && !IsPowerOfTwo(ph.p_align)) || ph.p_filesz > ph.p_memsz ||
            ph.p_memsz > kMostTableBytes || Holding(ph.p_vaddr, ph.p_filesz) == nullptr) {
          return "its thread-local storage segment does not hold";
        }
      } else if (ph.p_type == PT_GNU_RELRO && ph.p_memsz > 0 &&
                 Holding(ph.p_vaddr, ph.p_memsz) == nullptr) {
        return "its read-only-after-relocation range lies outside its loaded segments";
      } else if (ph.p_type == PT_GNU_EH_FRAME && Holding(ph.p_vaddr, ph.p_memsz) == nullptr) {
        return "its unwinding table lies outside its loaded segments";
      }
    }
    if (dynamic_count != 1) return "it has no dynamic section, or more than one";
    return std::nullopt;
  }

  // Each note of a note segment fits the segment: the loader reads the
  // notes of the program's properties by the sizes they give.
  Fault CheckNotes(const Phdr& ph) const {
    if (ph.p_memsz == 0) return std::nullopt;
    const std::optional<std::vector<unsigned char>> notes =
        TableAt<unsigned char>(ph.p_vaddr, ph.p_memsz);
    if (!notes) return "a note segment lies outside its loaded segments";
    const std::uint64_t align = ph.p_align == 8 ? 8 : 4;
    const auto padded = [align](std::uint64_t size) { return (size + align - 1) / align * align; };
    std::uint64_t at = 0;
    for (int step = 0; at + sizeof(ElfW(Nhdr)) <= notes->size(); ++step) {
      if (step == kMostChainSteps) return "a note segment holds too many notes";
      ElfW(Nhdr) note;
      std::memcpy(&note, notes->data() + at, sizeof note);
      const std::uint64_t size = sizeof note + padded(note.n_namesz) + padded(note.n_descsz);
      if (size > notes->size() - at) return "a note runs past the end of its segment";
      at += size;
    }
    return std::nullopt;
  }

  Fault CheckDynamicSection() {
    const Segment* segment = Holding(dynamic_address_, sizeof(Dyn));
    const std::uint64_t room = (segment->vaddr + segment->memsz - dynamic_address_) / sizeof(Dyn);
    const std::optional<std::vector<Dyn>> entries =
        TableAt<Dyn>(dynamic_address_, std::min(room, kMostTableBytes / sizeof(Dyn)));
    if (!entries) return "its dynamic section cannot be read";
    bool ended = false;
    for (const Dyn& entry : *entries) {
      const auto tag = static_cast<std::uint64_t>(entry.d_tag);
      const std::uint64_t value = entry.d_un.d_val;
      if (entry.d_tag == DT_NULL) {
        ended = true;
        break;
      }
      if (tag == DT_NEEDED) info_.needed.push_back(value);
      if (tag == DT_NEEDED || tag == DT_SONAME || tag == DT_RPATH || tag == DT_RUNPATH ||
          tag == DT_AUXILIARY || tag == DT_FILTER || tag == DT_AUDIT || tag == DT_DEPAUDIT) {
        info_.strings.push_back(value);
      } else if (tag < std::size(info_.value)) {
        info_.value[tag] = value;
      } else if (tag == DT_GNU_HASH) {
        info_.gnu_hash = value;
      } else if (tag == DT_VERSYM) {
        info_.versym = value;
      } else if (tag == DT_VERDEF) {
        info_.verdef = value;
      } else if (tag == DT_VERNEED) {
        info_.verneed = value;
      } else if (tag == DT_FLAGS_1) {
        info_.flags_1 = value;
      } else if (tag == DT_RELACOUNT) {
        info_.relacount = value;
      }
    }
    if (!ended) return "its dynamic section has no end within its segment";
    if (!info_[DT_STRTAB] || !info_[DT_SYMTAB] || !info_[DT_STRSZ]) {
      return "its dynamic section names no string or symbol table";
    }
    // The loader reads each table's size, or count, by the table's entry,
    // and each table by its size's: one without the other is read through
    // nothing.
    for (const auto& [table, size] :
         {std::pair{DT_RELA, DT_RELASZ}, std::pair{DT_JMPREL, DT_PLTRELSZ},
          std::pair{DT_INIT_ARRAY, DT_INIT_ARRAYSZ}, std::pair{DT_FINI_ARRAY, DT_FINI_ARRAYSZ},
          std::pair{DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ}, std::pair{DT_RELR, DT_RELRSZ}}) {
      if (info_[static_cast<std::size_t>(table)].has_value() !=
          info_[static_cast<std::size_t>(size)].has_value()) {
        return "its dynamic section names a table without its size, or a size without its table";
      }
    }
    if (!info_[DT_HASH] && !info_.gnu_hash) return "its dynamic section names no hash table";
    for (const auto& [array, size] :
         {std::pair{DT_INIT_ARRAY, DT_INIT_ARRAYSZ}, std::pair{DT_FINI_ARRAY, DT_FINI_ARRAYSZ},
          std::pair{DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ}}) {
      if (info_[array] && info_[size]) init_arrays_.push_back({*info_[array], *info_[size]});
    }
    if (info_[DT_SYMENT] && *info_[DT_SYMENT] != sizeof(Sym)) {
      return "its symbols are not of this system's size";
    }
    if (info_[DT_RELA] &&
        (!info_[DT_RELASZ] || !info_[DT_RELAENT] || *info_[DT_RELAENT] != sizeof(Rela))) {
      return "its relocations are not of this system's size";
    }
    if (info_[DT_JMPREL] && (!info_[DT_PLTRELSZ] || *info_[DT_PLTRELSZ] == 0 || !info_[DT_PLTREL] ||
                             *info_[DT_PLTREL] != DT_RELA)) {
      return "its relocations of calls are not of this system's kind";
    }
    if (info_[DT_PLTREL] && *info_[DT_PLTREL] != DT_RELA) {
      return "its relocations of calls are not of this system's kind";
    }
    if (info_[DT_RELR] &&
        (!info_[DT_RELRSZ] || !info_[DT_RELRENT] || *info_[DT_RELRENT] != sizeof(Addr))) {
      return "its relative relocations are not of this system's size";
    }
    return std::nullopt;
  }

  Fault CheckStringsAndSymbols() {
    const std::optional<std::vector<char>> strings =
        TableAt<char>(*info_[DT_STRTAB], *info_[DT_STRSZ]);
    if (!strings) return "its string table lies outside its loaded segments";
    if (strings->empty() || strings->back() != '\0') return "its string table has no end";
    strings_ = std::move(*strings);
    for (const std::uint64_t offset : info_.strings) {
      if (!StringAt(offset)) return "a library or path it names lies past its string table";
    }
    for (const std::uint64_t offset : info_.needed) needed_.insert(std::string(*StringAt(offset)));

    std::uint64_t symbols = 0;
    if (info_[DT_HASH]) {
      std::optional<std::uint64_t> count = HashTableSymbols(*info_[DT_HASH]);
      if (!count) return "its hash table does not hold";
      symbols = *count;
    }
    if (info_.gnu_hash) {
      std::optional<std::uint64_t> count = GnuHashTableSymbols(*info_.gnu_hash);
      if (!count) return "its GNU hash table does not hold";
      symbols = std::max(symbols, *count);
    }
    const std::optional<std::vector<Sym>> table = TableAt<Sym>(*info_[DT_SYMTAB], symbols);
    if (!table) return "its symbol table lies outside its loaded segments";
    symbols_ = std::move(*table);
    for (const Sym& symbol : symbols_) {
      const std::optional<std::string_view> name = StringAt(symbol.st_name);
      if (!name) return "a symbol's name lies past its string table";
      const unsigned type = SymbolType(symbol.st_info);
      const unsigned binding = SymbolBinding(symbol.st_info);
      if (symbol.st_shndx == SHN_UNDEF) {
        // The loader finds an undefined symbol in another library only by
        // a global or weak name of default visibility.
        if (&symbol != &symbols_.front() && ((binding != STB_GLOBAL && binding != STB_WEAK) ||
                                             (symbol.st_other & 3) != STV_DEFAULT)) {
          return "it needs a symbol that no other library can give it";
        }
        continue;
      }
      // The loader calls such a symbol's resolver to find its address.
      if (type == STT_GNU_IFUNC && !InCode(symbol.st_value)) {
        return "an indirect function's resolver lies outside its code";
      }
      if (type == STT_FUNC && (binding == STB_GLOBAL || binding == STB_WEAK)) {
        export_names_.emplace_back(*name);
      }
    }
    std::sort(export_names_.begin(), export_names_.end());
    export_names_.erase(std::unique(export_names_.begin(), export_names_.end()),
                        export_names_.end());
    return std::nullopt;
  }

  // The symbol count of a DT_HASH table whose buckets and chains all name
  // symbols of the table and each symbol stands in one chain at most, so
  // that every walk ends; nullopt when it does not hold.
  std::optional<std::uint64_t> HashTableSymbols(std::uint64_t address) const {
    const std::optional<std::vector<std::uint32_t>> head = TableAt<std::uint32_t>(address, 2);
    if (!head) return std::nullopt;
    const std::uint64_t buckets = (*head)[0];
    const std::uint64_t chains = (*head)[1];
    const std::optional<std::vector<std::uint32_t>> table =
        TableAt<std::uint32_t>(address, 2 + buckets + chains);
    if (!table || chains == 0) return std::nullopt;
    std::vector<bool> seen(static_cast<std::size_t>(chains));
    for (std::uint64_t b = 0; b < buckets; ++b) {
      for (std::uint64_t i = (*table)[2 + b]; i != STN_UNDEF; i = (*table)[2 + buckets + i]) {
        if (i >= chains || seen[i]) return std::nullopt;
        seen[i] = true;
      }
    }
    return chains;
  }

  // The symbol count that a DT_GNU_HASH table's chains give, when its
  // header, bloom filter, buckets and chains hold as the loader reads them:
  // at least one bucket (the loader divides by their number), a bloom
  // filter of a power of two words (the loader asserts it), and every
  // bucket's chain ending in the table.
  std::optional<std::uint64_t> GnuHashTableSymbols(std::uint64_t address) const {
    const std::optional<std::vector<std::uint32_t>> head = TableAt<std::uint32_t>(address, 4);
    if (!head) return std::nullopt;
    const std::uint64_t buckets = (*head)[0];
    const std::uint64_t first = (*head)[1];
    const std::uint64_t bloom_words = (*head)[2];
    if (buckets == 0 || !IsPowerOfTwo(bloom_words)) return std::nullopt;
    const std::uint64_t bloom = address + 4 * sizeof(std::uint32_t);
    if (!TableAt<Addr>(bloom, bloom_words)) return std::nullopt;
    const std::uint64_t bucket_address = bloom + bloom_words * sizeof(Addr);
    const std::optional<std::vector<std::uint32_t>> bucket_table =
        TableAt<std::uint32_t>(bucket_address, buckets);
    if (!bucket_table) return std::nullopt;
    const std::uint64_t chain_address = bucket_address + buckets * sizeof(std::uint32_t);
    const Segment* segment = Holding(chain_address, 0);
    if (segment == nullptr) return std::nullopt;
    const std::uint64_t room =
        (segment->vaddr + segment->memsz - chain_address) / sizeof(std::uint32_t);
    const std::optional<std::vector<std::uint32_t>> chains =
        TableAt<std::uint32_t>(chain_address, std::min(room, kMostTableBytes / 4));
    if (!chains) return std::nullopt;
    std::uint64_t symbols = first;
    for (const std::uint32_t start : *bucket_table) {
      if (start == 0) continue;
      if (start < first) return std::nullopt;
      std::uint64_t i = start - first;
      for (;; ++i) {
        if (i >= chains->size()) return std::nullopt;
        if (((*chains)[i] & 1) != 0) break;
      }
      symbols = std::max(symbols, first + i + 1);
    }
    return symbols;
  }

  Fault CheckVersions() {
    std::uint64_t highest = 0;
    if (info_.verneed) {
      std::uint64_t at = *info_.verneed;
      for (int step = 0;; ++step) {
        const std::optional<Verneed> need = ItemAt<Verneed>(at);
        if (step == kMostChainSteps || !need) return "its needed versions do not hold";
        // The loader refuses a first record of another version by itself,
        // and reads every later one as version 1.
        if (step == 0 && need->vn_version != 1) return std::nullopt;
        const std::optional<std::string_view> file = StringAt(need->vn_file);
        // The loader asserts that it has loaded the library a version is
        // needed of, which it has only when the module names it.
        if (!file || !needed_.contains(std::string(*file))) {
          return "it needs versions of a library it does not name";
        }
        std::uint64_t aux_at = at + need->vn_aux;
        for (int aux_step = 0;; ++aux_step) {
          const std::optional<Vernaux> aux = ItemAt<Vernaux>(aux_at);
          if (aux_step == kMostChainSteps || !aux || !StringAt(aux->vna_name)) {
            return "its needed versions do not hold";
          }
          highest = std::max<std::uint64_t>(highest, aux->vna_other & 0x7fff);
          if (aux->vna_next == 0) break;
          aux_at += aux->vna_next;
        }
        if (need->vn_next == 0) break;
        at += need->vn_next;
      }
    }
    if (info_.verdef) {
      std::uint64_t at = *info_.verdef;
      for (int step = 0;; ++step) {
        const std::optional<Verdef> def = ItemAt<Verdef>(at);
        if (step == kMostChainSteps || !def) return "its versions do not hold";
        const std::optional<Verdaux> aux = ItemAt<Verdaux>(at + def->vd_aux);
        if (!aux || !StringAt(aux->vda_name)) return "its versions do not hold";
        highest = std::max<std::uint64_t>(highest, def->vd_ndx & 0x7fff);
        if (def->vd_next == 0) break;
        at += def->vd_next;
      }
    }
    // The loader reads each symbol's version at the index its entry gives,
    // from the table of versions once the module has any.
    if (highest > 0 && !info_.versym)
      return "it has versions but no table of its symbols' versions";
    if (info_.versym) {
      highest = std::max<std::uint64_t>(highest, 1);
      const std::optional<std::vector<std::uint16_t>> versions =
          TableAt<std::uint16_t>(*info_.versym, symbols_.size());
      if (!versions) return "its symbols' versions lie outside its loaded segments";
      for (const std::uint16_t version : *versions) {
        if ((version & 0x7fff) > highest) return "a symbol names a version it does not have";
      }
    }
    return std::nullopt;
  }

  Fault CheckRelocations() {
    // Where a relocation may write: writable memory, or any loaded memory of
    // a module that asks for its code to be written.
    const bool writes_code =
        info_[DT_TEXTREL].has_value() || (info_[DT_FLAGS] && (*info_[DT_FLAGS] & DF_TEXTREL) != 0);
    for (const auto& [table, size] : {std::pair{info_[DT_RELA], info_[DT_RELASZ]},
                                      std::pair{info_[DT_JMPREL], info_[DT_PLTRELSZ]}}) {
      if (!table) continue;
      if (*size % sizeof(Rela) != 0) return "its relocations do not fill their table";
      const std::optional<std::vector<Rela>> relocations =
          TableAt<Rela>(*table, *size / sizeof(Rela));
      if (!relocations) return "its relocations lie outside its loaded segments";
      const bool calls = table == info_[DT_JMPREL];
      for (const Rela& relocation : *relocations) {
        if (Fault fault = CheckRelocation(relocation, calls, writes_code)) return fault;
      }
      // The loader asserts that as many of the first relocations as
      // DT_RELACOUNT says are relative ones.
      if (table == info_[DT_RELA] && info_.relacount && kNativeMachine == EM_X86_64) {
        const std::uint64_t relative =
            std::min<std::uint64_t>(*info_.relacount, relocations->size());
        for (std::uint64_t i = 0; i < relative; ++i) {
          if (RelocationType((*relocations)[i].r_info) != kRelativeType) {
            return "it counts more relative relocations than it has";
          }
        }
      }
    }
    if (info_[DT_RELR]) {
      if (*info_[DT_RELRSZ] % sizeof(Addr) != 0) return "its relocations do not fill their table";
      const std::optional<std::vector<Addr>> entries =
          TableAt<Addr>(*info_[DT_RELR], *info_[DT_RELRSZ] / sizeof(Addr));
      if (!entries) return "its relocations lie outside its loaded segments";
      std::uint64_t next = 0;
      for (const Addr entry : *entries) {
        if ((entry & 1) == 0) {
          if (Fault fault = CheckRelativeTarget(entry, std::nullopt, writes_code)) return fault;
          next = entry + sizeof(Addr);
          continue;
        }
        for (unsigned bit = 1; bit < 8 * sizeof(Addr); ++bit) {
          if (((entry >> bit) & 1) != 0) {
            const std::uint64_t target = next + (bit - 1) * sizeof(Addr);
            if (Fault fault = CheckRelativeTarget(target, std::nullopt, writes_code)) return fault;
          }
        }
        next += (8 * sizeof(Addr) - 1) * sizeof(Addr);
      }
    }
    return std::nullopt;
  }

  // A relative relocation's target: where it writes, and what the loader
  // then finds there (the addend; for a packed one, the file's bytes).
  Fault CheckRelativeTarget(std::uint64_t target, std::optional<std::uint64_t> addend,
                            bool writes_code) {
    const Segment* segment = Holding(target, sizeof(Addr));
    if (segment == nullptr || (!writes_code && (segment->flags & PF_W) == 0)) {
      return "a relocation writes outside its writable memory";
    }
    if (!addend) {
      const std::optional<Addr> value = ItemAt<Addr>(target);
      if (!value) return "a relocation writes outside its writable memory";
      addend = *value;
    }
    if (InInitArrays(target)) relative_values_.insert({target, *addend});
    return std::nullopt;
  }

  // True iff `address` is a slot of an array of init or fini functions,
  // whose values CheckInitFunctions checks.
  bool InInitArrays(std::uint64_t address) const {
    for (const auto& [start, size] : init_arrays_) {
      if (address >= start && address - start < size) return true;
    }
    return false;
  }

  // A relocation: of a kind the loader applies (for `calls`, one that fills
  // a slot of a call: the loader applies each of those as such), naming a
  // symbol of the table, writing where the module may be written (a slot
  // of the global offset table, at its alignment).
  Fault CheckRelocation(const Rela& relocation, bool calls, bool writes_code) {
    const std::uint64_t type = RelocationType(relocation.r_info);
    const std::uint64_t symbol = RelocationSymbol(relocation.r_info);
    if (symbol >= symbols_.size()) return "a relocation names a symbol past its symbol table";
    std::uint64_t width = sizeof(Addr);
    if constexpr (kNativeMachine == EM_X86_64) {
      if (calls && type != R_X86_64_JUMP_SLOT && type != R_X86_64_IRELATIVE) {
        return "a relocation of a call is of another kind";
      }
      if ((type == R_X86_64_JUMP_SLOT || type == R_X86_64_GLOB_DAT) &&
          relocation.r_offset % sizeof(Addr) != 0) {
        return "a relocation fills a slot of its offset table out of line";
      }
      switch (type) {
        case R_X86_64_NONE:
          return std::nullopt;
        case R_X86_64_RELATIVE:
          return CheckRelativeTarget(relocation.r_offset,
                                     static_cast<std::uint64_t>(relocation.r_addend), writes_code);
        case R_X86_64_IRELATIVE:
          if (!InCode(static_cast<std::uint64_t>(relocation.r_addend))) {
            return "an indirect function's resolver lies outside its code";
          }
          break;
        case R_X86_64_64:
          // A symbol's address: an init or fini function's, where the
          // relocation fills an array of them.
          if (symbols_[symbol].st_shndx != SHN_UNDEF && InInitArrays(relocation.r_offset)) {
            relative_values_.insert(
                {relocation.r_offset,
                 symbols_[symbol].st_value + static_cast<std::uint64_t>(relocation.r_addend)});
          }
          break;
        case R_X86_64_GLOB_DAT:
        case R_X86_64_JUMP_SLOT:
        case R_X86_64_DTPMOD64:
        case R_X86_64_DTPOFF64:
        case R_X86_64_TPOFF64:
        case R_X86_64_SIZE64:
          break;
        case R_X86_64_TLSDESC:
          width = 2 * sizeof(Addr);
          break;
        case R_X86_64_PC32:
        case R_X86_64_32:
        case R_X86_64_SIZE32:
          width = 4;
          break;
        default:
          return "a relocation is of a kind the loader does not know (" + Hex(type) + ")";
      }
    }
    const Segment* segment = Holding(relocation.r_offset, width);
    if (segment == nullptr || (!writes_code && (segment->flags & PF_W) == 0)) {
      return "a relocation writes outside its writable memory";
    }
    return std::nullopt;
  }

  // The loader calls the module's init and fini functions, the ones of
  // DT_INIT and DT_FINI and each address of their arrays, which the
  // relocations fill in: each must lie in its code.
  Fault CheckInitFunctions() const {
    for (const std::size_t tag : {DT_INIT, DT_FINI}) {
      if (info_[tag] && !InCode(*info_[tag]))
        return "an init or fini function lies outside its code";
    }
    for (const auto& [array, size] :
         {std::pair{info_[DT_INIT_ARRAY], info_[DT_INIT_ARRAYSZ]},
          std::pair{info_[DT_FINI_ARRAY], info_[DT_FINI_ARRAYSZ]},
          std::pair{info_[DT_PREINIT_ARRAY], info_[DT_PREINIT_ARRAYSZ]}}) {
      if (!array) continue;
      const std::uint64_t bytes = size.value_or(0);
      if (bytes % sizeof(Addr) != 0 || !TableAt<Addr>(*array, bytes / sizeof(Addr))) {
        return "an array of init or fini functions lies outside its loaded segments";
      }
      for (std::uint64_t at = *array; at < *array + bytes; at += sizeof(Addr)) {
        const auto value = relative_values_.find(at);
        if (value == relative_values_.end() || !InCode(value->second)) {
          return "an init or fini function lies outside its code";
        }
      }
    }
    return std::nullopt;
  }

  // The most memory a module's segments may span.
  static constexpr std::uint64_t kMostImageBytes = std::uint64_t{1} << 30;

  const ModuleBytes& file_;
  std::vector<Segment> loads_;
  std::uint64_t dynamic_address_ = 0;
  DynamicInfo info_;
  std::vector<char> strings_;
  std::set<std::string> needed_;
  std::vector<Sym> symbols_;
  std::map<std::uint64_t, std::uint64_t> relative_values_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> init_arrays_;  // start, bytes
  std::vector<std::string> export_names_;
};

}  // namespace

ElfModuleCheck CheckElfModule(const ModuleBytes& file) { return Checker(file).Run(); }

}  // namespace host_sim
