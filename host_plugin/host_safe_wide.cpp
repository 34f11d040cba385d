#include "host_plugin/host_safe.h"

#if HOST_PLUGIN_WIDE_HOST_SAFE
#include <cpuid.h>
#include <immintrin.h>

namespace host_plugin::internal {
namespace {

// AVX2 needs the instructions (CPUID leaf 7, EBX bit 5) and an operating
// system that saves the 256-bit registers (OSXSAVE, then XCR0's SSE and
// AVX state bits).
bool CpuHasAvx2() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  constexpr unsigned kOsxsave = 1u << 27, kAvx = 1u << 28;
  if ((ecx & (kOsxsave | kAvx)) != (kOsxsave | kAvx)) return false;
  unsigned xcr0_low = 0, xcr0_high = 0;
  __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
  if ((xcr0_low & 0x6) != 0x6) return false;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return false;
  return (ebx & (1u << 5)) != 0;
}

// Found once, when the library is loaded; a constant from then on.
const bool cpu_has_avx2 = CpuHasAvx2();

// For 32 bytes at once, a class for each byte, by a table of its low four
// bits and one of its high four bits: the bits the two entries share. A byte
// the host-safe form keeps has class 0; an escaped byte one of the bits 0x1E,
// CR and LF the bit 0x01.
//   LF 0x0A, CR 0x0D  high 0: 0x01   ; 0x3B  high 3: 0x02   @ 0x40  high 4: 0x04
//   \ 0x5C            high 5: 0x08   { 0x7B, } 0x7D         high 7: 0x10
[[gnu::target("avx2")]] inline __m256i ByteClasses(__m256i bytes) {
  const __m256i by_low = _mm256_setr_epi8(
      0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x02 | 0x10, 0x08, 0x01 | 0x10, 0, 0,  //
      0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x02 | 0x10, 0x08, 0x01 | 0x10, 0, 0);
  const __m256i by_high =
      _mm256_setr_epi8(0x01, 0, 0, 0x02, 0x04, 0x08, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0,  //
                       0x01, 0, 0, 0x02, 0x04, 0x08, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i low = _mm256_and_si256(bytes, nibble);
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble);
  return _mm256_and_si256(_mm256_shuffle_epi8(by_low, low), _mm256_shuffle_epi8(by_high, high));
}

// Bit i is set iff byte i has a class within `bits`.
[[gnu::target("avx2")]] inline unsigned BytesOf(__m256i classes, char bits) {
  const __m256i of_bits = _mm256_and_si256(classes, _mm256_set1_epi8(bits));
  return ~static_cast<unsigned>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(of_bits, _mm256_setzero_si256())));
}

// The 32 bytes at `from`, of classes `classes`, at `to`; returns the end of
// what it wrote (at most 64 bytes).
[[gnu::target("avx2")]] inline char* WriteChunk(const char* from, __m256i bytes, __m256i classes,
                                                char* to) {
  const unsigned changed = BytesOf(classes, 0x1F);
  if (changed == 0) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), bytes);
    return to + 32;
  }
  if (BytesOf(classes, 0x1E) == 0xFFFFFFFFu) {
    // unpack interleaves within each 16-byte half; the permutes put the
    // halves back in order.
    const __m256i escapes = _mm256_set1_epi8(kHostEscape);
    const __m256i low = _mm256_unpacklo_epi8(escapes, bytes);
    const __m256i high = _mm256_unpackhi_epi8(escapes, bytes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 32),
                        _mm256_permute2x128_si256(low, high, 0x31));
    return to + 64;
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), bytes);
  const auto clean = static_cast<unsigned>(__builtin_ctz(changed));
  to += clean;
  for (const char* byte = from + clean; byte != from + 32; ++byte) {
    to = WriteHostSafeByte(*byte, to);
  }
  return to;
}

// 64 bytes at a time, while a pair of chunks' most output (128 bytes) fits
// before `limit`, then 32 at a time while a chunk's (64 bytes) does. A pair
// with nothing to change is tested once and stored as it is.
template <bool kBounded>
[[gnu::target("avx2")]] void WriteChunks(const char*& text, const char* text_end, char*& out,
                                         const char* limit) {
  const char* from = text;
  char* to = out;
  while (text_end - from >= 64 && (!kBounded || limit - to >= 128)) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
    const __m256i first_classes = ByteClasses(first);
    const __m256i second_classes = ByteClasses(second);
    const __m256i either = _mm256_or_si256(first_classes, second_classes);
    if (_mm256_testz_si256(either, either)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), first);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 32), second);
      to += 64;
    } else {
      to = WriteChunk(from, first, first_classes, to);
      to = WriteChunk(from + 32, second, second_classes, to);
    }
    from += 64;
  }
  while (text_end - from >= 32 && (!kBounded || limit - to >= 64)) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    to = WriteChunk(from, bytes, ByteClasses(bytes), to);
    from += 32;
  }
  text = from;
  out = to;
}

}  // namespace

void WriteHostSafeChunks(const char*& text, const char* text_end, char*& out) {
  if (cpu_has_avx2) WriteChunks<false>(text, text_end, out, nullptr);
}

void WriteHostSafeChunks(const char*& text, const char* text_end, char*& out, const char* limit) {
  if (cpu_has_avx2) WriteChunks<true>(text, text_end, out, limit);
}

}  // namespace host_plugin::internal
#endif
