#include <windows.h>

#include "host_sim/dynamic_library.h"

namespace host_sim {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::string& path, std::string* error) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) {
    *error = "cannot load " + path + " (Windows error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(module));
}

DynamicLibrary::~DynamicLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

host_plugin::ExportFunction* DynamicLibrary::Find(const std::string& name) const {
  return reinterpret_cast<host_plugin::ExportFunction*>(
      reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name.c_str())));
}

const char* DynamicLibrary::ModuleSuffix() { return ".dll"; }

}  // namespace host_sim
