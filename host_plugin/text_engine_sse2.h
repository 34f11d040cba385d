// The text engine's SSE2 variant: the operations of text_engine_reference.h
// with the same signatures and results, 16 bytes at a time. The classes of
// bytes are made from the rule's own lists (host_plugin/host_text_rule.h);
// the bytes after the last whole chunk go by the reference's loops. Only
// text_engine.h includes this file, where the compiler targets SSE2.
//
// What each way pays, by the figures of bench/README.md: the chunks of 16
// for every long text; a short field tested by the aligned chunks that hold
// it and copied as it is (the brief and the item stream); runs of 64 plain
// bytes tested with one mask, and chunks whose every byte gets an escape
// interleaved with backslashes (the long texts).
#ifndef HOST_PLUGIN_TEXT_ENGINE_SSE2_H_
#define HOST_PLUGIN_TEXT_ENGINE_SSE2_H_

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "host_plugin/host_text_rule.h"
#include "host_plugin/short_texts.h"
#include "host_plugin/text_engine_reference.h"

namespace host_plugin {
namespace sse2 {
namespace chunks {

[[gnu::always_inline]] inline __m128i Load(const char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Load of 16 bytes of which only the first belong to the text for sure:
// the caller knows they lie in one page and uses none past the text. The
// sanitizers leave the load alone (a sanitized build calls it rather than
// inline it).
__attribute__((no_sanitize("address", "hwaddress"))) inline __m128i LoadPastText(const char* at) {
  return Load(at);
}

// `text` as a pointer whose object the compiler no longer knows, for the
// reads that pass the end of a text: the compiler neither takes them for
// faults nor reasons from the object's size about what they may see, and
// every store made before is in memory when they read (it could otherwise
// order the text's own stores after them).
[[gnu::always_inline]] inline const char* Unbounded(const char* text) {
  asm("" : "+r"(text) : : "memory");
  return text;
}

[[gnu::always_inline]] inline void Store(char* at, __m128i bytes) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
}

// Bit i is set iff byte i of the 16 is one such.
[[gnu::always_inline]] inline unsigned Bits(__m128i mask) {
  return static_cast<unsigned>(_mm_movemask_epi8(mask));
}

// 0xFF in each byte of `bytes` that is one of kSet, 0 elsewhere: one
// compare for each byte of the list, whatever the optimisation.
template <const std::string_view& kSet, std::size_t... kAt>
[[gnu::always_inline]] inline __m128i MatchAnyOf(__m128i bytes, std::index_sequence<kAt...>) {
  __m128i any = _mm_setzero_si128();
  ((any = _mm_or_si128(any, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kSet[kAt])))), ...);
  return any;
}

template <const std::string_view& kSet>
[[gnu::always_inline]] inline __m128i MatchAny(__m128i bytes) {
  return MatchAnyOf<kSet>(bytes, std::make_index_sequence<kSet.size()>{});
}

// The white space list as a space and one range of controls, which is how
// it is tested: two compares, not one for each byte of the list.
struct WhiteSpaceRange {
  char first;
  char last;
};
constexpr WhiteSpaceRange kWhiteSpaceControls = [] {
  WhiteSpaceRange range = {'\x7f', '\0'};
  for (const char c : kHostWhiteSpaceBytes) {
    if (c == ' ') continue;
    range.first = std::min(range.first, c);
    range.last = std::max(range.last, c);
  }
  return range;
}();
static_assert(kHostWhiteSpaceBytes.size() ==
                      1 +
                          static_cast<std::size_t>(kWhiteSpaceControls.last -
                                                   kWhiteSpaceControls.first) +
                          1 &&
                  kHostWhiteSpaceBytes.find(' ') != std::string_view::npos,
              "the white space is a space and one range of controls");

[[gnu::always_inline]] inline unsigned WhiteSpaceOf(__m128i bytes) {
  const __m128i from_first = _mm_sub_epi8(bytes, _mm_set1_epi8(kWhiteSpaceControls.first));
  const __m128i in_range = _mm_cmpeq_epi8(
      _mm_subs_epu8(from_first, _mm_set1_epi8(static_cast<char>(kWhiteSpaceControls.last -
                                                                kWhiteSpaceControls.first))),
      _mm_setzero_si128());
  return Bits(_mm_or_si128(in_range, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
}

// The rule for 16 bytes at once.
struct ChunkClasses {
  __m128i escaped;      // gets a backslash
  __m128i line_breaks;  // written as a space
};

[[gnu::always_inline]] inline ChunkClasses ClassesOf(__m128i bytes) {
  return {MatchAny<kHostSpecialBytes>(bytes), MatchAny<kHostLineBreakBytes>(bytes)};
}

// The chunk with each line break made a space: a space is above both, and
// every other byte keeps its value above 0.
[[gnu::always_inline]] inline __m128i WithSpacesForLineBreaks(__m128i bytes,
                                                              const ChunkClasses& classes) {
  return _mm_max_epu8(bytes, _mm_and_si128(classes.line_breaks, _mm_set1_epi8(' ')));
}

// The number of bits set in a mask of 16 bits, with no call: the 32-bit
// Windows target has no popcount instruction to assume.
constexpr unsigned BitsSet16(unsigned mask) {
  mask = mask - ((mask >> 1) & 0x5555u);
  mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
  mask = (mask + (mask >> 4)) & 0x0F0Fu;
  return (mask + (mask >> 8)) & 0x1Fu;
}

// Bit i is set iff byte i of `bytes` gets an escape or is a line break.
[[gnu::always_inline]] inline unsigned ChangedBits(__m128i bytes) {
  return Bits(
      _mm_or_si128(MatchAny<kHostSpecialBytes>(bytes), MatchAny<kHostLineBreakBytes>(bytes)));
}

// Reads of 16 bytes that stay within a page cannot fault where the first
// byte can be read; the Windows and Linux targets have pages of 4 KiB.
inline constexpr std::uintptr_t kPageBytes = 4096;

// Writes the form of the first `count` bytes of `bytes` (classes
// `classes`, the bits of those that get an escape `escaped`) at `to`, line
// breaks made spaces and each byte to escape behind a backslash, and
// returns its end. The chunk is stored first, whole, and the bytes from the
// first escape on are written one by one behind it with no branch on their
// bytes. REQUIRES: room for 16 bytes at `to`, and for twice `count` where
// any byte gets an escape.
[[gnu::always_inline]] inline char* WriteChunkForm(__m128i bytes, const ChunkClasses& classes,
                                                   unsigned escaped, unsigned count, char* to) {
  const __m128i spaced = WithSpacesForLineBreaks(bytes, classes);
  Store(to, spaced);
  if (escaped == 0) return to + count;
  alignas(16) char written[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(written), spaced);
  const auto clean = static_cast<unsigned>(std::countr_zero(escaped));
  to += clean;
  for (unsigned at = clean; at < count; ++at) {
    *to = kHostEscape;
    to += (escaped >> at) & 1;
    *to++ = written[at];
  }
  return to;
}

// The bytes written as they are wherever they stand, and those a text can
// also begin with and still be written as it is: neither white space nor
// the command's start.
template <bool kFirst>
constexpr std::array<bool, 256> AsIsTable() {
  std::array<bool, 256> table{};
  for (std::size_t c = 0; c < table.size(); ++c) {
    const auto byte = static_cast<char>(c);
    table[c] =
        IsHostAsIs(byte) && !(kFirst && (IsHostWhiteSpace(byte) || byte == kHostCommandStart));
  }
  return table;
}
inline constexpr std::array<bool, 256> kAsIs = AsIsTable<false>();
inline constexpr std::array<bool, 256> kBeginsAsIs = AsIsTable<true>();

constexpr bool CanBeginAsIs(char first) { return kBeginsAsIs[static_cast<unsigned char>(first)]; }

// Writes `text`, 1 to 32 bytes whose 32 from the first lie in one page, at
// `out` as it is iff its form is itself, and returns whether it did: most
// field texts are such. The chunks past the text are read but never used;
// they are stored where there is room, where the writer's next bytes and
// its NUL go.
[[gnu::always_inline]] inline bool WriteShortAsIs(std::string_view text, char*& out,
                                                  const char* limit) {
  const std::size_t size = text.size();
  const char* const bytes = Unbounded(text.data());
  const auto at = reinterpret_cast<std::uintptr_t>(bytes);
  if (size - 1 >= 2 * kShortTextBytes || (at & (kPageBytes - 1)) > kPageBytes - 32 ||
      !CanBeginAsIs(bytes[0])) {
    return false;
  }
  const std::size_t room = static_cast<std::size_t>(limit - out);
  if (size <= 3) {
    // The first, the middle and the last byte are every byte of the text.
    if (!(kAsIs[static_cast<unsigned char>(bytes[size / 2])] &&
          kAsIs[static_cast<unsigned char>(bytes[size - 1])]) ||
        room < size) {
      return false;
    }
    CopyBytes(out, bytes, size);
    out += size;
    return true;
  }
  const __m128i head = LoadPastText(bytes);
  if (size <= 16) {
    if ((ChangedBits(head) & (0xFFFFu >> (16 - size))) != 0) return false;
    if (room >= 16) {
      Store(out, head);
    } else if (room >= size) {
      CopyBytes(out, bytes, size);
    } else {
      return false;
    }
  } else {
    const __m128i tail = LoadPastText(bytes + 16);
    if (((ChangedBits(head) | ChangedBits(tail) << 16) & (0xFFFFFFFFu >> (32 - size))) != 0) {
      return false;
    }
    if (room >= 32) {
      Store(out, head);
      Store(out + 16, tail);
    } else if (room >= size) {
      CopyBytes(out, bytes, size);
    } else {
      return false;
    }
  }
  out += size;
  return true;
}

// `text` from `at` on. REQUIRES: at <= text.size().
constexpr std::string_view From(std::string_view text, std::size_t at) {
  return std::string_view(text.data() + at, text.size() - at);
}

// Writes the 64 bytes at `text` at `to`, line breaks made spaces, iff none
// of them gets an escape, and returns whether it did: in a long text most
// runs of 64 bytes have none, tested with one mask for the four chunks.
[[gnu::always_inline]] inline bool WriteBlockUnescaped(const char* text, char* to) {
  const __m128i a = Load(text), b = Load(text + 16), c = Load(text + 32), d = Load(text + 48);
  const ChunkClasses ca = ClassesOf(a), cb = ClassesOf(b), cc = ClassesOf(c), cd = ClassesOf(d);
  if (Bits(_mm_or_si128(_mm_or_si128(ca.escaped, cb.escaped),
                        _mm_or_si128(cc.escaped, cd.escaped))) != 0) {
    return false;
  }
  Store(to, WithSpacesForLineBreaks(a, ca));
  Store(to + 16, WithSpacesForLineBreaks(b, cb));
  Store(to + 32, WithSpacesForLineBreaks(c, cc));
  Store(to + 48, WithSpacesForLineBreaks(d, cd));
  return true;
}

// Writes the form of the bytes [text, end), none of them the command's
// start that would get an escape, in whole units before `limit`: 16 at a
// time where there is room for a chunk's widest stores (32 bytes), then one
// at a time. A chunk with nothing to escape is stored as it is (line breaks
// made spaces), one whose every byte gets an escape interleaved with
// backslashes, and any other behind a backslash for each byte to escape,
// chosen by its mask with no branch on its bytes. Runs of 64 with nothing
// to escape go by WriteBlockUnescaped, tried again after each chunk with
// nothing to escape. Returns true iff all of it was written; `out` is moved
// past what was.
inline bool WriteBytes(const char* text, const char* end, char*& out, const char* limit) {
  const char* const begin = text;
  char* to = out;
  bool try_blocks = true;
  for (;;) {
    if (try_blocks) {
      while (end - text >= 64 && limit - to >= 64 && WriteBlockUnescaped(text, to)) {
        text += 64;
        to += 64;
      }
    }
    if (end - text < 16 || limit - to < 32) break;
    const __m128i bytes = Load(text);
    const ChunkClasses classes = ClassesOf(bytes);
    const unsigned escaped = Bits(classes.escaped);
    try_blocks = escaped == 0;
    if (escaped == 0xFFFF) {
      const __m128i escapes = _mm_set1_epi8(kHostEscape);
      Store(to, _mm_unpacklo_epi8(escapes, bytes));
      Store(to + 16, _mm_unpackhi_epi8(escapes, bytes));
      to += 32;
    } else {
      to = WriteChunkForm(bytes, classes, escaped, 16, to);
    }
    text += 16;
  }
  if (text != end && end - text < 16 && end - begin >= 16 && limit - to >= end - text) {
    // The tail of fewer than 16: where none of the last 16 bytes gets an
    // escape, their form is themselves, the bytes before the tail already
    // written so right before `to`, so they are stored once more with it.
    const __m128i last = Load(end - 16);
    const ChunkClasses classes = ClassesOf(last);
    if (Bits(classes.escaped) == 0) {
      const auto tail = end - text;
      Store(to + tail - 16, WithSpacesForLineBreaks(last, classes));
      out = to + tail;
      return true;
    }
  }
  for (; text != end; ++text) {
    const bool escape = NeedsHostEscape(*text);
    if (limit - to < 1 + escape) break;
    if (escape) *to++ = kHostEscape;
    *to++ = HostSafeByte(*text);
  }
  out = to;
  return text == end;
}

// Writes the leading white space of `text` at `out` as it is found, line
// breaks made spaces (no byte of it gets an escape), 16 a test, in whole
// units before `limit`. Returns its length as far as it wrote it.
inline std::size_t WriteLeadingWhiteSpace(std::string_view text, char*& out, const char* limit) {
  std::size_t at = 0;
  for (; at + 16 <= text.size() && limit - out >= 16; at += 16) {
    const __m128i bytes = Load(text.data() + at);
    const unsigned white = WhiteSpaceOf(bytes);
    if (white != 0xFFFF) break;
    Store(out, WithSpacesForLineBreaks(bytes, ClassesOf(bytes)));
    out += 16;
  }
  for (; at < text.size() && IsHostWhiteSpace(text[at]) && out != limit; ++at) {
    *out++ = HostSafeByte(text[at]);
  }
  return at;
}

}  // namespace chunks

namespace chunks {

// The most bytes of a text that WriteMediumAsIs writes.
inline constexpr std::size_t kMediumTextBytes = 64;

// Writes `text`, 33 to 64 bytes, at `out` as it is iff its form is itself
// and it fits before `limit`, and returns the end of what it wrote, or
// nullptr where it wrote nothing: a field a little longer than the short
// ones costs a chunk or two more, not the general path. It reads and
// stores the chunks at its start and the one that ends it (and the one
// between them past 48 bytes), which overlap but never pass the text.
[[gnu::always_inline]] inline char* WriteMediumAsIs(std::string_view text, char* out,
                                                    const char* limit) {
  const std::size_t size = text.size();
  const char* const bytes = text.data();
  if (!CanBeginAsIs(bytes[0]) || static_cast<std::size_t>(limit - out) < size) return nullptr;
  const __m128i head = Load(bytes), second = Load(bytes + 16);
  const __m128i last = Load(bytes + size - 16);
  const bool has_third = size > 48;
  const __m128i third = has_third ? Load(bytes + 32) : last;
  if ((ChangedBits(head) | ChangedBits(second) | ChangedBits(last) |
       (has_third ? ChangedBits(third) : 0)) != 0) {
    return nullptr;
  }
  Store(out, head);
  Store(out + 16, second);
  if (has_third) Store(out + 32, third);
  Store(out + size - 16, last);
  return out + size;
}

// True iff WriteMediumAsIs takes texts of `size` bytes.
constexpr bool IsMediumSize(std::size_t size) {
  return size > 2 * kShortTextBytes && size <= kMediumTextBytes;
}

// Where a write ended, and whether it wrote all of the text.
struct Written {
  char* end;
  bool complete;
};

// WriteHostSafe for a text shorter than a chunk that WriteShortAsIs
// leaves: one byte at a time, out of line and apart from the chunks' code,
// whose registers it does not need to save.
[[gnu::noinline]] inline Written WriteByBytes(std::string_view text, char* out, const char* limit) {
  const bool complete = reference::WriteHostSafe(text, out, limit);
  return {out, complete};
}

// WriteHostSafe for every text of a chunk or more that neither
// WriteShortAsIs nor WriteMediumAsIs takes: out of line, as its chunks and
// loops would crowd each caller's registers, and with the place passed and
// returned by value, so that a caller's own place is never in memory where
// each byte it writes could be taken to change it.
[[gnu::noinline]] inline Written WriteGeneral(std::string_view text, char* out, const char* limit) {
  const std::size_t size = text.size();
  const std::size_t leading = WriteLeadingWhiteSpace(text, out, limit);
  if (leading == size) return {out, true};
  if (IsHostWhiteSpace(text[leading])) return {out, false};  // the limit came first
  std::size_t rest = leading;
  if (text[leading] == kHostCommandStart) {
    if (limit - out < 2) return {out, false};
    *out++ = kHostEscape;
    *out++ = kHostCommandStart;
    ++rest;
  }
  const bool complete = WriteBytes(text.data() + rest, text.data() + size, out, limit);
  return {out, complete};
}

// WriteHostSafe for every text of a chunk or more that WriteShortAsIs
// leaves: out of line, and apart from WriteGeneral, so that a field of 33
// to 64 bytes pays for saving none of the general path's registers.
[[gnu::noinline]] inline Written WriteHostSafeByChunks(std::string_view text, char* out,
                                                       const char* limit) {
  if (IsMediumSize(text.size())) {
    if (char* const end = WriteMediumAsIs(text, out, limit)) return {end, true};
  }
  return WriteGeneral(text, out, limit);
}

}  // namespace chunks

[[gnu::always_inline]] inline bool WriteHostSafe(std::string_view text, char*& out,
                                                 const char* limit) {
  if (chunks::WriteShortAsIs(text, out, limit)) return true;
  const chunks::Written written = text.size() < 16
                                      ? chunks::WriteByBytes(text, out, limit)
                                      : chunks::WriteHostSafeByChunks(text, out, limit);
  out = written.end;
  return written.complete;
}

inline HostSafeMeasure MeasureHostSafe(std::string_view text) {
  std::size_t escapes = 0;
  std::size_t last_space = std::string_view::npos;
  // While every byte so far is white space, the first other one may be the
  // command's start.
  std::size_t leading = 0;
  bool in_leading = true;
  std::size_t at = 0;
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i bytes = chunks::Load(text.data() + at);
    const chunks::ChunkClasses classes = chunks::ClassesOf(bytes);
    const unsigned spaces =
        chunks::Bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), classes.line_breaks));
    if (spaces != 0) last_space = at + 31 - static_cast<std::size_t>(std::countl_zero(spaces));
    escapes += chunks::BitsSet16(chunks::Bits(classes.escaped));
    if (in_leading) {
      const unsigned white = chunks::WhiteSpaceOf(bytes);
      leading = at + static_cast<std::size_t>(std::countr_one(white));
      in_leading = white == 0xFFFF;
    }
  }
  for (; at < text.size(); ++at) {
    escapes += NeedsHostEscape(text[at]);
    if (HostSafeByte(text[at]) == ' ') last_space = at;
    if (in_leading) {
      in_leading = IsHostWhiteSpace(text[at]);
      leading = at + in_leading;
    }
  }
  const bool command = leading < text.size() && text[leading] == kHostCommandStart;
  return {text.size() + escapes + command, last_space};
}

inline std::size_t LengthWithoutTrailingWhiteSpace(std::string_view text) {
  std::size_t end = text.size();
  // Most texts end in another byte.
  if (end == 0 || !IsHostWhiteSpace(text[end - 1])) return end;
  for (; end >= 16; end -= 16) {
    const unsigned other = ~chunks::WhiteSpaceOf(chunks::Load(text.data() + end - 16)) & 0xFFFF;
    if (other != 0) return end - 16 + 32 - static_cast<std::size_t>(std::countl_zero(other));
  }
  return reference::LengthWithoutTrailingWhiteSpace(std::string_view(text.data(), end));
}

inline std::size_t FindByte(std::string_view text, char c, std::size_t from = 0) {
  const __m128i copies = _mm_set1_epi8(c);
  const auto matches = [copies, text](std::size_t at) {
    return _mm_cmpeq_epi8(chunks::Load(text.data() + at), copies);
  };
  // 32 bytes a test where there are, one mask for both chunks: a long
  // literal run of a format is mostly without the byte sought.
  while (from + 32 <= text.size() &&
         chunks::Bits(_mm_or_si128(matches(from), matches(from + 16))) == 0) {
    from += 32;
  }
  for (; from + 16 <= text.size(); from += 16) {
    const unsigned hits = chunks::Bits(matches(from));
    if (hits != 0) return from + static_cast<std::size_t>(std::countr_zero(hits));
  }
  return reference::FindByte(text, c, from);
}

namespace chunks {

// The last byte of `text` that is `c` (kSame) or is not `c` (!kSame).
template <bool kSame>
std::size_t FindLastWhere(std::string_view text, char c) {
  const __m128i copies = _mm_set1_epi8(c);
  // Bit i is set iff byte i of the 16 before `at` is one sought.
  const auto hits_before = [copies, text](std::size_t at) {
    const unsigned same = Bits(_mm_cmpeq_epi8(Load(text.data() + at - 16), copies));
    return kSame ? same : same ^ 0xFFFFu;
  };
  std::size_t end = text.size();
  // 32 bytes a test where there are: a text cut back or trimmed from the
  // end is mostly a run of the byte, or without it.
  while (end >= 32 && (hits_before(end) | hits_before(end - 16)) == 0) end -= 32;
  for (; end >= 16; end -= 16) {
    const unsigned hits = hits_before(end);
    if (hits != 0) return end - 16 + 31 - static_cast<std::size_t>(std::countl_zero(hits));
  }
  const std::string_view rest(text.data(), end);
  return kSame ? reference::FindLastByte(rest, c) : reference::FindLastOtherByte(rest, c);
}

}  // namespace chunks

inline std::size_t FindLastByte(std::string_view text, char c) {
  return chunks::FindLastWhere<true>(text, c);
}

inline std::size_t FindLastOtherByte(std::string_view text, char c) {
  return chunks::FindLastWhere<false>(text, c);
}

// Reads the text in the aligned chunks of 16 that hold it, up to the one
// that holds its NUL: the bytes of the first chunk before the text and of
// the last one after the NUL are read where a read cannot fault, and never
// used (those before are masked off). The sanitizers leave these loads
// alone.
__attribute__((no_sanitize("address", "hwaddress"))) inline std::size_t TextLength(
    const char* text) {
  const auto at = reinterpret_cast<std::uintptr_t>(chunks::Unbounded(text));
  const auto* chunk = reinterpret_cast<const __m128i*>(at & ~std::uintptr_t{15});
  unsigned zeros = chunks::Bits(_mm_cmpeq_epi8(*chunk, _mm_setzero_si128())) >> (at & 15)
                                                                                    << (at & 15);
  while (zeros == 0) zeros = chunks::Bits(_mm_cmpeq_epi8(*++chunk, _mm_setzero_si128()));
  return static_cast<std::size_t>(reinterpret_cast<const char*>(chunk) + std::countr_zero(zeros) -
                                  text);
}

// The separators are found 16 bytes a test, one mask a chunk whatever the
// number of words in it.
template <typename Visit>
void ForEachWord(std::string_view text, char separator, Visit&& visit) {
  std::size_t word = 0;  // where the word being read began
  const auto separator_at = [&](std::size_t at) {
    if (at > word) visit(std::string_view(text.data() + word, at - word));
    word = at + 1;
  };
  const __m128i copies = _mm_set1_epi8(separator);
  std::size_t at = 0;
  for (; at + 16 <= text.size(); at += 16) {
    for (unsigned mask = chunks::Bits(_mm_cmpeq_epi8(chunks::Load(text.data() + at), copies));
         mask != 0; mask &= mask - 1) {
      separator_at(at + static_cast<std::size_t>(std::countr_zero(mask)));
    }
  }
  for (; at < text.size(); ++at) {
    if (text[at] == separator) separator_at(at);
  }
  if (word < text.size()) visit(std::string_view(text.data() + word, text.size() - word));
}

}  // namespace sse2
}  // namespace host_plugin

#endif  // HOST_PLUGIN_TEXT_ENGINE_SSE2_H_
