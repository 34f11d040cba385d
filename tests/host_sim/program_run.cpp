/*
 * Moves whole files in binary mode, so the bytes a test supplies or reads back go through no
 * newline translation on any platform.
 */
#include <fstream>
#include <iterator>

#include "tests/host_sim/program_run.h"

namespace test_support {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace test_support
