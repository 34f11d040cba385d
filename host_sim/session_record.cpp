#include "host_sim/session_record.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace host_sim {
namespace {

// Copies `name` into `field`, as much of it as fits, and stores its whole
// size: a size past the field says that the name was cut.
void KeepName(std::string_view name, char* field, std::uint32_t* size) {
  const std::size_t kept = std::min(name.size(), kMostRecordedName);
  if (kept > 0) std::memcpy(field, name.data(), kept);
  *size = static_cast<std::uint32_t>(std::min<std::size_t>(name.size(), kMostRecordedName + 1));
}

// The most reads of a step that a writer keeps changing: a session that
// writes the record without end is a module's doing.
constexpr int kMostReads = 1000;

}  // namespace

// The steady clock is the system's monotonic one on Linux (CLOCK_MONOTONIC)
// and on Windows (the performance counter), which every process shares.
std::int64_t MonotonicMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SessionRecorder::Begin(Stage stage, std::string_view library, std::string_view export_name) {
  if (record_ == nullptr) return;
  KeepName(library, record_->library, &record_->library_size);
  KeepName(export_name, record_->export_name, &record_->export_size);
  SetStage(stage, MonotonicMicroseconds());
}

void SessionRecorder::Exiting(int status) {
  if (record_ == nullptr) return;
  record_->status = status;
  KeepName({}, record_->library, &record_->library_size);
  KeepName({}, record_->export_name, &record_->export_size);
  SetStage(Stage::kExiting, MonotonicMicroseconds());
}

// A seqlock: the version is odd while the stage and its start change, so
// that the judge never pairs a new stage with an old start.
void SessionRecorder::SetStage(Stage stage, std::int64_t started) {
  const std::uint32_t version = record_->version.load(std::memory_order_relaxed);
  record_->version.store(version + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  record_->started.store(started, std::memory_order_relaxed);
  record_->stage.store(static_cast<std::uint32_t>(stage), std::memory_order_relaxed);
  record_->version.store(version + 2, std::memory_order_release);
}

CurrentStep ReadCurrentStep(const SessionRecord& record) {
  CurrentStep step{};
  for (int read = 0; read < kMostReads; ++read) {
    const std::uint32_t before = record.version.load(std::memory_order_acquire);
    const std::uint32_t stage = record.stage.load(std::memory_order_relaxed);
    step.started = record.started.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    const std::uint32_t after = record.version.load(std::memory_order_relaxed);
    step.version = after;
    step.stage = stage <= static_cast<std::uint32_t>(Stage::kExiting) ? static_cast<Stage>(stage)
                                                                      : Stage::kCalling;
    if (before == after && before % 2 == 0) return step;
  }
  step.stage = Stage::kCalling;
  return step;
}

}  // namespace host_sim
