// plugin-host at a terminal: a person types on a pseudo-terminal and reads
// what it shows. The prompt comes only when both standard input and output
// are the terminal; with libedit the line can be edited and recalled.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "tests/host_sim/program_run.h"

namespace {

constexpr int kWaitMilliseconds = 10000;

// plugin-host with standard input (and, when asked, standard output and
// error) on a new pseudo-terminal.
class TerminalSession {
 public:
  // With `output_file` empty, output goes to the terminal too.
  explicit TerminalSession(const std::string& output_file = "") {
    terminal_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal_ < 0 || grantpt(terminal_) != 0 || unlockpt(terminal_) != 0) return;
    const std::string side = ptsname(terminal_);
    child_ = fork();
    if (child_ != 0) return;
    setsid();
    const int tty = open(side.c_str(), O_RDWR);
    if (tty < 0) _exit(126);
    const winsize size{24, 80, 0, 0};
    ioctl(tty, TIOCSWINSZ, &size);
    dup2(tty, STDIN_FILENO);
    if (output_file.empty()) {
      dup2(tty, STDOUT_FILENO);
      dup2(tty, STDERR_FILENO);
    } else {
      const int file = open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(file, STDOUT_FILENO);
      dup2(file, STDERR_FILENO);
    }
    setenv("TERM", "xterm", 1);
    unsetenv("NO_COLOR");
    execl(PLUGIN_HOST_PATH, PLUGIN_HOST_PATH, "--plugins", PROBE_PLUGIN_DIR, nullptr);
    _exit(127);
  }
  ~TerminalSession() {
    if (child_ > 0 && !ended_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (terminal_ >= 0) close(terminal_);
  }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  void Type(std::string_view keys) {
    ASSERT_EQ(write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Reads what the terminal shows until `text` appears after what earlier
  // calls found. Returns false when it does not come in time.
  bool WaitFor(std::string_view text) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    for (;;) {
      if (const std::size_t at = shown_.find(text, found_); at != std::string::npos) {
        found_ = at + text.size();
        return true;
      }
      pollfd ready{terminal_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[4096];
      const ssize_t count = read(terminal_, buffer, sizeof buffer);
      if (count <= 0) return false;  // the program ended and closed the terminal
      shown_.append(buffer, static_cast<std::size_t>(count));
    }
  }

  // Waits for the program to end; returns its exit status, or 128 and the
  // signal that ended it.
  int Status() {
    int status = 0;
    ended_ = waitpid(child_, &status, 0) == child_;
    if (!ended_) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  const std::string& shown() const { return shown_; }

 private:
  int terminal_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  std::string shown_;
  std::size_t found_ = 0;
};

// A fresh, missing file: what an earlier run left there must not be taken
// for this run's output before the program has opened it.
std::filesystem::path OutputFile() {
  std::filesystem::create_directories(SCRATCH_DIR);
  const std::filesystem::path file = std::filesystem::path(SCRATCH_DIR) / "terminal_stdout";
  std::filesystem::remove(file);
  return file;
}

TEST(PluginHostTerminalTest, PromptsAndEndsAtQuit) {
  TerminalSession session;
  ASSERT_TRUE(session.WaitFor("> "));
  session.Type("/showme {one}\r");
  ASSERT_TRUE(session.WaitFor("one\r\n")) << session.shown();
  ASSERT_TRUE(session.WaitFor("> ")) << session.shown();
  session.Type("/quit\r");
  EXPECT_EQ(session.Status(), 0) << session.shown();
}

// Output to a file: no prompt in it, and each line runs as it comes.
TEST(PluginHostTerminalTest, NoPromptWhenTheOutputIsNoTerminal) {
  const std::filesystem::path file = OutputFile();
  TerminalSession session(file.string());
  session.Type("/showme {one}\r");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (test_support::ReadFile(file) != "one\n" && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(test_support::ReadFile(file), "one\n");
  session.Type("\x04");  // Ctrl-D: the end of input
  EXPECT_EQ(session.Status(), 0);
  EXPECT_EQ(test_support::ReadFile(file), "one\n");
}

TEST(PluginHostTerminalTest, EditsAndRecallsLines) {
#ifndef PLUGIN_HOST_EDITS_LINES
  GTEST_SKIP() << "plugin-host was built without line editing";
#endif
  const struct {
    const char* keys;
    const char* shows;
  } kSteps[] = {
      {"/showme {ac}\x1b[D\x1b[Db\r", "abc\r\n"},         // Left twice, then insert
      {"\x1b[A\r", "abc\r\n"},                            // Up: the line before
      {"showme {x}\x01/\r", "x\r\n"},                     // Ctrl-A: to the start
      {"/showme {y}\x1b[H/showme {z};\r", "z\r\ny\r\n"},  // Home
  };
  TerminalSession session;
  for (const auto& step : kSteps) {
    ASSERT_TRUE(session.WaitFor("> ")) << session.shown();
    session.Type(step.keys);
    EXPECT_TRUE(session.WaitFor(step.shows)) << testing::PrintToString(step.keys) << "\n"
                                             << testing::PrintToString(session.shown());
  }
  ASSERT_TRUE(session.WaitFor("> "));
  session.Type("\x04");  // Ctrl-D on an empty line
  EXPECT_EQ(session.Status(), 0);
  EXPECT_EQ(session.shown().find("[sent]"), std::string::npos) << session.shown();
}

// A typed line whose call ends the session's process is named as in a
// script, after what the lines before printed; the terminal is left as it
// was, with the session's end.
TEST(PluginHostTerminalTest, ACrashAtThePromptIsNamed) {
  TerminalSession session;
  ASSERT_TRUE(session.WaitFor("> "));
  session.Type("/showme {one}\r");
  ASSERT_TRUE(session.WaitFor("one\r\n> ")) << session.shown();
  session.Type("/calldll {Misbehaving} {Fault}\r");
  EXPECT_TRUE(
      session.WaitFor("stdin:2: Misbehaving Fault crashed: a memory access fault (SIGSEGV)"))
      << session.shown();
  EXPECT_EQ(session.Status(), 3) << session.shown();
}

// Ctrl-C is an interrupt from the terminal, said as such: no module is
// taken for it, and plugin-host ends as an interrupted program does.
TEST(PluginHostTerminalTest, CtrlCIsAnInterruptNotACrash) {
  TerminalSession session;
  ASSERT_TRUE(session.WaitFor("> "));
  session.Type("/calldll {Misbehaving} {Version}\r");
  ASSERT_TRUE(session.WaitFor("0.1 - Call dll function Help for info.\r\n> ")) << session.shown();
  session.Type("\x03");
  EXPECT_TRUE(session.WaitFor("plugin-host: stopped by an interrupt (SIGINT)")) << session.shown();
  EXPECT_EQ(session.Status(), 128 + SIGINT) << session.shown();
  EXPECT_EQ(session.shown().find("crashed"), std::string::npos) << session.shown();
}

}  // namespace
