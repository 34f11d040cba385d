// How the judge tells what ended a session's process (host_sim/supervisor.h)
// and what plugin-host says of it. Plain text work on what the system and
// the record tell; no I/O.
//
// A session that ends as it should has recorded that it is exiting, with
// its status, and then exits with that status: plugin-host exits with it,
// and says nothing. Any other end stops plugin-host with one line on
// standard error that names the step (session_record.h) and what ended it:
//
//   <where>: <step> crashed: <cause>; plugin-host stops here, since the
//       process cannot be trusted after it                       status 3
//   <where>: <step> ended the session: it exited with status N;
//       plugin-host stops here                                   status 3
//   <where>: <step> did not return within <bound>; plugin-host stops
//       here, since the call holds the process                   status 4
//
// <where> is "<script>:<line>" (stdin for standard input), or "-V"; <step>
// is "loading <module file>", "<Lib> <Export>", "unloading <Lib>" or, with
// no <where>, "at its end, code that a plug-in left to run". The names come
// from a record that a module could have written over, so only names that
// hold are given: a library by the module file that the plug-in folder has
// for it, an export of printable bytes that the record kept whole; else the
// step is named without them ("a plug-in's call", "a call of <Lib>"), and
// a line of no input the record can name gives no <where> ("plugin-host:
// ..."). An end while no module's code ran is said as such: a module's
// thread, or a signal from elsewhere, may have ended it.
#ifndef HOST_SIM_SESSION_END_H_
#define HOST_SIM_SESSION_END_H_

#include <chrono>
#include <string>
#include <vector>

#include "host_sim/plugin_folder.h"
#include "host_sim/session_record.h"

namespace host_sim {

// plugin-host's exit status when a module's code crashed the session or
// ended it, and when a step of it ran past its bound.
inline constexpr int kExitPluginCrashed = 3;
inline constexpr int kExitPluginTimedOut = 4;
// ... when the output could not be written.
inline constexpr int kExitFailed = 1;

// How the session's process ended, as the system says it.
struct ProcessEnd {
  bool exited = true;  // by an exit of its own, with `status`
  int status = 0;
  std::string cause;           // else what ended it: "a memory access fault (SIGSEGV)"
  bool output_closed = false;  // it was ended for writing to a closed output
};

struct SessionVerdict {
  int status;
  std::string line;  // for standard error, without its line end; "" for none
};

struct JudgedSession {
  const SessionRecord& record;  // as the session's process left it
  ProcessEnd end;
  bool timed_out;  // the judge ended the step for running past `bound`
  std::chrono::milliseconds bound;
  const std::vector<std::string>& input_names;  // by the record's input index
  const PluginFolder& folder;
};

SessionVerdict Judge(const JudgedSession& session);

// `bound` as plugin-host says it: "5 s", "1500 ms".
std::string BoundText(std::chrono::milliseconds bound);

}  // namespace host_sim

#endif  // HOST_SIM_SESSION_END_H_
