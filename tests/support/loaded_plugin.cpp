#include "tests/support/loaded_plugin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace test_support {

LoadedPlugin::LoadedPlugin(const std::string& path) {
  std::string error;
  library_ = host_sim::DynamicLibrary::Open(path, &error);
  if (library_ == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), error.c_str());
    std::abort();
  }
}

host_plugin::ExportFunction* LoadedPlugin::Export(const std::string& name) const {
  host_plugin::ExportFunction* function = library_->Find(name);
  EXPECT_NE(function, nullptr) << "no export named " << name;
  return function;
}

std::string LoadedPlugin::Call(const std::string& name, std::string_view args) {
  host_plugin::ExportFunction* function = Export(name);
  if (function == nullptr) return {};
  std::string args_copy(args);
  function(args_copy.data(), reply_.Fresh());
  return std::string(reply_.Text());
}

}  // namespace test_support
