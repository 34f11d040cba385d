// The resident memory of this process, for tests that a long loop holds its
// footprint flat.
#ifndef TESTS_SUPPORT_RESIDENT_MEMORY_H_
#define TESTS_SUPPORT_RESIDENT_MEMORY_H_

#include <cstddef>

namespace test_support {

// Returns the bytes of this process now resident in memory (the working set
// on Windows), or 0 when the system does not tell.
std::size_t ResidentBytes();

}  // namespace test_support

#endif  // TESTS_SUPPORT_RESIDENT_MEMORY_H_
