// The session's process on Windows: plugin-host.exe started again as its
// own debugger's debuggee, the record in a shared page between two that
// cannot be touched, and two pipes for the lines typed at the console.
//
// Being its debugger, the judge is told of an exception that nothing in the
// session's process handles before the system would start a crash reporter
// for it (which under Wine writes a crash dump on standard output): the
// judge ends the process with the exception's code, and a module that
// clears the process's exception filter changes nothing of that. A process
// being debugged ends when its debugger does.
#include <windows.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "host_sim/console.h"
#include "host_sim/session_process.h"
#include "host_sim/session_run.h"
#include "host_sim/typed_line_wire.h"

namespace host_sim {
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
    {0xC0000409, "a fail-fast report (0xC0000409)"},
    {0xC000013A, "an interrupt (Ctrl-C, 0xC000013A)"},
};

std::string Hex(DWORD code) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x00000000";
  for (int i = 0; i < 8; ++i) text[9 - i] = kDigits[(code >> (4 * i)) & 0xf];
  return text;
}

std::string TextOfException(DWORD code) {
  for (const ExceptionText& known : kExceptions) {
    if (known.code == code) return known.text;
  }
  return "the exception " + Hex(code);
}

// The C signals that the C library raises by itself (abort() raises
// SIGABRT) or that a module may raise, and what each says.
struct SignalText {
  int number;
  const char* text;
};
constexpr SignalText kSignals[] = {
    {SIGABRT, "it aborted (SIGABRT)"},
    {SIGTERM, "the signal SIGTERM"},
    {SIGSEGV, "a memory access fault (SIGSEGV)"},
    {SIGILL, "an illegal instruction (SIGILL)"},
    {SIGFPE, "an arithmetic fault (SIGFPE)"},
};

// The exit status of a session's process that one of kSignals ended, as
// the C library's own action for them ends it.
constexpr DWORD kSignalStatus = 3;

SessionRecorder* signal_recorder = nullptr;

void OnSignal(int number) {
  if (signal_recorder != nullptr) signal_recorder->SawSignal(number);
  TerminateProcess(GetCurrentProcess(), kSignalStatus);
}

// The record's view: three pages of the mapping, the outer two made
// untouchable, the record in the middle one.
SessionRecord* MapRecord(HANDLE mapping, std::string* error) {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const std::size_t page = system.dwPageSize;
  static_assert(sizeof(SessionRecord) <= 4096);
  char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 3 * page));
  DWORD ignored = 0;
  if (view == nullptr || !VirtualProtect(view, page, PAGE_NOACCESS, &ignored) ||
      !VirtualProtect(view + 2 * page, page, PAGE_NOACCESS, &ignored)) {
    *error =
        "cannot map the session's record (Windows error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  return reinterpret_cast<SessionRecord*>(view + page);
}

bool WriteAll(HANDLE pipe, const void* data, DWORD size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    DWORD done = 0;
    if (!WriteFile(pipe, at, size, &done, nullptr) || done == 0) return false;
    at += done;
    size -= done;
  }
  return true;
}

bool ReadAll(HANDLE pipe, void* data, DWORD size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    DWORD done = 0;
    if (!ReadFile(pipe, at, size, &done, nullptr) || done == 0) return false;
    at += done;
    size -= done;
  }
  return true;
}

// The session's side of the typed lines: it asks the judge for a line on
// `wants` and reads it from `lines`. No line is longer than a DWORD counts.
class TypedLines final : public LineSource {
 public:
  TypedLines(HANDLE wants, HANDLE lines) : wants_(wants), lines_(lines) {}

  ReadStatus Next(std::string* line) override {
    return AskForTypedLine(
        [this](const void* data, std::size_t size) {
          return WriteAll(wants_, data, static_cast<DWORD>(size));
        },
        [this](void* data, std::size_t size) {
          return ReadAll(lines_, data, static_cast<DWORD>(size));
        },
        line);
  }

 private:
  HANDLE wants_;
  HANDLE lines_;
};

HANDLE HandleNamed(const std::string& text) {
  return reinterpret_cast<HANDLE>(
      static_cast<std::uintptr_t>(std::strtoull(text.c_str(), nullptr, 10)));
}

std::wstring HandleText(HANDLE handle) {
  return std::to_wstring(reinterpret_cast<std::uintptr_t>(handle));
}

// The user's arguments as plugin-host's own command line holds them: all
// of it after the program's name, which the C library reads up to its
// closing quote or up to the first blank.
std::wstring ArgumentsAsTyped() {
  const wchar_t* line = GetCommandLineW();
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') ++line;
    if (*line == L'"') ++line;
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

HANDLE process_to_kill = nullptr;

// An interrupt or the console's closing: the session's process is ended
// first (and would end with its debugger anyway), then plugin-host.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (process_to_kill != nullptr) TerminateProcess(process_to_kill, 0xC000013A);
  static constexpr char kLine[] =
      "plugin-host: stopped by an interrupt (Ctrl-C); the rest of the session is not run\n";
  DWORD ignored = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), kLine, sizeof kLine - 1, &ignored, nullptr);
  ExitProcess(0xC000013A);
}

class WindowsSessionProcess final : public SessionProcess {
 public:
  WindowsSessionProcess(PROCESS_INFORMATION process, SessionRecord* record, HANDLE wants,
                        HANDLE lines)
      : process_(process), record_(record), wants_(wants), lines_(lines) {}

  ~WindowsSessionProcess() override {
    for (const HANDLE handle : {process_.hProcess, process_.hThread, wants_, lines_}) {
      if (handle != nullptr) CloseHandle(handle);
    }
  }

  const SessionRecord& record() const override { return *record_; }

  Event Wait(std::int64_t until) override {
    for (;;) {
      if (ended_) return Event::kEnded;
      if (wants_ != nullptr) {
        DWORD waiting = 0;
        if (!PeekNamedPipe(wants_, nullptr, 0, nullptr, &waiting, nullptr)) {
          CloseHandle(wants_);
          wants_ = nullptr;
        } else if (waiting > 0) {
          char request = 0;
          if (ReadAll(wants_, &request, 1)) return Event::kLineWanted;
        }
      }
      const std::int64_t now = MonotonicMicroseconds();
      if (now >= until) return Event::kTimeUp;
      // The pipe has no event to wait on: while lines may be asked for, the
      // wait is short.
      std::int64_t wait = (until - now + 999) / 1000;
      if (wants_ != nullptr) wait = std::min<std::int64_t>(wait, 20);
      HandleDebugEvents(static_cast<DWORD>(std::min<std::int64_t>(wait, 0x7fffffff)));
    }
  }

  void SendLine(ReadStatus status, std::string_view line, int error) override {
    if (lines_ == nullptr) return;
    SendTypedLine(
        [this](const void* data, std::size_t size) {
          return WriteAll(lines_, data, static_cast<DWORD>(size));
        },
        status, line, error);
  }

  void Kill() override {
    if (!ended_) TerminateProcess(process_.hProcess, 1);
    while (!ended_) HandleDebugEvents(INFINITE);
  }

  ProcessEnd Reap() override {
    while (!ended_) HandleDebugEvents(INFINITE);
    ProcessEnd end;
    if (exception_ != 0) {
      end.exited = false;
      end.cause = TextOfException(exception_);
    } else if (exit_code_ == kSignalStatus && record_->signal != 0) {
      end.exited = false;
      end.cause = "the signal " + std::to_string(record_->signal);
      for (const SignalText& known : kSignals) {
        if (known.number == record_->signal) end.cause = known.text;
      }
    } else if (exit_code_ >= 0xC0000000) {
      // A status of the system's errors: what TerminateProcess gives a
      // process that an exception ended.
      end.exited = false;
      end.cause = TextOfException(exit_code_);
    } else {
      end.status = static_cast<int>(exit_code_);
    }
    return end;
  }

 private:
  // Takes the debug events that come within `milliseconds`, one at a time,
  // and lets the process go on after each.
  void HandleDebugEvents(DWORD milliseconds) {
    DEBUG_EVENT event;
    if (!WaitForDebugEvent(&event, milliseconds)) return;
    DWORD go_on = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        if (event.u.CreateProcessInfo.hFile != nullptr)
          CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile != nullptr) CloseHandle(event.u.LoadDll.hFile);
        break;
      case EXCEPTION_DEBUG_EVENT: {
        const DWORD code = event.u.Exception.ExceptionRecord.ExceptionCode;
        if (event.u.Exception.dwFirstChance == 0) {
          // Nothing in the process handled it.
          exception_ = code;
          TerminateProcess(process_.hProcess, code);
        } else if (code == EXCEPTION_BREAKPOINT && !started_) {
          // The system stops a debuggee once as it starts.
          started_ = true;
        } else {
          go_on = DBG_EXCEPTION_NOT_HANDLED;
        }
        break;
      }
      case EXIT_PROCESS_DEBUG_EVENT:
        if (event.dwProcessId == process_.dwProcessId) {
          exit_code_ = event.u.ExitProcess.dwExitCode;
          ended_ = true;
        }
        break;
      default:
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, go_on);
  }

  PROCESS_INFORMATION process_;
  SessionRecord* record_;
  HANDLE wants_;
  HANDLE lines_;
  bool started_ = false;
  bool ended_ = false;
  DWORD exception_ = 0;
  DWORD exit_code_ = 0;
};

std::unique_ptr<TypedLines> typed_lines;

}  // namespace

std::optional<SessionHandOff> SessionHandOffFromArguments(int argc, char** argv, int* first_option,
                                                          std::string* error) {
  if (argc < 2 || !std::string_view(argv[1]).starts_with(kSessionArgument)) return std::nullopt;
  *first_option = 2;
  const std::string handles(std::string_view(argv[1]).substr(kSessionArgument.size()));
  const std::size_t first_comma = handles.find(',');
  const std::size_t second_comma = handles.find(',', first_comma + 1);
  if (first_comma == std::string::npos || second_comma == std::string::npos) {
    *error = std::string(kSessionArgument) + "... is plugin-host's own, not an option";
    return std::nullopt;
  }
  SessionRecord* record = MapRecord(HandleNamed(handles.substr(0, first_comma)), error);
  if (record == nullptr) return std::nullopt;
  const HANDLE wants = HandleNamed(handles.substr(first_comma + 1, second_comma - first_comma - 1));
  const HANDLE lines = HandleNamed(handles.substr(second_comma + 1));
  if (wants != nullptr && lines != nullptr)
    typed_lines = std::make_unique<TypedLines>(wants, lines);
  static SessionRecorder recorder(record);
  signal_recorder = &recorder;
  for (const SignalText& known : kSignals) std::signal(known.number, OnSignal);
  return SessionHandOff{record, typed_lines.get()};
}

std::unique_ptr<SessionProcess> SessionProcess::Start(const Session&, std::string* error) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &inherited, PAGE_READWRITE, 0,
                                            3 * system.dwPageSize, nullptr);
  if (mapping == nullptr) {
    *error =
        "cannot make the session's record (Windows error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  SessionRecord* record = MapRecord(mapping, error);
  if (record == nullptr) return nullptr;
  new (record) SessionRecord{};

  // Lines typed at the console are read by the judge, which keeps the
  // console's input whatever becomes of the session.
  HANDLE wants_read = nullptr, wants_write = nullptr, lines_read = nullptr, lines_write = nullptr;
  if (StdinIsTerminal() && StdoutIsTerminal()) {
    if (!CreatePipe(&wants_read, &wants_write, &inherited, 0) ||
        !CreatePipe(&lines_read, &lines_write, &inherited, 0)) {
      *error =
          "cannot make the session's pipes (Windows error " + std::to_string(GetLastError()) + ")";
      return nullptr;
    }
    SetHandleInformation(wants_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(lines_write, HANDLE_FLAG_INHERIT, 0);
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  for (const auto& [which, slot] : {std::pair{STD_INPUT_HANDLE, &startup.hStdInput},
                                    std::pair{STD_OUTPUT_HANDLE, &startup.hStdOutput},
                                    std::pair{STD_ERROR_HANDLE, &startup.hStdError}}) {
    *slot = GetStdHandle(which);
    if (*slot != nullptr && *slot != INVALID_HANDLE_VALUE) {
      SetHandleInformation(*slot, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
  }
  std::wstring command = L"\"" + ExecutablePath().wstring() + L"\" ";
  for (const char c : kSessionArgument) command.push_back(static_cast<wchar_t>(c));
  command += HandleText(mapping) + L"," + HandleText(wants_write) + L"," + HandleText(lines_read) +
             L" " + ArgumentsAsTyped();
  // A process started by a debugger takes the system's checking heap,
  // which is many times slower, unless told otherwise.
  SetEnvironmentVariableW(L"_NO_DEBUG_HEAP", L"1");
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, DEBUG_ONLY_THIS_PROCESS,
                     nullptr, nullptr, &startup, &process);
  const DWORD failure = GetLastError();
  for (const HANDLE handle : {wants_write, lines_read}) {
    if (handle != nullptr) CloseHandle(handle);
  }
  if (!started) {
    *error = "Windows error " + std::to_string(failure);
    return nullptr;
  }
  process_to_kill = process.hProcess;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  return std::make_unique<WindowsSessionProcess>(process, record, wants_read, lines_write);
}

}  // namespace host_sim
