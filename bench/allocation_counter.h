// Counts the heap allocations of the benchmark binary: this binary replaces
// the global operator new and delete (every form) with versions that count
// each allocation and then use malloc and free. The plug-in code linked in
// allocates through them too.
#ifndef BENCH_ALLOCATION_COUNTER_H_
#define BENCH_ALLOCATION_COUNTER_H_

#include <cstddef>

namespace bench {

// Returns how many times operator new (any form) has run in this process.
std::size_t AllocationCount();

}  // namespace bench

#endif  // BENCH_ALLOCATION_COUNTER_H_
