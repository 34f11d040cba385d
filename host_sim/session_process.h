// The session's process, as the judge starts and watches it
// (host_sim/supervisor.h): one source file for POSIX, one for Windows,
// chosen by CMake.
//
// POSIX forks: the session's process is a copy of plugin-host from the
// moment before any module loads. Windows starts plugin-host.exe again, as
// its own debugger, with one argument more in front of the user's
// (kSessionArgument), which hands it the record and the channel; being its
// debugger, the judge learns of an exception that nothing in the session
// handles before the system would start a crash reporter of its own, and
// the session's process ends when the judge does.
#ifndef HOST_SIM_SESSION_PROCESS_H_
#define HOST_SIM_SESSION_PROCESS_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host_sim/line_reader.h"
#include "host_sim/session_end.h"
#include "host_sim/session_record.h"

namespace host_sim {

// What the session's process is handed.
struct SessionHandOff {
  SessionRecord* record;
  // Lines typed at the terminal, which the judge reads and hands over one
  // at a time, each when the last one has run.
  LineSource* typed_lines;
};

// The session that a session's process runs; returns its exit status.
using Session = std::function<int(const SessionHandOff&)>;

// The argument that makes plugin-host a session's process, on Windows.
inline constexpr std::string_view kSessionArgument = "--session-process=";

// On Windows, when plugin-host was started as a session's process (its first
// argument begins with kSessionArgument): the hand-off, with *first_option
// the index of the first of the user's arguments. nullopt when it was not,
// and on POSIX, which forks instead. Stores why in *error, and returns
// nullopt, when the argument is there but hands over nothing.
std::optional<SessionHandOff> SessionHandOffFromArguments(int argc, char** argv, int* first_option,
                                                          std::string* error);

class SessionProcess {
 public:
  // Starts the session's process, which runs `session` (on Windows,
  // plugin-host's main does, once it finds its hand-off). Returns nullptr
  // and stores why in *error when no process can be started. From then on
  // plugin-host, when it is interrupted (Ctrl-C) or sent a signal that ends
  // a program, ends the session's process first, so that no module is
  // taken for the cause, says so in one line and ends as such a program
  // ends.
  static std::unique_ptr<SessionProcess> Start(const Session& session, std::string* error);

  virtual ~SessionProcess() = default;

  // The record that the session's process writes.
  virtual const SessionRecord& record() const = 0;

  enum class Event {
    kEnded,       // the process has ended: Reap tells how
    kLineWanted,  // it asks for the next typed line: SendLine answers
    kTimeUp,      // `until` came
  };
  // Waits for the next event, at most until `until` (MonotonicMicroseconds).
  virtual Event Wait(std::int64_t until) = 0;

  // Hands over the next typed line: `status` as the terminal's LineSource
  // gave it, with `line`, and errno's value for kFailed.
  virtual void SendLine(ReadStatus status, std::string_view line, int error) = 0;

  // Ends the process at once, and waits for its end.
  virtual void Kill() = 0;

  // How the ended process ended. REQUIRES: Wait returned kEnded, or Kill ran.
  virtual ProcessEnd Reap() = 0;
};

}  // namespace host_sim

#endif  // HOST_SIM_SESSION_PROCESS_H_
