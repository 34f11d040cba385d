// A test plug-in with thread-local storage, whose relocation the tests
// misalign in a copy (the loader then stops in an assertion of its own).
#include "host_abi/plugin_abi.h"

namespace {

thread_local int calls = 0;

}  // namespace

HOST_PLUGIN_EXPORT(Version) {
  const char line[] = "0.1 - Call dll function Help for info.";
  ++calls;
  for (std::size_t i = 0; i < sizeof line; ++i) reply[i] = line[i];
}
