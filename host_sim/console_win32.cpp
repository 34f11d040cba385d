#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "host_sim/console.h"

namespace host_sim {

bool StdinIsTerminal() { return _isatty(_fileno(stdin)) != 0; }

void UseBinaryOutput() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace host_sim
