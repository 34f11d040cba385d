#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <utility>

#include "host_sim/dynamic_library.h"
#include "host_sim/elf_module_check.h"
#include "host_sim/module_bytes.h"

namespace host_sim {

// A module that breaks a rule of the format that the loader relies on is
// refused before dlopen reads it (host_sim/elf_module_check.h); the check
// also gives the names of its exports. A file that cannot be read is left
// to dlopen, which says why.
std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path, std::string* error) {
  const FileBytes file(path);
  ElfModuleCheck check;
  if (file.opened()) {
    check = CheckElfModule(file);
    if (check.fault) {
      *error = path + ": " + *check.fault;
      return nullptr;
    }
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    *error = reason != nullptr ? reason : "cannot load " + path;
    return nullptr;
  }
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle, std::move(check.export_names)));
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
  return {true, reinterpret_cast<host_abi::ExportFunction*>(symbol)};
}

const char* DynamicLibrary::ModuleSuffix() { return ".so"; }

}  // namespace host_sim
