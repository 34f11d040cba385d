// What plugin-host needs to know about, and do to, its console.
#ifndef HOST_SIM_CONSOLE_H_
#define HOST_SIM_CONSOLE_H_

#include <filesystem>

namespace host_sim {

// Returns true iff standard input is a terminal (someone is typing).
bool StdinIsTerminal();

// Returns true iff standard output is a terminal.
bool StdoutIsTerminal();

// Makes standard output show ANSI colour sequences where it can. Returns
// true iff it is a terminal that shows them: on Windows a console whose
// virtual-terminal processing is on (or could be turned on).
bool EnableColorOnTerminal();

// Makes the standard streams carry bytes as they are, with no line-end
// translation and no end-of-file byte, so a transcript is the same on every
// platform and a script reads the same from standard input as from a file.
// Input typed at a Windows console stays as the console gives it, so that
// Ctrl-Z still ends it.
void UseBinaryStreams();

// Returns the path of the running program, or an empty path when the
// system does not say.
std::filesystem::path ExecutablePath();

}  // namespace host_sim

#endif  // HOST_SIM_CONSOLE_H_
