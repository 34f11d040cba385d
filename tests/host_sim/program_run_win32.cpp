/*
 * Builds one quoted command line, opens inheritable handles for the standard streams and starts
 * the program with them. NO_COLOR is set in this process first, because the child is given no
 * environment of its own and so copies this one. The output files are read only after the process
 * has ended and the handles here are closed.
 */
#include <windows.h>

#include "tests/host_sim/program_run.h"

namespace test_support {
namespace {

// One argument quoted for CommandLineToArgvW and the C runtime's parser.
std::string Quoted(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote: there each is doubled and one more escapes the
    // quote, so one backslash and a quote become three backslashes and a quote. Before other
    // characters they stay as they are.
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  // The closing quote follows, so trailing backslashes are doubled to keep them from escaping it.
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

HANDLE OpenInherited(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  // The TRUE makes the handle inheritable; without it the child could not use the handle.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const ProgramInput& input,
                      const std::filesystem::path& folder) {
  const std::filesystem::path in = folder / "stdin";
  const std::filesystem::path out = folder / "stdout";
  const std::filesystem::path err = folder / "stderr";
  WriteFile(in, input.input);
  WriteFile(out, "");
  WriteFile(err, "");

  std::string command_line = Quoted(program.string());
  for (const std::string& arg : input.args) command_line += " " + Quoted(arg);

  const HANDLE stdin_handle =
      OpenInherited(input.input_file ? std::filesystem::path(*input.input_file) : in, GENERIC_READ,
                    OPEN_EXISTING);
  // Stays null for the outputs not handled below, which leaves the child without a standard
  // output.
  HANDLE stdout_handle = nullptr;
  if (input.output == Output::kCaught)
    stdout_handle = OpenInherited(out, GENERIC_WRITE, OPEN_EXISTING);
  if (input.output == Output::kReadOnly)
    stdout_handle = OpenInherited(out, GENERIC_READ, OPEN_EXISTING);
  const HANDLE stderr_handle = OpenInherited(err, GENERIC_WRITE, OPEN_EXISTING);

  if (input.no_color) {
    SetEnvironmentVariableA("NO_COLOR", input.no_color->c_str());
  } else {
    SetEnvironmentVariableA("NO_COLOR", nullptr);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = stdin_handle;
  startup.hStdOutput = stdout_handle;
  startup.hStdError = stderr_handle;
  PROCESS_INFORMATION process{};
  const std::string working_folder = folder.string();
  ProgramRun run;
  if (CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     working_folder.c_str(), &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    run.status = static_cast<int>(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // The variable ends unset here, so a value given for one run does not reach the next.
  SetEnvironmentVariableA("NO_COLOR", nullptr);
  for (const HANDLE handle : {stdin_handle, stdout_handle, stderr_handle}) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

}  // namespace test_support
