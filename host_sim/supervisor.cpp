#include "host_sim/supervisor.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

#include "host_sim/ansi_text.h"
#include "host_sim/line_editor.h"
#include "host_sim/session_end.h"
#include "host_sim/session_process.h"
#include "host_sim/session_run.h"

namespace host_sim {

int Supervise(const Options& options) {
  std::string error;
  const std::unique_ptr<SessionProcess> process = SessionProcess::Start(
      [&options](const SessionHandOff& hand_off) { return RunSession(options, hand_off); }, &error);
  if (process == nullptr) {
    std::cerr << "plugin-host: cannot start the session's process: " << ShowControlBytes(error)
              << '\n';
    return kExitFailed;
  }
  const std::int64_t bound =
      std::chrono::duration_cast<std::chrono::microseconds>(options.call_bound).count();
  std::unique_ptr<LineSource> terminal;
  // The step the judge saw last, and when it first saw it: a step whose
  // start the record gives as later than that is timed from there.
  std::uint32_t seen = 0;
  std::int64_t first_seen = 0;
  bool timed_out = false;
  for (;;) {
    const std::int64_t now = MonotonicMicroseconds();
    const CurrentStep step = ReadCurrentStep(process->record());
    // A step that begins after now is bounded past now + bound.
    std::int64_t until = now + bound;
    if (RunsModuleCode(step.stage)) {
      if (step.version != seen || first_seen == 0) {
        seen = step.version;
        first_seen = now;
      }
      until = (step.started <= now ? step.started : first_seen) + bound;
      if (now >= until) {
        process->Kill();
        timed_out = true;
        break;
      }
    }
    const SessionProcess::Event event = process->Wait(until);
    if (event == SessionProcess::Event::kEnded) break;
    if (event == SessionProcess::Event::kLineWanted) {
      if (terminal == nullptr) terminal = OpenTerminalInput();
      std::string line;
      const ReadStatus status = terminal->Next(&line);
      const int reason = errno;
      if (status == ReadStatus::kEnd) std::cout << '\n' << std::flush;  // after the last prompt
      process->SendLine(status, line, reason);
    }
  }
  const SessionVerdict verdict =
      Judge({process->record(), process->Reap(), timed_out, options.call_bound, InputNames(options),
             PluginFolderOf(options)});
  if (!verdict.line.empty()) std::cerr << ShowControlBytes(verdict.line) << '\n';
  return verdict.status;
}

}  // namespace host_sim
