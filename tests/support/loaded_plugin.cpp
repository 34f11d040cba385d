#include "tests/support/loaded_plugin.h"

#include <gtest/gtest.h>

namespace test_support {

const char* const kBrevoidPath = BREVOID_PLUGIN_PATH;
const char* const kTunokPath = TUNOK_PLUGIN_PATH;

LoadedPlugin::LoadedPlugin(const char* path) {
  std::string error;
  library_ = host_sim::DynamicLibrary::Open(path, &error);
  if (library_ == nullptr) ADD_FAILURE() << "cannot load " << path << ": " << error;
}

host_abi::ExportFunction* LoadedPlugin::Export(const std::string& name) const {
  if (library_ == nullptr) {
    ADD_FAILURE() << "no library loaded to call " << name;
    return nullptr;
  }
  host_abi::ExportFunction* function = library_->Find(name);
  EXPECT_NE(function, nullptr) << "no export named " << name;
  return function;
}

std::string LoadedPlugin::Call(const std::string& name, std::string_view args) {
  host_abi::ExportFunction* function = Export(name);
  if (function == nullptr) return {};
  std::string args_copy(args);
  function(args_copy.data(), reply_.Fresh());
  return std::string(reply_.Text());
}

LoadedPlugin& Brevoid() {
  static LoadedPlugin plugin(kBrevoidPath);
  return plugin;
}

LoadedPlugin& Tunok() {
  static LoadedPlugin plugin(kTunokPath);
  return plugin;
}

}  // namespace test_support
