// The crash handlers on Windows: the process's filter for exceptions that
// nothing handles (a fault, a stack overflow), and the C library's signal
// handlers for abort() and raise().
#include <windows.h>

#include <csignal>
#include <mutex>

#include "host_sim/call_guard.h"
#include "host_sim/call_guard_platform.h"

namespace host_sim::call_guard {
namespace {

struct ExceptionText {
  DWORD code;
  const char* text;
};

constexpr ExceptionText kExceptions[] = {
    {EXCEPTION_ACCESS_VIOLATION, "a memory access fault (an access violation, 0xC0000005)"},
    {EXCEPTION_STACK_OVERFLOW, "a stack overflow (0xC00000FD)"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "an illegal instruction (0xC000001D)"},
    {EXCEPTION_PRIV_INSTRUCTION, "a privileged instruction (0xC0000096)"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "a division by zero (0xC0000094)"},
    {EXCEPTION_INT_OVERFLOW, "an integer overflow (0xC0000095)"},
    {EXCEPTION_IN_PAGE_ERROR, "a page that could not be read (0xC0000006)"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "a misaligned access (0x80000002)"},
    {EXCEPTION_BREAKPOINT, "a breakpoint (0x80000003)"},
};

[[noreturn]] void Report(const char* call, const char* text) {
  WriteToStandardError(call);
  WriteToStandardError(" crashed: ");
  WriteToStandardError(text);
  WriteToStandardError(kCrashEnd);
  EndProcessNow(kExitPluginCrashed);
}

// What the exception `code` is, in a buffer of its own for one that has no
// name: nothing here may need more of a stack that may have overflowed.
const char* TextOf(DWORD code) {
  for (const ExceptionText& known : kExceptions) {
    if (known.code == code) return known.text;
  }
  static char other[] = "the exception 0x00000000";
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < 8; ++i) other[sizeof other - 2 - i] = kDigits[(code >> (4 * i)) & 0xf];
  return other;
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
  const char* call = running_call.load();
  if (call == nullptr) return EXCEPTION_CONTINUE_SEARCH;
  Report(call, TextOf(exception->ExceptionRecord->ExceptionCode));
}

void OnSignal(int number) {
  const char* call = running_call.load();
  if (call == nullptr) {
    std::signal(number, SIG_DFL);
    std::raise(number);
    return;
  }
  Report(call, number == SIGABRT   ? "it aborted (SIGABRT)"
               : number == SIGTERM ? "the signal SIGTERM"
               : number == SIGINT  ? "the signal SIGINT"
               : number == SIGSEGV ? "a memory access fault (SIGSEGV)"
               : number == SIGILL  ? "an illegal instruction (SIGILL)"
                                   : "an arithmetic fault (SIGFPE)");
}

}  // namespace

void InstallCrashHandlers() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    SetUnhandledExceptionFilter(OnUnhandledException);
    for (const int number : {SIGABRT, SIGTERM, SIGINT, SIGSEGV, SIGILL, SIGFPE}) {
      std::signal(number, OnSignal);
    }
  });
}

void WriteToStandardError(std::string_view text) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  while (!text.empty()) {
    DWORD written = 0;
    if (!WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written == 0) {
      return;
    }
    text.remove_prefix(written);
  }
}

void EndProcessNow(int status) {
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace host_sim::call_guard
