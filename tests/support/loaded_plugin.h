// A built plug-in loaded through the platform's real loader, with its
// exports called the way the host calls them: `args` as given, a fresh reply
// buffer that ends at a guard page.
#ifndef TESTS_SUPPORT_LOADED_PLUGIN_H_
#define TESTS_SUPPORT_LOADED_PLUGIN_H_

#include <memory>
#include <string>
#include <string_view>

#include "host_sim/dynamic_library.h"
#include "tests/support/guarded_reply.h"

namespace test_support {

class LoadedPlugin {
 public:
  // Loads the module at `path`; aborts the test program when it cannot.
  explicit LoadedPlugin(const std::string& path);

  // Returns the export `name`; fails the current test when it is missing.
  host_plugin::ExportFunction* Export(const std::string& name) const;

  // Calls export `name` with `args` and a fresh reply; returns the reply.
  std::string Call(const std::string& name, std::string_view args = "");

  GuardedReply& reply() { return reply_; }

 private:
  std::unique_ptr<host_sim::DynamicLibrary> library_;
  GuardedReply reply_;
};

}  // namespace test_support

#endif  // TESTS_SUPPORT_LOADED_PLUGIN_H_
