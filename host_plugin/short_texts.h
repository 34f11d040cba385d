// Copies and comparisons of the short texts the plug-ins handle (field
// texts, table keys, the pieces of a reply): up to 16 bytes (copies of up
// to 32) inline, in a few word-sized moves with no loop, longer texts by
// the C library. A call of memcpy or memcmp costs more than such a text's
// bytes, and a setter or a reply makes one per piece; on Windows the C
// library is the host's (under Wine, Wine's own), reached through an import
// for every call.
#ifndef HOST_PLUGIN_SHORT_TEXTS_H_
#define HOST_PLUGIN_SHORT_TEXTS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace host_plugin {

inline constexpr std::size_t kShortTextBytes = 16;

// Copies `size` bytes from `from` to `to`, reading all of them before it
// writes any, so the two ranges may overlap.
inline void CopyBytes(char* to, const char* from, std::size_t size) {
  // Two moves that overlap in the middle cover every size from one move's
  // width to twice that. The shortest sizes, the most common, are tested
  // first.
  if (size < 4) {
    if (size == 0) return;
    if (size == 1) {
      to[0] = from[0];
      return;
    }
    std::uint16_t head, tail;
    std::memcpy(&head, from, 2);
    std::memcpy(&tail, from + size - 2, 2);
    std::memcpy(to, &head, 2);
    std::memcpy(to + size - 2, &tail, 2);
  } else if (size < 8) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + size - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + size - 4, &tail, 4);
  } else if (size <= kShortTextBytes) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + size - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + size - 8, &tail, 8);
  } else if (size <= 2 * kShortTextBytes) {
    char head[kShortTextBytes], tail[kShortTextBytes];
    std::memcpy(head, from, kShortTextBytes);
    std::memcpy(tail, from + size - kShortTextBytes, kShortTextBytes);
    std::memcpy(to, head, kShortTextBytes);
    std::memcpy(to + size - kShortTextBytes, tail, kShortTextBytes);
  } else {
    std::memmove(to, from, size);
  }
}

// Returns true iff the `size` bytes at `a` and at `b` are the same.
inline bool SameBytes(const char* a, const char* b, std::size_t size) {
  if (size > kShortTextBytes) return std::memcmp(a, b, size) == 0;
  if (size >= 8) {
    std::uint64_t a_head, a_tail, b_head, b_tail;
    std::memcpy(&a_head, a, 8);
    std::memcpy(&b_head, b, 8);
    std::memcpy(&a_tail, a + size - 8, 8);
    std::memcpy(&b_tail, b + size - 8, 8);
    return a_head == b_head && a_tail == b_tail;
  }
  if (size >= 4) {
    std::uint32_t a_head, a_tail, b_head, b_tail;
    std::memcpy(&a_head, a, 4);
    std::memcpy(&b_head, b, 4);
    std::memcpy(&a_tail, a + size - 4, 4);
    std::memcpy(&b_tail, b + size - 4, 4);
    return a_head == b_head && a_tail == b_tail;
  }
  return size == 0 || (a[0] == b[0] && a[size / 2] == b[size / 2] && a[size - 1] == b[size - 1]);
}

}  // namespace host_plugin

#endif  // HOST_PLUGIN_SHORT_TEXTS_H_
