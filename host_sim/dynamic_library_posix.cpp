#include <dlfcn.h>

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

host_plugin::ExportFunction* DynamicLibrary::Find(const std::string& name) const {
  return reinterpret_cast<host_plugin::ExportFunction*>(dlsym(handle_, name.c_str()));
}

const char* DynamicLibrary::ModuleSuffix() { return ".so"; }

}  // namespace host_sim
