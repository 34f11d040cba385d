#include <dlfcn.h>
#include <link.h>

#include "host_sim/dynamic_library.h"

namespace host_sim {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path, std::string* error) {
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
// itself defines is one of its exports, as GetProcAddress has it.
host_plugin::ExportFunction* DynamicLibrary::Find(const std::string& name) const {
  void* symbol = dlsym(handle_, name.c_str());
  if (symbol == nullptr) return nullptr;
  link_map* module = nullptr;
  link_map* owner = nullptr;
  Dl_info info;
  if (dlinfo(handle_, RTLD_DI_LINKMAP, &module) != 0 ||
      dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 ||
      owner != module) {
    return nullptr;
  }
  return reinterpret_cast<host_plugin::ExportFunction*>(symbol);
}

const char* DynamicLibrary::ModuleSuffix() { return ".so"; }

}  // namespace host_sim
