// Copies, comparisons and scans of the short texts the plug-ins handle
// (field texts, table keys, the pieces of a reply): copies and comparisons
// of up to 16 bytes (copies of up to 32) inline, in a few word-sized moves
// with no loop, longer texts by the C library. A call of memcpy or memcmp
// costs more than such a text's bytes, and a setter or a reply makes one
// per piece. A scan for a byte, from the start or from the end, is the
// plug-in's own loop too: on Windows the C library is the host's (under
// Wine, Wine's own), reached through an import for every call, and every
// build runs the same scan: 16 bytes at a time on the vector path, then a
// word at a time from the start or a byte at a time from the end.
#ifndef HOST_PLUGIN_SHORT_TEXTS_H_
#define HOST_PLUGIN_SHORT_TEXTS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "host_plugin/vector_unit.h"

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

// Which way FindByte scans a long text: a word at a time, or 16 bytes at a
// time on the vector path where it is built. The plug-ins take
// kShippedScan; the tests take each by name.
enum class ScanPath { kWords, kVector };
inline constexpr ScanPath kShippedScan = HOST_PLUGIN_SSE2 ? ScanPath::kVector : ScanPath::kWords;

// Returns the position of the first `c` in `text` at or after `from`, or
// npos when there is none. Reads no byte outside `text`.
template <ScanPath kPath = kShippedScan>
constexpr std::size_t FindByte(std::string_view text, char c, std::size_t from = 0) {
  if (!std::is_constant_evaluated()) {
#if HOST_PLUGIN_SSE2
    if constexpr (kPath == ScanPath::kVector) {
      const __m128i copies = _mm_set1_epi8(c);
      const auto matches = [copies, &text](std::size_t at) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at)),
                              copies);
      };
      // 32 bytes a test where there are, one mask for both halves.
      while (from + 32 <= text.size() &&
             _mm_movemask_epi8(_mm_or_si128(matches(from), matches(from + 16))) == 0) {
        from += 32;
      }
      for (; from + 16 <= text.size(); from += 16) {
        const auto hits = static_cast<unsigned>(_mm_movemask_epi8(matches(from)));
        if (hits != 0) return from + static_cast<std::size_t>(__builtin_ctz(hits));
      }
    }
#endif
    // Four bytes at a time: a word holds `c` iff the word xor four copies of
    // it holds a zero byte, which the borrow test finds with no false
    // negative and no false positive in a word without one.
    const std::uint32_t copies = 0x01010101u * static_cast<unsigned char>(c);
    for (; from + 4 <= text.size(); from += 4) {
      std::uint32_t word;
      std::memcpy(&word, text.data() + from, 4);
      const std::uint32_t x = word ^ copies;
      if (((x - 0x01010101u) & ~x & 0x80808080u) != 0) break;
    }
  }
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == c) return i;
  }
  return std::string_view::npos;
}

// Calls `visit` with each word of `text` in order: each run of bytes other
// than `separator`, the separators between words and at either end passed
// over. On the vector path the separators are found 16 bytes a test, one
// mask a chunk whatever the number of words in it, the last chunk
// overlapping the one before it; a text of fewer than 16 bytes goes byte by
// byte.
template <ScanPath kPath = kShippedScan, typename Visit>
void ForEachWord(std::string_view text, char separator, Visit&& visit) {
  std::size_t word = 0;  // where the word being read began
  const auto separator_at = [&](std::size_t at) {
    if (at > word) visit(std::string_view(text.data() + word, at - word));
    word = at + 1;
  };
  std::size_t at = 0;
#if HOST_PLUGIN_SSE2
  if constexpr (kPath == ScanPath::kVector) {
    if (text.size() >= 16) {
      const __m128i copies = _mm_set1_epi8(separator);
      const auto separators_in = [copies, &text](std::size_t from) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, copies)));
      };
      const auto each_separator = [&separator_at](std::size_t from, unsigned mask) {
        for (; mask != 0; mask &= mask - 1) {
          separator_at(from + static_cast<std::size_t>(__builtin_ctz(mask)));
        }
      };
      for (; at + 16 <= text.size(); at += 16) each_separator(at, separators_in(at));
      const std::size_t rest = text.size() - at;
      if (rest > 0) each_separator(at, separators_in(text.size() - 16) >> (16 - rest));
      at = text.size();
    }
  }
#endif
  for (; at < text.size(); ++at) {
    if (text[at] == separator) separator_at(at);
  }
  if (word < text.size()) visit(std::string_view(text.data() + word, text.size() - word));
}

namespace internal {

// The last byte of `text` that is `c` (kSame) or is not `c` (!kSame), from
// the end: 16 bytes a test on the vector path, then a byte at a time.
template <bool kSame, ScanPath kPath>
std::size_t FindLastByteWhere(std::string_view text, char c) {
  std::size_t end = text.size();
#if HOST_PLUGIN_SSE2
  if constexpr (kPath == ScanPath::kVector) {
    const __m128i copies = _mm_set1_epi8(c);
    // Bit i is set iff byte i of the 16 before `at` is one sought.
    const auto hits_before = [copies, &text](std::size_t at) {
      const __m128i bytes =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at - 16));
      const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, copies)));
      return kSame ? same : same ^ 0xFFFFu;
    };
    // 32 bytes a test where there are.
    while (end >= 32 && (hits_before(end) | hits_before(end - 16)) == 0) end -= 32;
    for (; end >= 16; end -= 16) {
      const unsigned hits = hits_before(end);
      if (hits != 0) return end - 16 + static_cast<std::size_t>(31 - __builtin_clz(hits));
    }
  }
#endif
  while (end > 0) {
    --end;
    if ((text[end] == c) == kSame) return end;
  }
  return std::string_view::npos;
}

}  // namespace internal

// Returns the position of the last `c` in `text`, or npos when there is
// none. Reads no byte outside `text`.
template <ScanPath kPath = kShippedScan>
std::size_t FindLastByte(std::string_view text, char c) {
  return internal::FindLastByteWhere<true, kPath>(text, c);
}

// Returns the position of the last byte of `text` that is not `c`, or npos
// when there is none. Reads no byte outside `text`.
template <ScanPath kPath = kShippedScan>
std::size_t FindLastOtherByte(std::string_view text, char c) {
  return internal::FindLastByteWhere<false, kPath>(text, c);
}

}  // namespace host_plugin

#endif  // HOST_PLUGIN_SHORT_TEXTS_H_
