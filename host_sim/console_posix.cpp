#include <unistd.h>

#include <system_error>

#include "host_sim/console.h"

namespace host_sim {

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

// A terminal here takes ANSI sequences as they come.
bool EnableColorOnTerminal() { return StdoutIsTerminal(); }

// POSIX streams never translate line ends.
void UseBinaryStreams() {}

std::filesystem::path ExecutablePath() {
  std::error_code failure;
  return std::filesystem::read_symlink("/proc/self/exe", failure);
}

}  // namespace host_sim
