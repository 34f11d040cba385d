#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <vector>

#include "host_sim/console.h"

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace host_sim {

namespace {

// A console, not a file, a pipe or the NUL device (which _isatty counts).
bool IsConsole(DWORD standard_handle, DWORD* mode) {
  const HANDLE handle = GetStdHandle(standard_handle);
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, mode) != 0;
}

}  // namespace

bool StdinIsTerminal() {
  DWORD mode = 0;
  return IsConsole(STD_INPUT_HANDLE, &mode);
}

bool StdoutIsTerminal() {
  DWORD mode = 0;
  return IsConsole(STD_OUTPUT_HANDLE, &mode);
}

// A console shows ANSI sequences only with virtual-terminal processing on,
// which consoles older than Windows 10 refuse.
bool EnableColorOnTerminal() {
  DWORD mode = 0;
  if (!IsConsole(STD_OUTPUT_HANDLE, &mode)) return false;
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE),
                        mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

// Console input stays in text mode, where Ctrl-Z then Enter ends it.
void UseBinaryStreams() {
  if (!StdinIsTerminal()) _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::filesystem::path ExecutablePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD size =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (size == 0) return {};
    if (size < buffer.size()) return std::filesystem::path(buffer.data(), buffer.data() + size);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace host_sim
