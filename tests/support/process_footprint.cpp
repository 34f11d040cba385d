/*
 * Measures by probing: it totals private memory, then allocates one TLS slot and one handle, notes
 * their values and releases them at once. A single reading means little; growth between two
 * readings shows what was kept in between. A failed slot or handle probe aborts the process.
 */
#include "tests/support/process_footprint.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>
#endif

#include <cstdlib>

namespace test_support {
namespace {

std::size_t PrivateBytes() {
#if defined(_WIN32)
  std::size_t committed = 0;
  MEMORY_BASIC_INFORMATION region{};
  const char* address = nullptr;
  // Walks the address space region by region from null; VirtualQuery returns 0 above the user
  // range, which ends the loop.
  while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) committed += region.RegionSize;
    const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    // Stops if the address fails to advance, as when the sum wraps, instead of looping forever.
    if (next <= address) break;
    address = next;
  }
  return committed;
#else
  const struct mallinfo2 heap = mallinfo2();
  // Large blocks that malloc maps directly are counted in hblkhd, not in uordblks, so both are
  // needed.
  return heap.uordblks + heap.hblkhd;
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
  // Kernel handle values are multiples of 4, so 420 becomes 105 and the next handle 106.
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
  footprint.private_bytes = PrivateBytes();
  footprint.first_free_tls_slot = FirstFreeTlsSlot();
  footprint.fresh_handle = FreshHandle();
  return footprint;
}

}  // namespace test_support
