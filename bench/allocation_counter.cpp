#include "bench/allocation_counter.h"

// glibc's own allocator, under the names it exports for programs that put
// their own malloc in front of it.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);
}

namespace bench {
namespace {

// The benchmarks run on one thread; the counter needs no atomics.
std::size_t allocations = 0;

}  // namespace

std::size_t AllocationCount() { return allocations; }

}  // namespace bench

extern "C" {

void* malloc(std::size_t size) {
  ++bench::allocations;
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  ++bench::allocations;
  return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) {
  ++bench::allocations;
  return __libc_realloc(memory, size);
}

void free(void* memory) { __libc_free(memory); }

}  // extern "C"
