// What the session's process is doing, told to the process that judges it.
//
// plugin-host runs a session in a process of its own, the session's
// process, and waits for it in a first process, the judge, which loads no
// module (host_sim/supervisor.h). Before each step that runs a module's code
// (its load, an export call, its unload, the exit that runs what modules
// left to run) the session's process records in a SessionRecord what it
// starts: the input and line, the library, the export, the time. When the
// step returns it records that too. The record lies in memory that both
// processes map, so a step costs a few stores, not a message.
//
// The judge reads the stage and the start of the current step while the
// session runs, to end one that runs past its bound, and everything else
// only once the session's process has ended, to say what ended it. The
// record sits in a page of its own between two pages that cannot be
// touched, so a module that writes past a buffer faults before it reaches
// it; the judge still takes none of its texts on trust (session_end.h).
#ifndef HOST_SIM_SESSION_RECORD_H_
#define HOST_SIM_SESSION_RECORD_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host_sim {

// What the session's process is doing.
enum class Stage : std::uint32_t {
  kIdle,       // plugin-host's own code: no module's code runs
  kLoading,    // the loader and the module's start-up code
  kCalling,    // an export's lookup and call
  kUnloading,  // the module's unload and its clean-up code
  kExiting,    // the exit, and the code that modules left for it
};

// True iff the stage runs a module's code, which the bound holds.
constexpr bool RunsModuleCode(Stage stage) { return stage != Stage::kIdle; }

// The input index of -V's steps, which belong to no script.
inline constexpr std::uint32_t kVersionInput = 0xffffffff;

// The most bytes of a library's or an export's name that the record keeps.
inline constexpr std::size_t kMostRecordedName = 255;

// The record, in memory that both processes map. Every field but the three
// atomics is written by the session's process alone and read by the judge
// only after that process has ended.
struct SessionRecord {
  // Twice the steps begun and ended so far: odd while one is being written.
  std::atomic<std::uint32_t> version;
  std::atomic<std::uint32_t> stage;
  // When the current step began, by MonotonicMicroseconds().
  std::atomic<std::int64_t> started;

  std::uint32_t input;  // the index of the input (kVersionInput for -V)
  std::uint32_t line;   // the line of it, from 1
  std::uint32_t library_size;
  std::uint32_t export_size;
  char library[kMostRecordedName];
  char export_name[kMostRecordedName];
  // kExiting: the status the session ends with.
  std::int32_t status;
  // On Windows, the C signal that the session's own handler saw end it
  // (abort() raises SIGABRT); 0 when none.
  std::int32_t signal;
};
static_assert(std::atomic<std::int64_t>::is_always_lock_free,
              "the judge reads the step's start while the session writes it");

// Microseconds of a clock that every process of the machine shares, that
// never goes back.
std::int64_t MonotonicMicroseconds();

// Writes what the session's process starts and ends into a record; with no
// record it writes nothing (a session run in a test's own process).
class SessionRecorder {
 public:
  explicit SessionRecorder(SessionRecord* record) : record_(record) {}

  // The line that the next steps belong to.
  void AtLine(std::uint32_t input, std::uint32_t line) {
    input_ = input;
    line_ = line;
    if (record_ == nullptr) return;
    record_->input = input;
    record_->line = line;
  }
  std::uint32_t input() const { return input_; }
  std::uint32_t line() const { return line_; }

  // A step of `stage` begins. `library` and `export_name` are kept up to
  // kMostRecordedName bytes; a longer one is kept as longer, so the judge
  // does not name it.
  void Begin(Stage stage, std::string_view library, std::string_view export_name = {});

  // The step that began has returned.
  void Returned() {
    if (record_ != nullptr) SetStage(Stage::kIdle, record_->started.load());
  }

  // The session is over and ends with `status`: what runs from here is the
  // exit's code.
  void Exiting(int status);

  // On Windows, the session's signal handler saw `signal` end the process.
  void SawSignal(int signal) {
    if (record_ != nullptr) record_->signal = signal;
  }

 private:
  void SetStage(Stage stage, std::int64_t started);

  SessionRecord* record_;
  std::uint32_t input_ = 0;
  std::uint32_t line_ = 0;
};

// The current step as the judge reads it while the session runs.
struct CurrentStep {
  std::uint32_t version;
  Stage stage;
  std::int64_t started;
};

// Reads the current step, consistently, while the session's process may be
// writing it. A stage that is none of Stage's is read as kCalling: a module
// wrote it, and is held to the bound.
CurrentStep ReadCurrentStep(const SessionRecord& record);

}  // namespace host_sim

#endif  // HOST_SIM_SESSION_RECORD_H_
