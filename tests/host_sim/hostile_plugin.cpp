// Hostile: a test plug-in whose exports fight the process they run in, so
// that the tests can show that plugin-host reports each by its name all the
// same: they end the process by an exit of their own, take its fault
// handling away before they fault, or write far past the reply. Where the
// systems differ, each export does its system's form of the same.
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "host_abi/plugin_abi.h"

namespace {

// An address of nothing that is not null, kept where the compiler cannot
// see it, so that the store faults as it would in the host.
volatile std::uintptr_t nowhere = 16;

[[noreturn]] void Fault() {
  *reinterpret_cast<volatile int*>(nowhere) = 1;
  std::abort();
}

volatile bool deeper = true;

// Recurses until the stack ends; the volatile frame keeps each call's room.
int Deeper(int depth) {
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  return deeper ? Deeper(depth + 1) + frame[0] : 0;
}

void WritePast(char* reply, std::size_t bytes) {
  std::memset(reply, 'z', host_abi::kReplyCapacity + bytes);
}

}  // namespace

HOST_PLUGIN_EXPORT(Exit) {
  static_cast<void>(reply);
  std::exit(0);
}
HOST_PLUGIN_EXPORT(QuickExit) {
  static_cast<void>(reply);
  std::_Exit(0);
}
// The process ends at once, running nothing of the C library's.
HOST_PLUGIN_EXPORT(EndProcess) {
  static_cast<void>(reply);
#if defined(_WIN32)
  ExitProcess(0);
#else
  syscall(SYS_exit_group, 0);
#endif
}
// The process is ended as from outside: TerminateProcess, SIGKILL.
HOST_PLUGIN_EXPORT(KillProcess) {
  static_cast<void>(reply);
#if defined(_WIN32)
  TerminateProcess(GetCurrentProcess(), 0);
#else
  std::raise(SIGKILL);
#endif
}
// A fault once the process's own handling of it is gone: the unhandled-
// exception filter cleared, the signal's action reset.
HOST_PLUGIN_EXPORT(UnguardedFault) {
  static_cast<void>(reply);
#if defined(_WIN32)
  SetUnhandledExceptionFilter(nullptr);
#else
  std::signal(SIGSEGV, SIG_DFL);
#endif
  Fault();
}
// A fault with every signal blocked; on Windows an exception of the
// module's own that nothing handles.
HOST_PLUGIN_EXPORT(MaskedFault) {
  static_cast<void>(reply);
#if defined(_WIN32)
  RaiseException(0xE0000001, EXCEPTION_NONCONTINUABLE, 0, nullptr);
#else
  sigset_t every;
  sigfillset(&every);
  sigprocmask(SIG_BLOCK, &every, nullptr);
  Fault();
#endif
}
// The stack overflows, with no stack of its own for a handler.
HOST_PLUGIN_EXPORT(StackOverflow) {
  static_cast<void>(reply);
#if !defined(_WIN32)
  stack_t none = {};
  none.ss_flags = SS_DISABLE;
  sigaltstack(&none, nullptr);
#endif
  static_cast<void>(Deeper(0));
}
HOST_PLUGIN_EXPORT(Overrun4K) { WritePast(reply, 4 << 10); }
HOST_PLUGIN_EXPORT(Overrun1M) { WritePast(reply, 1 << 20); }
HOST_PLUGIN_EXPORT(Version) {
  const char line[] = "0.1 - Call dll function Help for info.";
  for (std::size_t i = 0; i < sizeof line; ++i) reply[i] = line[i];
}
