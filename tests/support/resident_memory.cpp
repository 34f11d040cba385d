/*
 * Asks the system for the resident size at the moment of the call, through the process API on
 * Windows and procfs elsewhere.
 */
#include "tests/support/resident_memory.h"

#if defined(_WIN32)
// Version 2 maps GetProcessMemoryInfo to K32GetProcessMemoryInfo, which
// KERNEL32 exports: no psapi import.
#define PSAPI_VERSION 2
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <unistd.h>

#include <cstdio>
#endif

namespace test_support {

std::size_t ResidentBytes() {
#if defined(_WIN32)
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return 0;
  return counters.WorkingSetSize;
#else
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  unsigned long total_pages = 0;
  unsigned long resident_pages = 0;
  // The total comes first in statm, so it is read only to reach the resident count.
  const int read = std::fscanf(statm, "%lu %lu", &total_pages, &resident_pages);
  std::fclose(statm);
  if (read != 2) return 0;
  // statm counts pages: 1000 resident pages of 4096 bytes give 4096000.
  return static_cast<std::size_t>(resident_pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

}  // namespace test_support
