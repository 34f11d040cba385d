// Misbehaving: a test plug-in whose exports do what no plug-in may, so that
// the tests can show how plugin-host reports each: a fault, an abort, a
// signal raised, and a call that never returns.
#include <csignal>
#include <cstdlib>

#include "host_plugin/plugin_export.h"

namespace {

// Reads and writes through it cannot be taken out by the compiler.
int* volatile nowhere = nullptr;
volatile bool forever = true;

}  // namespace

// None of these writes a reply.
HOST_PLUGIN_EXPORT(Fault) {
  static_cast<void>(reply);
  *nowhere = 1;
}
HOST_PLUGIN_EXPORT(Abort) {
  static_cast<void>(reply);
  std::abort();
}
HOST_PLUGIN_EXPORT(Raise) {
  static_cast<void>(reply);
  std::raise(SIGTERM);
}
HOST_PLUGIN_EXPORT(Hang) {
  static_cast<void>(reply);
  while (forever) {
  }
}
HOST_PLUGIN_EXPORT(Version) {
  const char line[] = "0.1 - Call dll function Help for info.";
  for (std::size_t i = 0; i < sizeof line; ++i) reply[i] = line[i];
}
