// The session's process on POSIX: a fork of plugin-host taken before any
// module loads, the record in a shared page between two that cannot be
// touched, and two pipes for the lines typed at the terminal.
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>

#include "host_sim/console.h"
#include "host_sim/session_process.h"
#include "host_sim/session_run.h"
#include "host_sim/typed_line_wire.h"

namespace host_sim {
namespace {

struct SignalText {
  int number;
  const char* text;
};

constexpr SignalText kSignals[] = {
    {SIGSEGV, "a memory access fault (SIGSEGV)"},
    {SIGBUS, "a bus error (SIGBUS)"},
    {SIGILL, "an illegal instruction (SIGILL)"},
    {SIGFPE, "an arithmetic fault (SIGFPE)"},
    {SIGABRT, "it aborted (SIGABRT)"},
    {SIGTRAP, "a trap (SIGTRAP)"},
    {SIGSYS, "a bad system call (SIGSYS)"},
    {SIGKILL, "the signal SIGKILL"},
    {SIGTERM, "the signal SIGTERM"},
    {SIGINT, "the signal SIGINT"},
    {SIGHUP, "the signal SIGHUP"},
    {SIGQUIT, "the signal SIGQUIT"},
    {SIGUSR1, "the signal SIGUSR1"},
    {SIGUSR2, "the signal SIGUSR2"},
    {SIGALRM, "the signal SIGALRM"},
    {SIGPIPE, "the signal SIGPIPE"},
    {SIGXCPU, "the signal SIGXCPU"},
    {SIGXFSZ, "the signal SIGXFSZ"},
    {SIGVTALRM, "the signal SIGVTALRM"},
    {SIGPROF, "the signal SIGPROF"},
};

std::string TextOfSignal(int number) {
  for (const SignalText& known : kSignals) {
    if (known.number == number) return known.text;
  }
  return "the signal " + std::to_string(number);
}

// The signals whose default ends a program, which end plugin-host after it
// has ended the session's process (see SessionProcess::Start).
constexpr SignalText kInterruptions[] = {
    {SIGINT, "plugin-host: stopped by an interrupt (SIGINT); the rest of the session is not run\n"},
    {SIGTERM, "plugin-host: stopped by SIGTERM; the rest of the session is not run\n"},
    {SIGHUP, "plugin-host: stopped by SIGHUP; the rest of the session is not run\n"},
    {SIGQUIT, "plugin-host: stopped by SIGQUIT; the rest of the session is not run\n"},
};

// The faults, whose handlers a sanitizer may have installed: the session's
// process takes the system's own action, so that what ends it is what the
// judge learns (a sanitizer would turn a fault into an abort).
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

volatile sig_atomic_t session_pid = 0;

void WriteToStandardError(const char* text) {
  for (std::size_t left = std::strlen(text); left > 0;) {
    const ssize_t written = write(STDERR_FILENO, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<std::size_t>(written);
  }
}

void OnInterruption(int number) {
  if (session_pid > 0) kill(static_cast<pid_t>(session_pid), SIGKILL);
  for (const SignalText& known : kInterruptions) {
    if (known.number == number) WriteToStandardError(known.text);
  }
  signal(number, SIG_DFL);
  raise(number);
}

void OnChildChange(int) {}

// Writes or reads all of `size` bytes, through interruptions.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t done = write(fd, at, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    at += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t done = read(fd, at, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    at += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

// The session's side of the typed lines: it asks the judge for a line on
// `wants` and reads it from `lines`.
class TypedLines final : public LineSource {
 public:
  TypedLines(int wants, int lines) : wants_(wants), lines_(lines) {}

  ReadStatus Next(std::string* line) override {
    return AskForTypedLine(
        [this](const void* data, std::size_t size) { return WriteAll(wants_, data, size); },
        [this](void* data, std::size_t size) { return ReadAll(lines_, data, size); }, line);
  }

 private:
  int wants_;
  int lines_;
};

// Three pages, the middle one shared and writable, with the record in it.
SessionRecord* MapRecord(std::string* error) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  static_assert(sizeof(SessionRecord) <= 4096);
  void* span = mmap(nullptr, 3 * page, PROT_NONE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (span == MAP_FAILED) {
    *error = std::strerror(errno);
    return nullptr;
  }
  char* middle = static_cast<char*>(span) + page;
  if (mprotect(middle, page, PROT_READ | PROT_WRITE) != 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  return new (middle) SessionRecord{};
}

class PosixSessionProcess final : public SessionProcess {
 public:
  PosixSessionProcess(pid_t pid, SessionRecord* record, int wants, int lines)
      : pid_(pid), record_(record), wants_(wants), lines_(lines) {}

  ~PosixSessionProcess() override {
    for (const int fd : {wants_, lines_}) {
      if (fd >= 0) close(fd);
    }
  }

  const SessionRecord& record() const override { return *record_; }

  Event Wait(std::int64_t until) override {
    sigset_t during_wait;
    pthread_sigmask(SIG_SETMASK, nullptr, &during_wait);
    sigdelset(&during_wait, SIGCHLD);
    for (;;) {
      if (Ended(WNOHANG)) return Event::kEnded;
      const std::int64_t now = MonotonicMicroseconds();
      if (now >= until) return Event::kTimeUp;
      const std::int64_t wait = until - now;
      const timespec timeout{static_cast<time_t>(wait / 1000000),
                             static_cast<long>(wait % 1000000 * 1000)};
      pollfd wants{wants_, POLLIN, 0};
      // SIGCHLD stays blocked but while ppoll waits, so that an end between
      // the check above and the wait is not missed.
      const int ready = ppoll(&wants, wants_ >= 0 ? 1 : 0, &timeout, &during_wait);
      if (ready > 0 && wants.revents != 0) {
        char request = 0;
        if (read(wants_, &request, 1) == 1) return Event::kLineWanted;
        close(wants_);
        wants_ = -1;
      }
    }
  }

  void SendLine(ReadStatus status, std::string_view line, int error) override {
    if (lines_ < 0) return;
    SendTypedLine(
        [this](const void* data, std::size_t size) { return WriteAll(lines_, data, size); }, status,
        line, error);
  }

  void Kill() override {
    if (!ended_) kill(pid_, SIGKILL);
    Ended(0);
  }

  ProcessEnd Reap() override {
    Ended(0);
    ProcessEnd end;
    if (WIFEXITED(status_)) {
      end.status = WEXITSTATUS(status_);
      return end;
    }
    const int signal = WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
    end.exited = false;
    end.cause = TextOfSignal(signal);
    end.output_closed = signal == SIGPIPE;
    return end;
  }

 private:
  // True iff the process has ended, waiting for it with `flags` of waitpid.
  bool Ended(int flags) {
    while (!ended_) {
      const pid_t done = waitpid(pid_, &status_, flags);
      if (done == pid_) {
        ended_ = true;
        session_pid = 0;
      } else if (done < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
    return ended_;
  }

  pid_t pid_;
  SessionRecord* record_;
  int wants_;
  int lines_;
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace

std::optional<SessionHandOff> SessionHandOffFromArguments(int, char**, int*, std::string*) {
  return std::nullopt;
}

std::unique_ptr<SessionProcess> SessionProcess::Start(const Session& session, std::string* error) {
  SessionRecord* record = MapRecord(error);
  if (record == nullptr) return nullptr;
  // Lines typed at a terminal are read by the judge, which keeps the
  // terminal's state and the history whatever becomes of the session.
  int wants[2] = {-1, -1};
  int lines[2] = {-1, -1};
  if (StdinIsTerminal() && StdoutIsTerminal() && (pipe(wants) != 0 || pipe(lines) != 0)) {
    *error = std::strerror(errno);
    return nullptr;
  }

  // Nothing buffered is written twice, once by each process.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // A write to a closed output fails, in both processes, and is said as such.
  signal(SIGPIPE, SIG_IGN);
  sigset_t child_changes;
  sigemptyset(&child_changes);
  sigaddset(&child_changes, SIGCHLD);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &child_changes, &before);
  struct sigaction on_change = {};
  on_change.sa_handler = OnChildChange;
  sigemptyset(&on_change.sa_mask);
  sigaction(SIGCHLD, &on_change, nullptr);

  const pid_t judge = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  if (pid == 0) {
#if defined(__linux__)
    // The session ends with the judge, whatever ends the judge.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != judge) _exit(kExitFailed);
#endif
    signal(SIGCHLD, SIG_DFL);
    for (const int fault : kFaults) signal(fault, SIG_DFL);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    TypedLines typed(wants[1], lines[0]);
    for (const int fd : {wants[0], lines[1]}) {
      if (fd >= 0) close(fd);
    }
    const SessionHandOff hand_off{record, wants[1] >= 0 ? &typed : nullptr};
    EndSession(hand_off, session(hand_off));
  }
  for (const int fd : {wants[1], lines[0]}) {
    if (fd >= 0) close(fd);
  }
  session_pid = pid;
  struct sigaction on_interruption = {};
  on_interruption.sa_handler = OnInterruption;
  sigemptyset(&on_interruption.sa_mask);
  for (const SignalText& known : kInterruptions) sigaction(known.number, &on_interruption, nullptr);
  return std::make_unique<PosixSessionProcess>(pid, record, wants[0], lines[1]);
}

}  // namespace host_sim
