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

// Where this build put the plug-in modules.
extern const char* const kBrevoidPath;
extern const char* const kTunokPath;

class LoadedPlugin {
 public:
  // Loads the module at `path`; fails the current test when it cannot, and
  // every later call then fails too.
  explicit LoadedPlugin(const char* path);

  bool loaded() const { return library_ != nullptr; }

  // Returns the export `name`; fails the current test when it is missing.
  host_abi::ExportFunction* Export(const std::string& name) const;

  // Calls export `name` with `args` and a fresh reply; returns the reply.
  std::string Call(const std::string& name, std::string_view args = "");

  GuardedReply& reply() { return reply_; }

 private:
  std::unique_ptr<host_sim::DynamicLibrary> library_;
  GuardedReply reply_;
};

// The one load of each plug-in that a test program shares, made at first
// use and kept to the end, as the host keeps its plug-ins.
LoadedPlugin& Brevoid();
LoadedPlugin& Tunok();

}  // namespace test_support

#endif  // TESTS_SUPPORT_LOADED_PLUGIN_H_
