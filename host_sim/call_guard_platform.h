// What RunGuarded (host_sim/call_guard.h) needs of the system: one source
// file for POSIX, one for Windows, chosen by CMake.
#ifndef HOST_SIM_CALL_GUARD_PLATFORM_H_
#define HOST_SIM_CALL_GUARD_PLATFORM_H_

#include <atomic>
#include <string_view>

namespace host_sim::call_guard {

// The `what` of the call that runs, NUL-terminated, or nullptr outside one.
extern std::atomic<const char*> running_call;

// Installs, once, the handlers that report a crash of the running call:
// they write running_call, " crashed: ", what happened and kCrashEnd, and
// end the process with kExitPluginCrashed. Outside a call they let the
// signal or exception do what it always does.
void InstallCrashHandlers();

// Writes `text` to standard error at once, with nothing a signal handler
// may not call.
void WriteToStandardError(std::string_view text);

// Ends the process at once with `status`, running nothing of it.
[[noreturn]] void EndProcessNow(int status);

// The end of a crash's line.
inline constexpr std::string_view kCrashEnd =
    "; plugin-host stops here, since the process cannot be trusted after it\n";

}  // namespace host_sim::call_guard

#endif  // HOST_SIM_CALL_GUARD_PLATFORM_H_
