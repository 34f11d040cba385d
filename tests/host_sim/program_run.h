// Runs a program the way a user or a CI job runs plugin-host: arguments,
// bytes on standard input, an environment variable, standard output and
// standard error caught in files, or standard output that cannot be written.
#ifndef TESTS_HOST_SIM_PROGRAM_RUN_H_
#define TESTS_HOST_SIM_PROGRAM_RUN_H_

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

enum class Output {
  kCaught,      // a file the test reads back
  kClosed,      // no standard output at all
  kReadOnly,    // a file opened for reading only: every write fails
  kDeviceFull,  // POSIX only: /dev/full, every write fails with ENOSPC
};

struct ProgramInput {
  std::vector<std::string> args = {};
  std::string input = {};                      // standard input's bytes
  std::optional<std::string> input_file = {};  // else this file as standard input
  Output output = Output::kCaught;
  std::optional<std::string> no_color = {};  // NO_COLOR's value; nullopt: unset
};

struct ProgramRun {
  int status = -1;  // the exit status; on POSIX 128 + the signal that ended it
  std::string out;
  std::string err;
};

// Runs `program` with `input`, in the working folder `folder`, which also
// holds the files for its standard streams. Waits for it to end.
ProgramRun RunProgram(const std::filesystem::path& program, const ProgramInput& input,
                      const std::filesystem::path& folder);

// Writes `bytes` to the file at `path`, replacing it.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Returns the bytes of the file at `path` ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);

}  // namespace test_support

#endif  // TESTS_HOST_SIM_PROGRAM_RUN_H_
