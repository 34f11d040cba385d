#include "tests/support/process_footprint.h"

#if defined(_WIN32)
// Version 2 maps GetProcessMemoryInfo to K32GetProcessMemoryInfo, which
// KERNEL32 exports: no psapi import.
#define PSAPI_VERSION 2
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#endif

#include <cstdlib>

namespace test_support {
namespace {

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
  const int read = std::fscanf(statm, "%lu %lu", &total_pages, &resident_pages);
  std::fclose(statm);
  if (read != 2) return 0;
  return static_cast<std::size_t>(resident_pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

long FirstFreeTlsSlot() {
#if defined(_WIN32)
  const DWORD slot = TlsAlloc();
  if (slot == TLS_OUT_OF_INDEXES) std::abort();
  TlsFree(slot);
  return static_cast<long>(slot);
#else
  pthread_key_t key;
  if (pthread_key_create(&key, nullptr) != 0) std::abort();
  pthread_key_delete(key);
  return static_cast<long>(key);
#endif
}

long FreshHandle() {
#if defined(_WIN32)
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) std::abort();
  const auto value = reinterpret_cast<ULONG_PTR>(event);
  CloseHandle(event);
  return static_cast<long>(value / 4);
#else
  const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  close(fd);
  return fd;
#endif
}

}  // namespace

ProcessFootprint TakeProcessFootprint() {
  ProcessFootprint footprint;
  footprint.resident_bytes = ResidentBytes();
  footprint.first_free_tls_slot = FirstFreeTlsSlot();
  footprint.fresh_handle = FreshHandle();
  return footprint;
}

}  // namespace test_support
