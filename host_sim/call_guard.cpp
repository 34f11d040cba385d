#include "host_sim/call_guard.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "host_sim/call_guard_platform.h"

namespace host_sim {
namespace call_guard {

std::atomic<const char*> running_call{nullptr};

}  // namespace call_guard

namespace {

using Clock = std::chrono::steady_clock;

// A thread that ends the process when a call runs past its deadline. It
// lives as long as the process, and so does what it reads: it is made once
// and never destroyed, so that nothing of it is torn down at exit while the
// thread still waits.
class Watchdog {
 public:
  static Watchdog& Get() {
    static Watchdog* const watchdog = new Watchdog();
    return *watchdog;
  }

  // The running call ends the process with `line` at `deadline`, unless
  // Disarm comes first.
  void Arm(Clock::time_point deadline, std::string line) {
    const std::lock_guard<std::mutex> lock(mutex_);
    deadline_ = deadline;
    line_ = std::move(line);
    armed_ = true;
    changed_.notify_one();
  }

  void Disarm() {
    const std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
  }

 private:
  Watchdog() { std::thread([this] { Watch(); }).detach(); }

  [[noreturn]] void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return armed_; });
      const Clock::time_point deadline = deadline_;
      if (changed_.wait_until(lock, deadline, [this, deadline] {
            return !armed_ || deadline_ != deadline;
          })) {
        continue;
      }
      call_guard::WriteToStandardError(line_);
      call_guard::EndProcessNow(kExitPluginTimedOut);
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool armed_ = false;
  Clock::time_point deadline_;
  std::string line_;
};

std::string BoundText(std::chrono::milliseconds bound) {
  if (bound.count() % 1000 == 0) return std::to_string(bound.count() / 1000) + " s";
  return std::to_string(bound.count()) + " ms";
}

}  // namespace

void RunGuarded(const std::string& what, std::chrono::milliseconds bound,
                const std::function<void()>& code) {
  call_guard::InstallCrashHandlers();
  Watchdog& watchdog = Watchdog::Get();
  watchdog.Arm(Clock::now() + bound,
               what + " did not return within " + BoundText(bound) +
                   "; plugin-host stops here, since the call holds the process\n");
  call_guard::running_call.store(what.c_str());
  code();
  call_guard::running_call.store(nullptr);
  watchdog.Disarm();
}

}  // namespace host_sim
