// What this process holds of the resources that a module which leaks at
// every load runs out of: private memory, thread-local storage slots and
// handles (file descriptors on POSIX). For tests that a long loop of loads
// keeps them flat.
#ifndef TESTS_SUPPORT_PROCESS_FOOTPRINT_H_
#define TESTS_SUPPORT_PROCESS_FOOTPRINT_H_

#include <cstddef>

namespace test_support {

struct ProcessFootprint {
  // Memory the process holds for itself: on Windows the bytes of every
  // committed private region of its address space (heaps, stacks, a
  // module's own allocations; not the modules' images); elsewhere the bytes
  // the C library's heap has handed out and not had back. 0 when the
  // system does not tell.
  std::size_t private_bytes = 0;
  // The lowest free TLS slot (TlsAlloc; pthread_key_create on POSIX). Slots
  // are handed out lowest first, so each slot kept by a module adds 1.
  long first_free_tls_slot = 0;
  // A freshly created handle's value divided by 4 on Windows (there
  // GetProcessHandleCount is always 0 under Wine), the lowest free file
  // descriptor on POSIX. Each handle kept by a module adds 1.
  long fresh_handle = 0;
};

// Returns the footprint now. The probes it takes are given back before it
// returns.
ProcessFootprint TakeProcessFootprint();

}  // namespace test_support

#endif  // TESTS_SUPPORT_PROCESS_FOOTPRINT_H_
