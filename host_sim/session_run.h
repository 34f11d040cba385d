// What the session's process runs (host_sim/session_process.h): the
// scripts, or standard input, or -V's versions, with each module's load,
// call and unload recorded for the judge.
#ifndef HOST_SIM_SESSION_RUN_H_
#define HOST_SIM_SESSION_RUN_H_

#include <string>
#include <vector>

#include "host_sim/options.h"
#include "host_sim/plugin_folder.h"
#include "host_sim/session_process.h"

namespace host_sim {

// The plug-in folder that `options` name: --plugins, or the default one.
PluginFolder PluginFolderOf(const Options& options);

// The name each input has in plugin-host's lines ("stdin" for standard
// input), in the order the session runs them.
std::vector<std::string> InputNames(const Options& options);

// Whether plugin-host prints ANSI colour, as `options` and the terminal say.
bool ColorWanted(const Options& options);

// Runs the session that `options` ask for and returns its exit status, the
// output flushed: -V's versions, or each input's lines in turn until
// /quit. Lines typed at a terminal come from hand_off.typed_lines.
int RunSession(const Options& options, const SessionHandOff& hand_off);

// Ends the session's process with `status`, once the record says so: what
// runs from here is what modules left for the exit.
[[noreturn]] void EndSession(const SessionHandOff& hand_off, int status);

}  // namespace host_sim

#endif  // HOST_SIM_SESSION_RUN_H_
