// Loads a host plug-in module by path and finds its exports by their plain
// names, the way the host does (dlopen on POSIX, LoadLibraryA on Windows).
#ifndef HOST_SIM_DYNAMIC_LIBRARY_H_
#define HOST_SIM_DYNAMIC_LIBRARY_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host_abi/plugin_abi.h"

namespace host_sim {

class DynamicLibrary {
 public:
  // Loads the module at `path`, unless its headers or the tables the
  // system's loader reads break a rule of the format that the loader relies
  // on (elf_module_check.h, pe_module_check.h), whatever the file's size.
  // On success returns it; on failure returns nullptr and stores the reason
  // in *error: the check's, or the system's (on Windows the error number
  // and the system's text for it).
  static std::unique_ptr<DynamicLibrary> Open(const std::string& path, std::string* error);

  // Unloads the module; every function found in it becomes invalid.
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // An export that the module itself defines (a symbol of a library it uses
  // does not count): `defined` when it has one called so, `function` when
  // that export is code, and nullptr for data, which must never be called.
  struct Export {
    bool defined = false;
    host_abi::ExportFunction* function = nullptr;
  };
  Export FindExport(const std::string& name) const;

  // Returns the export called `name` when it is code of the module's own,
  // else nullptr.
  host_abi::ExportFunction* Find(const std::string& name) const {
    return FindExport(name).function;
  }

  // Returns the names of the functions the module itself exports, sorted;
  // exports of data are not among them. They are read from the module's
  // file, within the bounds of each table, as Open checked it.
  const std::vector<std::string>& ExportNames() const { return export_names_; }

  // The platform's file name suffix of a plug-in module (".so", ".dll").
  static const char* ModuleSuffix();

 private:
  DynamicLibrary(void* handle, std::vector<std::string> export_names)
      : handle_(handle), export_names_(std::move(export_names)) {}
  void* handle_;
  std::vector<std::string> export_names_;
};

}  // namespace host_sim

#endif  // HOST_SIM_DYNAMIC_LIBRARY_H_
