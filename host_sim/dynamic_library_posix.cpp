#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>

#include "host_sim/dynamic_library.h"
#include "host_sim/elf_file_check.h"

namespace host_sim {

// A module that is not whole is refused before dlopen maps it past its end.
// A file that cannot be read is left to dlopen, which says why.
std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path, std::string* error) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
  if (size >= 0) {
    // One read of the whole file: a module is loaded often, in the tests
    // thousands of times.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.seekg(0);
    file.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (const std::optional<std::string> fault = ElfFileFault(bytes)) {
      *error = path + ": " + *fault;
      return nullptr;
    }
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    *error = reason != nullptr ? reason : "cannot load " + path;
    return nullptr;
  }
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() { dlclose(handle_); }

// dlsym on a module's handle also searches the libraries it depends on (it
// would find "exit" or "system" in libc); only a symbol that the module
// itself defines is one of its exports, as GetProcAddress has it. A symbol
// that is not a function (STT_FUNC, or STT_GNU_IFUNC, whose dlsym address is
// the function chosen) is data.
DynamicLibrary::Export DynamicLibrary::FindExport(const std::string& name) const {
  void* symbol = dlsym(handle_, name.c_str());
  if (symbol == nullptr) return {};
  link_map* module = nullptr;
  void* entry_address = nullptr;
  Dl_info info;
  if (dlinfo(handle_, RTLD_DI_LINKMAP, &module) != 0 ||
      dladdr1(symbol, &info, &entry_address, RTLD_DL_SYMENT) == 0 || entry_address == nullptr) {
    return {};
  }
  const auto* entry = static_cast<const ElfW(Sym)*>(entry_address);
  link_map* owner = nullptr;
  if (dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 ||
      owner != module) {
    return {};
  }
  const unsigned char type = ELF64_ST_TYPE(entry->st_info);
  if (type != STT_FUNC && type != STT_GNU_IFUNC) return {true, nullptr};
  return {true, reinterpret_cast<host_plugin::ExportFunction*>(symbol)};
}

// The module's dynamic symbol table, read from its loaded image: the symbol
// count comes from the hash table (DT_HASH's chain count, or the end of the
// last DT_GNU_HASH chain).
std::vector<std::string> DynamicLibrary::ExportNames() const {
  link_map* module = nullptr;
  if (dlinfo(handle_, RTLD_DI_LINKMAP, &module) != 0) return {};
  // The loader has usually relocated these addresses already; an offset
  // into the image is smaller than its load address.
  const auto address = [module](ElfW(Addr) value) {
    return reinterpret_cast<const void*>(value < module->l_addr ? value + module->l_addr : value);
  };
  const ElfW(Sym)* symbols = nullptr;
  const char* strings = nullptr;
  const std::uint32_t* hash = nullptr;
  const std::uint32_t* gnu_hash = nullptr;
  for (const ElfW(Dyn)* entry = module->l_ld; entry->d_tag != DT_NULL; ++entry) {
    const void* target = address(entry->d_un.d_ptr);
    switch (entry->d_tag) {
      case DT_SYMTAB:
        symbols = static_cast<const ElfW(Sym)*>(target);
        break;
      case DT_STRTAB:
        strings = static_cast<const char*>(target);
        break;
      case DT_HASH:
        hash = static_cast<const std::uint32_t*>(target);
        break;
      case DT_GNU_HASH:
        gnu_hash = static_cast<const std::uint32_t*>(target);
        break;
      default:
        break;
    }
  }
  if (symbols == nullptr || strings == nullptr) return {};

  std::uint32_t count = 0;
  if (hash != nullptr) {
    count = hash[1];
  } else if (gnu_hash != nullptr) {
    const std::uint32_t bucket_count = gnu_hash[0];
    const std::uint32_t first_hashed = gnu_hash[1];
    const std::uint32_t bloom_words = gnu_hash[2];
    const auto* buckets = reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<const ElfW(Addr)*>(gnu_hash + 4) + bloom_words);
    const std::uint32_t* chains = buckets + bucket_count;
    const std::uint32_t last = *std::max_element(buckets, buckets + bucket_count);
    count = first_hashed;
    if (last >= first_hashed) {
      count = last;
      while ((chains[count - first_hashed] & 1) == 0) ++count;
      ++count;
    }
  }

  std::vector<std::string> names;
  for (std::uint32_t i = 0; i < count; ++i) {
    const ElfW(Sym)& symbol = symbols[i];
    // st_info packs binding and type the same way in both ELF classes.
    const unsigned char binding = ELF64_ST_BIND(symbol.st_info);
    if (symbol.st_shndx != SHN_UNDEF && ELF64_ST_TYPE(symbol.st_info) == STT_FUNC &&
        (binding == STB_GLOBAL || binding == STB_WEAK)) {
      names.emplace_back(strings + symbol.st_name);
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

const char* DynamicLibrary::ModuleSuffix() { return ".so"; }

}  // namespace host_sim
