// What plugin-host needs to know about, and do to, its console.
#ifndef HOST_SIM_CONSOLE_H_
#define HOST_SIM_CONSOLE_H_

namespace host_sim {

// Returns true iff standard input is a terminal (someone is typing).
bool StdinIsTerminal();

// Makes standard output and standard error write bytes as they are, with no
// line-end translation, so a transcript is the same on every platform.
void UseBinaryOutput();

}  // namespace host_sim

#endif  // HOST_SIM_CONSOLE_H_
