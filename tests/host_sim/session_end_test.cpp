// What the judge says of a session's process that ended, from the record it
// left and how the system says it ended: nothing for a session that ended
// as it should, else one line that names only what holds.
#include "host_sim/session_end.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host_sim/dynamic_library.h"

namespace {

using host_sim::ProcessEnd;
using host_sim::SessionRecord;
using host_sim::Stage;

const std::string kProbeModule =
    (std::filesystem::path(PROBE_PLUGIN_DIR) /
     ("ReplyProbe" + std::string(host_sim::DynamicLibrary::ModuleSuffix())))
        .string();

struct Case {
  const char* what;
  std::uint32_t stage;
  std::uint32_t input;
  std::string library;
  std::string export_name;
  const ProcessEnd* end;
  bool timed_out;
  int status;
  std::string line;
  std::int32_t recorded_status = 0;
};

const ProcessEnd kFault{false, 0, "a fault", false};
const ProcessEnd kExitZero{true, 0, "", false};
const ProcessEnd kExitOne{true, 1, "", false};
const ProcessEnd kExitSeven{true, 7, "", false};
const ProcessEnd kKilled{false, 0, "the signal SIGKILL", false};
const ProcessEnd kClosedOutput{false, 0, "SIGPIPE", true};
const std::string kCrashed =
    " crashed: a fault; plugin-host stops here, since the process cannot "
    "be trusted after it";

TEST(SessionEndTest, NamesOnlyWhatHolds) {
  const std::vector<Case> cases = {
      {"an end as recorded", 4, 0, "", "", &kExitOne, false, 1, "", 1},
      {"an exit's code ending it otherwise", 4, 0, "", "", &kExitSeven, false, 3,
       "plugin-host: at its end, code that a plug-in left to run ended the session: it exited "
       "with status 7; plugin-host stops here"},
      {"a call", 2, 1, "ReplyProbe", "Echo", &kFault, false, 3,
       "b.txt:3: ReplyProbe Echo" + kCrashed},
      {"a library's name in another case", 2, 1, "replyprobe", "Echo", &kFault, false, 3,
       "b.txt:3: replyprobe Echo" + kCrashed},
      {"a call's own exit", 2, 0, "ReplyProbe", "Echo", &kExitZero, false, 3,
       "a.txt:3: ReplyProbe Echo ended the session: it exited with status 0; plugin-host stops "
       "here"},
      {"a library the folder lacks", 2, 0, "Nowhere", "Echo", &kFault, false, 3,
       "a.txt:3: a plug-in's call" + kCrashed},
      {"a library's name no module has", 2, 0, "../ReplyProbe", "Echo", &kFault, false, 3,
       "a.txt:3: a plug-in's call" + kCrashed},
      {"an export of a control byte", 2, 0, "ReplyProbe", "E\x1b[2J", &kFault, false, 3,
       "a.txt:3: a call of ReplyProbe" + kCrashed},
      {"an export the record cut", 2, 0, "ReplyProbe", std::string(300, 'z'), &kFault, false, 3,
       "a.txt:3: a call of ReplyProbe" + kCrashed},
      {"a stage no step has", 99, 0, "ReplyProbe", "Echo", &kFault, false, 3,
       "a.txt:3: ReplyProbe Echo" + kCrashed},
      {"a load", 1, 0, "ReplyProbe", "", &kFault, false, 3,
       "a.txt:3: loading " + kProbeModule + kCrashed},
      {"an unload", 3, 0, "ReplyProbe", "", &kFault, false, 3,
       "a.txt:3: unloading ReplyProbe" + kCrashed},
      {"no input the record names", 2, 2, "ReplyProbe", "Echo", &kFault, false, 3,
       "plugin-host: ReplyProbe Echo" + kCrashed},
      {"-V", 2, host_sim::kVersionInput, "ReplyProbe", "Version", &kFault, false, 3,
       "-V: ReplyProbe Version" + kCrashed},
      {"a call past the bound", 2, 0, "ReplyProbe", "Echo", &kKilled, true, 4,
       "a.txt:3: ReplyProbe Echo did not return within 1500 ms; plugin-host stops here, since the "
       "call holds the process"},
      {"no module's code", 0, 0, "ReplyProbe", "Echo", &kFault, false, 3,
       "a.txt:3: the session's process crashed: a fault, while no plug-in's code ran; plugin-host "
       "stops here"},
      {"a closed output", 0, 0, "", "", &kClosedOutput, false, 1,
       "plugin-host: cannot write the output: it was closed (SIGPIPE)"},
  };
  const std::vector<std::string> inputs = {"a.txt", "b.txt"};
  const host_sim::PluginFolder folder{std::filesystem::path(PROBE_PLUGIN_DIR)};
  for (const Case& c : cases) {
    SessionRecord record{};
    record.stage = c.stage;
    record.input = c.input;
    record.line = 3;
    record.status = c.recorded_status;
    record.library_size =
        static_cast<std::uint32_t>(std::min(c.library.size(), host_sim::kMostRecordedName + 1));
    std::memcpy(record.library, c.library.data(),
                std::min(c.library.size(), host_sim::kMostRecordedName));
    record.export_size =
        static_cast<std::uint32_t>(std::min(c.export_name.size(), host_sim::kMostRecordedName + 1));
    std::memcpy(record.export_name, c.export_name.data(),
                std::min(c.export_name.size(), host_sim::kMostRecordedName));
    const host_sim::SessionVerdict verdict = host_sim::Judge(
        {record, *c.end, c.timed_out, std::chrono::milliseconds(1500), inputs, folder});
    EXPECT_EQ(verdict.status, c.status) << c.what;
    EXPECT_EQ(verdict.line, c.line) << c.what;
  }
}

// The recorder keeps what a step begins with, and the judge reads a stage
// and its start as one.
TEST(SessionEndTest, TheRecorderKeepsEachStep) {
  SessionRecord record{};
  host_sim::SessionRecorder recorder(&record);
  recorder.AtLine(1, 42);
  recorder.Begin(Stage::kCalling, "ReplyProbe", "Echo");
  const host_sim::CurrentStep during = host_sim::ReadCurrentStep(record);
  EXPECT_EQ(during.stage, Stage::kCalling);
  EXPECT_LE(during.started, host_sim::MonotonicMicroseconds());
  EXPECT_EQ(std::string(record.export_name, record.export_size), "Echo");
  EXPECT_EQ(record.line, 42u);
  recorder.Returned();
  const host_sim::CurrentStep after = host_sim::ReadCurrentStep(record);
  EXPECT_EQ(after.stage, Stage::kIdle);
  EXPECT_NE(after.version, during.version);
  recorder.Exiting(1);
  EXPECT_EQ(host_sim::ReadCurrentStep(record).stage, Stage::kExiting);
  EXPECT_EQ(record.status, 1);
}

}  // namespace
