// Misbehaving: a test plug-in whose exports do what no plug-in may, so that
// the tests can show how plugin-host reports each: a fault, an abort, a
// signal raised, a call that never returns; and one that takes its time.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "host_abi/plugin_abi.h"

namespace {

// An address of nothing that is not null, so that the sanitizers let the
// store fault as it would in the host; kept where the compiler cannot see it.
volatile std::uintptr_t nowhere = 16;
volatile bool forever = true;

}  // namespace

// None of these writes a reply.
HOST_PLUGIN_EXPORT(Fault) {
  static_cast<void>(reply);
  *reinterpret_cast<volatile int*>(nowhere) = 1;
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
// 0.6 s, which a bound of a second allows each call.
HOST_PLUGIN_EXPORT(Slow) {
  static_cast<void>(reply);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
}
HOST_PLUGIN_EXPORT(Version) {
  const char line[] = "0.1 - Call dll function Help for info.";
  for (std::size_t i = 0; i < sizeof line; ++i) reply[i] = line[i];
}
