/*
 * Finds plug-in modules by name in one folder. Find asks ModuleFiles for the sorted module file
 * names, strips each with ModuleName and compares, so a lookup reads the folder afresh and sees
 * files added since the last. When nothing matches, the same names feed the hint in the error.
 */
#include "host_sim/plugin_folder.h"

#include <algorithm>
#include <system_error>

#include "host_sim/dynamic_library.h"
#include "host_sim/name_hint.h"

namespace host_sim {
namespace {

// The file's name without the module suffix, or nullopt when it has none.
std::optional<std::string> ModuleName(const std::string& file_name) {
  const std::string suffix = AsciiLower(DynamicLibrary::ModuleSuffix());
  // A file named by the suffix alone is refused too, so a module name is never empty.
  if (file_name.size() <= suffix.size() ||
      AsciiLower(file_name.substr(file_name.size() - suffix.size())) != suffix) {
    return std::nullopt;
  }
  return file_name.substr(0, file_name.size() - suffix.size());
}

}  // namespace

std::vector<std::string> PluginFolder::ModuleFiles(std::string* error) const {
  std::vector<std::string> files;
  std::error_code failure;
  for (std::filesystem::directory_iterator it(path_, failure), end; !failure && it != end;
       it.increment(failure)) {
    // Kept apart from failure: an entry that cannot be examined is skipped, while an error in the
    // listing itself discards all of it.
    std::error_code not_a_file;
    if (!it->is_regular_file(not_a_file)) continue;
    std::string file_name = it->path().filename().string();
    if (ModuleName(file_name)) files.push_back(std::move(file_name));
  }
  if (failure) {
    *error = "cannot read the plug-in folder " + path_.string() + ": " + failure.message();
    return {};
  }
  // Directory order is unspecified; sorting keeps Find's pick among names that differ only in case
  // the same every time.
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<std::filesystem::path> PluginFolder::Find(std::string_view name,
                                                        std::string* error) const {
  std::string unreadable;
  const std::vector<std::string> files = ModuleFiles(&unreadable);
  if (!unreadable.empty()) {
    *error = unreadable;
    return std::nullopt;
  }
  const std::string wanted = AsciiLower(name);
  std::vector<std::string> names;
  std::optional<std::string> found;
  for (const std::string& file : files) {
    const std::string module = *ModuleName(file);
    if (module == name) return path_ / file;
    // The loop goes on after this, as an exact match may follow: with Tunok.so and tunok.so,
    // asking for "tunok" notes the first and returns the second.
    if (!found && AsciiLower(module) == wanted) found = file;
    names.push_back(module);
  }
  if (found) return path_ / *found;
  *error = "no " + std::string(name) + DynamicLibrary::ModuleSuffix() + " in " + path_.string();
  if (const std::optional<std::string> hint = ClosestName(name, names)) {
    *error += "; did you mean " + *hint + "?";
  }
  return std::nullopt;
}

std::filesystem::path DefaultPluginFolder(const std::filesystem::path& executable) {
  const std::filesystem::path own_folder = executable.parent_path();
  std::error_code failure;
  if (std::filesystem::is_directory(own_folder / "plugins", failure)) return own_folder / "plugins";
  return own_folder;
}

}  // namespace host_sim
