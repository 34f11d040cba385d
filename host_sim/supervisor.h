// plugin-host's first process, the judge. It runs the session that the
// options ask for (scripts, standard input, -V) in a process of its own
// (host_sim/session_process.h) and loads no module itself, the way a test
// runner contains a test: whatever a module does to the process it runs in
// (a fault, a signal, an exit, its handlers or its memory changed), the
// judge is not in it. It reads the lines typed at a terminal and hands them
// over one at a time, ends a step that runs past the bound, and when the
// session's process has ended says what ended it (host_sim/session_end.h).
#ifndef HOST_SIM_SUPERVISOR_H_
#define HOST_SIM_SUPERVISOR_H_

#include "host_sim/options.h"

namespace host_sim {

// Runs the session of `options` in a process of its own and returns
// plugin-host's exit status: the session's own when it ended as it should,
// else that of session_end.h, after its line on standard error.
int Supervise(const Options& options);

}  // namespace host_sim

#endif  // HOST_SIM_SUPERVISOR_H_
