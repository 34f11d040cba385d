// Counts the heap allocations of the benchmark binary: this binary puts
// counting versions of the C library's malloc, calloc and realloc in place
// of glibc's (which they then call), so every allocation of the process is
// counted, the plug-in code's own storage and operator new's alike.
#ifndef BENCH_ALLOCATION_COUNTER_H_
#define BENCH_ALLOCATION_COUNTER_H_

#include <cstddef>

namespace bench {

// Returns how many times malloc, calloc or realloc has run in this process.
std::size_t AllocationCount();

}  // namespace bench

#endif  // BENCH_ALLOCATION_COUNTER_H_
