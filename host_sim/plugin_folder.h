// The folder that plugin-host loads plug-in modules from, searched the way
// Windows finds a DLL: the module's name matched without regard to case.
#ifndef HOST_SIM_PLUGIN_FOLDER_H_
#define HOST_SIM_PLUGIN_FOLDER_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host_sim {

class PluginFolder {
 public:
  explicit PluginFolder(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }

  // Returns the module file of the plug-in called `name` (a bare module
  // name): the file name + DynamicLibrary::ModuleSuffix() in the folder,
  // letters compared without regard to case; a file whose name matches
  // exactly wins over one that differs in case. On failure returns nullopt
  // and stores the reason in *error: no such module (with a "did you mean"
  // hint when another module's name is close), or a folder that cannot be
  // read.
  std::optional<std::filesystem::path> Find(std::string_view name, std::string* error) const;

  // Returns the module file names in the folder (files whose suffix is the
  // platform's module suffix, in any case), sorted. On failure returns an
  // empty list and stores the reason in *error.
  std::vector<std::string> ModuleFiles(std::string* error) const;

 private:
  std::filesystem::path path_;
};

// The default plug-in folder of the program at `executable`: "plugins"
// beside it when that is a folder, else the program's own folder.
std::filesystem::path DefaultPluginFolder(const std::filesystem::path& executable);

}  // namespace host_sim

#endif  // HOST_SIM_PLUGIN_FOLDER_H_
