// The crash handlers on POSIX: signal handlers on a stack of their own, so
// that a call that overflows its stack is reported too.
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "host_sim/call_guard.h"
#include "host_sim/call_guard_platform.h"

namespace host_sim::call_guard {
namespace {

struct SignalText {
  int number;
  const char* text;
};

// Every signal whose default ends the process and that a handler can take.
constexpr SignalText kSignals[] = {
    {SIGSEGV, "a memory access fault (SIGSEGV)"},
    {SIGBUS, "a bus error (SIGBUS)"},
    {SIGILL, "an illegal instruction (SIGILL)"},
    {SIGFPE, "an arithmetic fault (SIGFPE)"},
    {SIGABRT, "it aborted (SIGABRT)"},
    {SIGTRAP, "a trap (SIGTRAP)"},
    {SIGSYS, "a bad system call (SIGSYS)"},
    {SIGTERM, "the signal SIGTERM"},
    {SIGINT, "the signal SIGINT"},
    {SIGHUP, "the signal SIGHUP"},
    {SIGQUIT, "the signal SIGQUIT"},
    {SIGUSR1, "the signal SIGUSR1"},
    {SIGUSR2, "the signal SIGUSR2"},
    {SIGALRM, "the signal SIGALRM"},
    {SIGPIPE, "the signal SIGPIPE"},
    {SIGXCPU, "the signal SIGXCPU"},
    {SIGXFSZ, "the signal SIGXFSZ"},
    {SIGVTALRM, "the signal SIGVTALRM"},
    {SIGPROF, "the signal SIGPROF"},
};

alignas(16) char handler_stack[64 * 1024];

void OnSignal(int number) {
  const char* call = running_call.load();
  if (call == nullptr) {
    // Not a plug-in's doing: the signal's own action, as if no handler.
    signal(number, SIG_DFL);
    raise(number);
    return;
  }
  const char* text = "a signal";
  for (const SignalText& known : kSignals) {
    if (known.number == number) text = known.text;
  }
  WriteToStandardError(call);
  WriteToStandardError(" crashed: ");
  WriteToStandardError(text);
  WriteToStandardError(kCrashEnd);
  EndProcessNow(kExitPluginCrashed);
}

}  // namespace

void InstallCrashHandlers() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    stack_t stack = {};
    stack.ss_sp = handler_stack;
    stack.ss_size = sizeof handler_stack;
    sigaltstack(&stack, nullptr);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (const SignalText& known : kSignals) sigaction(known.number, &action, nullptr);
  });
}

void WriteToStandardError(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

void EndProcessNow(int status) { _exit(status); }

}  // namespace host_sim::call_guard
