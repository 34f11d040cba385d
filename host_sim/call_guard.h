// Runs a plug-in's code so that it can neither end plugin-host without a
// word nor hold it for ever.
//
// The code runs in plugin-host's own process, as it runs in the host's. A
// call that faults, aborts or raises a signal that would end the process, or
// that does not end, leaves the process in no state to go on in (the
// plug-in's state, the loader's, the heap may all be broken), so plugin-host
// ends at once, saying so on one line of standard error, with a status of
// its own for each.
#ifndef HOST_SIM_CALL_GUARD_H_
#define HOST_SIM_CALL_GUARD_H_

#include <chrono>
#include <functional>
#include <string>

namespace host_sim {

// plugin-host's exit status when a plug-in's code crashed it, and when a
// call of it ran past its bound.
inline constexpr int kExitPluginCrashed = 3;
inline constexpr int kExitPluginTimedOut = 4;

// The bound a call has when none is given on the command line.
inline constexpr std::chrono::seconds kDefaultCallBound{5};

// Runs `code` (an export call, or the loading of a module, which runs the
// module's start-up code). While it runs, a fault, an abort or any signal
// that would end the process ends it with the line "<what> crashed:
// <what happened>; plugin-host stops here, ..." on standard error and
// status kExitPluginCrashed, and `code` running longer than `bound` ends it
// with "<what> did not return within <bound>; ..." and status
// kExitPluginTimedOut. Outside such a call every signal does what it always
// does. `what` names the call ("demo.txt:3: Brevoid ItemName"), as plugin-host
// prints it. REQUIRES: standard output is flushed (the process may end
// without flushing it), and no other thread runs `code` at the same time.
void RunGuarded(const std::string& what, std::chrono::milliseconds bound,
                const std::function<void()>& code);

}  // namespace host_sim

#endif  // HOST_SIM_CALL_GUARD_H_
