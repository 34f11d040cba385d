/*
 * Prints the identify cycle's brief with the C library's snprintf, reading the fields through a
 * volatile pointer so the compiler must load it afresh on each call.
 */
#include "bench/identify_cycle.h"

#include <cstdio>

namespace bench {
namespace {

const SplitFields split_fields;
const SplitFields* volatile split_fields_source = &split_fields;

}  // namespace

const SplitFields& OpaqueSplitFields() { return *split_fields_source; }

int BriefBySnprintf(char* reply, std::size_t capacity) {
  return BriefByPrint([](char* buffer, std::size_t size, const char* format,
                         auto... fields) { return std::snprintf(buffer, size, format, fields...); },
                      reply, capacity);
}

}  // namespace bench
