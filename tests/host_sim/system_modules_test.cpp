// The module check against modules this project did not make: every shared
// library of the machine's own library folder that the system's loader
// loads (each tried in a process of its own), and under Wine every DLL of
// Wine's own i386 folder. None may be refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "host_sim/module_bytes.h"

#if defined(_WIN32)
#include "host_sim/pe_module_check.h"
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "host_sim/elf_module_check.h"
#endif

namespace {

// The regular files of `folder` whose names hold `part`, each once
// however many links name it.
std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& folder,
                                           const std::string& part) {
  std::set<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.find(part) == std::string::npos) continue;
    const std::filesystem::path file = std::filesystem::canonical(entry.path(), error);
    if (!error && std::filesystem::is_regular_file(file, error)) files.insert(file);
  }
  return {files.begin(), files.end()};
}

#if !defined(_WIN32)

// The folder that the C library was loaded from.
std::filesystem::path LibraryFolder() {
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&std::fopen), &info);
  return std::filesystem::path(info.dli_fname).parent_path();
}

// True iff the system's loader loads `library`, in a process of its own
// that a library's start-up code cannot take down or hold (10 s).
bool LoaderLoads(const std::filesystem::path& library) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    _exit(dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr ? 0 : 1);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SystemModulesTest, NoLibraryThatTheLoaderLoadsIsRefused) {
  const std::filesystem::path folder = LibraryFolder();
  int loaded = 0;
  for (const std::filesystem::path& library : FilesOf(folder, ".so")) {
    if (!LoaderLoads(library)) continue;
    ++loaded;
    const host_sim::FileBytes file(library.string());
    const host_sim::ElfModuleCheck check = host_sim::CheckElfModule(file);
    EXPECT_FALSE(check.fault) << library << ": " << check.fault.value_or("");
  }
  std::printf("%d libraries of %s that the loader loads\n", loaded, folder.c_str());
  EXPECT_GT(loaded, 20);
}

#else

TEST(SystemModulesTest, NoDllOfWinesOwnIsRefused) {
  const std::filesystem::path folder = WINE_DLL_DIR;
  int checked = 0;
  for (const std::filesystem::path& dll : FilesOf(folder, ".")) {
    const host_sim::FileBytes file(dll.string());
    const host_sim::PeModuleCheck check = host_sim::CheckPeModule(file);
    EXPECT_FALSE(check.fault) << dll << ": " << check.fault.value_or("");
    ++checked;
  }
  std::printf("%d files of %s\n", checked, folder.string().c_str());
  EXPECT_GT(checked, 100);
}

#endif

}  // namespace
