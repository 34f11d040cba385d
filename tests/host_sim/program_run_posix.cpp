/*
 * Forks a child, points its standard streams at files in the working folder, sets or clears
 * NO_COLOR and then replaces the child with the program. The parent waits for the child to end
 * before it reads the caught output. Setup steps that are checked leave the child through _exit,
 * so it never returns into the test's own code.
 */
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/host_sim/program_run.h"

namespace test_support {
namespace {

// In the child: makes `path` (opened with `flags`) the descriptor `target`.
void Redirect(const char* path, int flags, int target) {
  const int fd = open(path, flags, 0644);
  if (fd < 0 || dup2(fd, target) < 0) _exit(126);
  if (fd != target) close(fd);
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const ProgramInput& input,
                      const std::filesystem::path& folder) {
  const std::filesystem::path in = folder / "stdin";
  const std::filesystem::path out = folder / "stdout";
  const std::filesystem::path err = folder / "stderr";
  WriteFile(in, input.input);
  // Both files must exist before the fork, because Redirect opens them without O_CREAT.
  WriteFile(out, "");
  WriteFile(err, "");

  std::vector<std::string> strings = {program.string()};
  strings.insert(strings.end(), input.args.begin(), input.args.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const std::string stdin_path = input.input_file.value_or(in.string());

  const pid_t child = fork();
  if (child == 0) {
    // From here on relative paths, the program's included, resolve inside the folder.
    if (chdir(folder.c_str()) != 0) _exit(126);
    Redirect(stdin_path.c_str(), O_RDONLY, STDIN_FILENO);
    switch (input.output) {
      case Output::kCaught:
        Redirect(out.c_str(), O_WRONLY, STDOUT_FILENO);
        break;
      case Output::kClosed:
        close(STDOUT_FILENO);
        break;
      case Output::kReadOnly:
        Redirect(out.c_str(), O_RDONLY, STDOUT_FILENO);
        break;
      case Output::kDeviceFull:
        Redirect("/dev/full", O_WRONLY, STDOUT_FILENO);
        break;
    }
    Redirect(err.c_str(), O_WRONLY, STDERR_FILENO);
    if (input.no_color) {
      setenv("NO_COLOR", input.no_color->c_str(), 1);
    } else {
      unsetenv("NO_COLOR");
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child) {
    // An exit with 3 gives 3; an end by signal 9 gives 128 + 9 = 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

}  // namespace test_support
