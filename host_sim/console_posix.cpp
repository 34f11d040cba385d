#include <unistd.h>

#include "host_sim/console.h"

namespace host_sim {

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }

// POSIX streams never translate line ends.
void UseBinaryOutput() {}

}  // namespace host_sim
