// The host-safe form of a text the plug-in did not compose (an item's name, a
// track title, a build setting), applied to each such text on its own:
//
// - a backslash, the host's own escape, is put before each of { } ; @ and \,
//   so the text can neither close a brace group, start a further command nor
//   call a host function;
// - a '/' that is the first byte after the text's leading white space gets a
//   backslash too, so the text can never start a host command (the host
//   reads "\/" as a plain '/');
// - each CR and each LF becomes one space, so the text can never split the
//   game line it stands in.
//
// Every other byte stays as it is. Each escape is one pair with its byte.
#ifndef HOST_PLUGIN_HOST_SAFE_H_
#define HOST_PLUGIN_HOST_SAFE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "host_plugin/vector_unit.h"

namespace host_plugin {

inline constexpr char kHostEscape = '\\';
inline constexpr char kHostCommandStart = '/';

namespace internal {

// Tables, not comparisons: every byte of every field text goes through them.
// kHostSpecial[b] is true iff byte b is one of { } ; @ \.
inline constexpr auto kHostSpecial = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {'{', '}', ';', '@', '\\'}) table[c] = true;
  return table;
}();

// kHostSafeByte[b] is the byte that b is written as: CR and LF become a
// space, every other byte stays.
inline constexpr auto kHostSafeByte = [] {
  std::array<char, 256> table{};
  for (std::size_t b = 0; b < table.size(); ++b) table[b] = static_cast<char>(b);
  table['\r'] = ' ';
  table['\n'] = ' ';
  return table;
}();

// kHostAsIs[b] is true iff byte b is written as it is, with no escape.
inline constexpr auto kHostAsIs = [] {
  std::array<bool, 256> table{};
  for (std::size_t b = 0; b < table.size(); ++b) {
    table[b] = !kHostSpecial[b] && kHostSafeByte[b] == static_cast<char>(b);
  }
  return table;
}();

// kHostAsIsFirst[b] is true iff byte b, first in a text, is written as it
// is and is neither white space nor the '/' that would start a command:
// nothing at or below the space, and no '/'.
inline constexpr auto kHostAsIsFirst = [] {
  std::array<bool, 256> table{};
  for (std::size_t b = 0; b < table.size(); ++b) {
    table[b] = kHostAsIs[b] && b > ' ' && b != '/';
  }
  return table;
}();

}  // namespace internal

// Space, tab, LF, VT, FF, CR: what the host skips before a command.
constexpr bool IsHostWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Returns true iff `c` gets a backslash wherever it stands.
constexpr bool NeedsHostEscape(char c) {
  return internal::kHostSpecial[static_cast<unsigned char>(c)];
}

// Returns true iff `c` is written as it is wherever it stands.
constexpr bool IsHostAsIs(char c) { return internal::kHostAsIs[static_cast<unsigned char>(c)]; }

// Returns the byte that `c` is written as (its escape aside).
constexpr char HostSafeByte(char c) {
  return internal::kHostSafeByte[static_cast<unsigned char>(c)];
}

namespace internal {

// Which way a text's bytes are written: the byte loop, the reference, or
// the vector path beside it where it is built. The plug-ins take
// kShippedPath; the tests take each by name.
enum class HostSafePath { kByteLoop, kVector };
inline constexpr HostSafePath kShippedPath =
    HOST_PLUGIN_SSE2 ? HostSafePath::kVector : HostSafePath::kByteLoop;

#if HOST_PLUGIN_SSE2
[[gnu::always_inline]] inline __m128i LoadChunk(const char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Bit i is set iff byte i of `bytes` is host white space: a space, or one
// of the controls from tab to CR, which lie together.
[[gnu::always_inline]] inline unsigned WhiteSpaceOf(__m128i bytes) {
  const __m128i from_tab = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
  const __m128i tab_to_cr =
      _mm_cmpeq_epi8(_mm_subs_epu8(from_tab, _mm_set1_epi8('\r' - '\t')), _mm_setzero_si128());
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(tab_to_cr, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')))));
}
#endif

// The bytes of `text`'s leading white space that the vector path finds 16
// at a time: whole chunks of it, and in the first chunk that has another
// byte, the white space before that byte. The byte loop finds the rest.
template <HostSafePath kPath>
inline std::size_t LeadingWhiteSpaceByChunks(std::string_view text) {
#if HOST_PLUGIN_SSE2
  if constexpr (kPath == HostSafePath::kVector) {
    std::size_t pos = 0;
    // 32 bytes a test where there are.
    while (pos + 32 <= text.size() && (WhiteSpaceOf(LoadChunk(text.data() + pos)) &
                                       WhiteSpaceOf(LoadChunk(text.data() + pos + 16))) == 0xFFFF) {
      pos += 32;
    }
    for (; pos + 16 <= text.size(); pos += 16) {
      const unsigned white = WhiteSpaceOf(LoadChunk(text.data() + pos));
      if (white != 0xFFFF) return pos + static_cast<std::size_t>(__builtin_ctz(~white));
    }
    return pos;
  }
#endif
  static_cast<void>(text);
  return 0;
}

}  // namespace internal

// Returns the length of `text` without the white space at its end, found
// 16 bytes a test from the end on the vector path.
template <internal::HostSafePath kPath = internal::kShippedPath>
std::size_t LengthWithoutTrailingWhiteSpace(std::string_view text) {
  std::size_t end = text.size();
#if HOST_PLUGIN_SSE2
  if constexpr (kPath == internal::HostSafePath::kVector) {
    // Most texts end in another byte.
    if (end > 0 && IsHostWhiteSpace(text[end - 1])) {
      for (; end >= 16; end -= 16) {
        const unsigned other = ~internal::WhiteSpaceOf(internal::LoadChunk(text.data() + end - 16));
        if ((other & 0xFFFF) != 0) {
          return end - 16 + static_cast<std::size_t>(32 - __builtin_clz(other & 0xFFFF));
        }
      }
    }
  }
#endif
  while (end > 0 && IsHostWhiteSpace(text[end - 1])) --end;
  return end;
}

// Returns the position of the '/' that would start a host command: the first
// byte after the leading white space of `text`, when it is a '/'. Returns
// npos when there is none.
template <internal::HostSafePath kPath = internal::kShippedPath>
constexpr std::size_t CommandSlashAt(std::string_view text) {
  if (text.empty() || !IsHostWhiteSpace(text.front())) {
    return !text.empty() && text.front() == kHostCommandStart ? 0 : std::string_view::npos;
  }
  std::size_t pos = 0;
  if (!std::is_constant_evaluated()) pos = internal::LeadingWhiteSpaceByChunks<kPath>(text);
  while (pos < text.size() && IsHostWhiteSpace(text[pos])) ++pos;
  return pos < text.size() && text[pos] == kHostCommandStart ? pos : std::string_view::npos;
}

// Returns true iff the host-safe form of `text` begins with an escape pair.
constexpr bool StartsWithHostEscape(std::string_view text) {
  return !text.empty() && (NeedsHostEscape(text.front()) || text.front() == kHostCommandStart);
}

namespace internal {

// Writes the host-safe form of the one byte `c` at `to`. REQUIRES: room for
// two bytes.
[[gnu::always_inline]] inline char* WriteHostSafeByte(char c, char* to) {
  if (NeedsHostEscape(c)) *to++ = kHostEscape;
  *to++ = HostSafeByte(c);
  return to;
}

#if HOST_PLUGIN_SSE2
// The rule of the tables for 16 bytes at once: bit i of `escaped` is set
// iff byte i gets an escape, bit i of `changed` iff it is written otherwise
// than as it is (escaped, or a CR or LF made a space).
struct ChunkClasses {
  unsigned escaped;
  unsigned changed;
};

// The same as byte masks: 0xFF for each byte of the class, 0 otherwise.
// `line_ends` holds the CR and LF bytes, which become spaces.
struct ChunkMasks {
  __m128i escaped;
  __m128i line_ends;
  __m128i changed;
};

[[gnu::always_inline]] inline ChunkMasks MasksOf(__m128i bytes) {
  const auto is = [bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  const __m128i escaped = _mm_or_si128(
      _mm_or_si128(_mm_or_si128(is('{'), is('}')), _mm_or_si128(is(';'), is('@'))), is('\\'));
  const __m128i line_ends = _mm_or_si128(is('\r'), is('\n'));
  return {escaped, line_ends, _mm_or_si128(escaped, line_ends)};
}

// The chunk `bytes` with each CR and LF made a space: a space is above
// both, and every other byte keeps its value above 0.
[[gnu::always_inline]] inline __m128i WithSpacesForLineEnds(__m128i bytes,
                                                            const ChunkMasks& masks) {
  return _mm_max_epu8(bytes, _mm_and_si128(masks.line_ends, _mm_set1_epi8(' ')));
}

[[gnu::always_inline]] inline ChunkClasses ClassesOf(const ChunkMasks& masks) {
  return {static_cast<unsigned>(_mm_movemask_epi8(masks.escaped)),
          static_cast<unsigned>(_mm_movemask_epi8(masks.changed))};
}

[[gnu::always_inline]] inline ChunkClasses ClassesOf(__m128i bytes) {
  return ClassesOf(MasksOf(bytes));
}

// Writes the form of the 64 bytes at `text` at `to` iff none of them gets
// an escape (each CR and LF made a space), and returns whether it did.
// Tested with one mask for all four chunks: in a long text most runs of 64
// bytes have no byte to escape.
[[gnu::always_inline]] inline bool WriteBlockUnescaped(const char* text, char* to) {
  const __m128i a = LoadChunk(text);
  const __m128i b = LoadChunk(text + 16);
  const __m128i c = LoadChunk(text + 32);
  const __m128i d = LoadChunk(text + 48);
  const ChunkMasks ma = MasksOf(a), mb = MasksOf(b), mc = MasksOf(c), md = MasksOf(d);
  const __m128i escaped =
      _mm_or_si128(_mm_or_si128(ma.escaped, mb.escaped), _mm_or_si128(mc.escaped, md.escaped));
  if (_mm_movemask_epi8(escaped) != 0) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), WithSpacesForLineEnds(a, ma));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), WithSpacesForLineEnds(b, mb));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 32), WithSpacesForLineEnds(c, mc));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 48), WithSpacesForLineEnds(d, md));
  return true;
}
#endif

// The host-safe form of the bytes [text, text_end) one at a time, none of
// them the '/' that would start a command, written at `to`. With kBounded,
// stops before the first unit that would pass `limit`; without, there is
// room for it all. Moves `text` and `to` past what it wrote.
template <bool kBounded>
[[gnu::always_inline]] inline void WriteHostSafeByteRun(const char*& text, const char* text_end,
                                                        char*& to, const char* limit) {
  for (; text != text_end; ++text) {
    const char c = *text;
    if (IsHostAsIs(c)) {
      if (kBounded && to == limit) break;
      *to++ = c;
    } else {
      if (kBounded && limit - to < 1 + NeedsHostEscape(c)) break;
      to = WriteHostSafeByte(c, to);
    }
  }
}

#if HOST_PLUGIN_SSE2
// Texts at least this long are written in chunks, by a call of their own.
inline constexpr std::ptrdiff_t kChunkedTextBytes = 16;

// The same as WriteHostSafeByteRun, 16 bytes at a time: a chunk with no
// byte to escape is stored with spaces for its CR and LF, a chunk of bytes
// that all get an escape is stored interleaved with backslashes, and any
// other chunk is stored up to its first byte to escape, the rest byte by
// byte by its mask. Runs of 64 bytes with no byte to escape are written
// whole first. A chunk's stores may reach up to 32 bytes past `out` beyond
// what is kept, so the chunks run only where that room is there; the bytes
// after the last whole chunk go by the byte loop. Out of line: the field
// texts are mostly shorter, and their callers stay small.
template <bool kBounded>
[[gnu::noinline]] bool WriteChunkedHostSafeBytes(const char* text, const char* text_end, char*& out,
                                                 const char* limit) {
  char* to = out;
  // Blocks are tried at the start and after a chunk with no byte to
  // escape: a text of many bytes to escape is tested chunk by chunk alone.
  bool try_blocks = true;
  for (;;) {
    if (try_blocks) {
      while (text_end - text >= 64 && (!kBounded || limit - to >= 64) &&
             WriteBlockUnescaped(text, to)) {
        text += 64;
        to += 64;
      }
    }
    if (text_end - text < 16 || (kBounded && limit - to < 32)) break;
    const __m128i bytes = LoadChunk(text);
    const ChunkMasks masks = MasksOf(bytes);
    const ChunkClasses classes = ClassesOf(masks);
    try_blocks = classes.escaped == 0;
    if (classes.escaped == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), WithSpacesForLineEnds(bytes, masks));
      to += 16;
      text += 16;
    } else if (classes.escaped == 0xFFFF) {
      const __m128i escapes = _mm_set1_epi8(kHostEscape);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(escapes, bytes));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), _mm_unpackhi_epi8(escapes, bytes));
      to += 32;
      text += 16;
    } else {
      // Stored up to its first byte to escape, CR and LF made spaces; from
      // there each byte goes behind a backslash that is kept iff the byte's
      // bit of `escaped` is set, with no branch on the bytes (a text that
      // mixes escaped bytes with others would make one hard to foresee).
      alignas(16) char written[16];
      const __m128i spaced = WithSpacesForLineEnds(bytes, masks);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), spaced);
      _mm_store_si128(reinterpret_cast<__m128i*>(written), spaced);
      const auto clean = static_cast<unsigned>(__builtin_ctz(classes.escaped));
      to += clean;
      for (unsigned at = clean; at < 16; ++at) {
        *to = kHostEscape;
        to += (classes.escaped >> at) & 1;
        *to++ = written[at];
      }
      text += 16;
    }
  }
  WriteHostSafeByteRun<kBounded>(text, text_end, to, limit);
  out = to;
  return text == text_end;
}
#endif

// The host-safe form of the bytes [text, text_end), none of them the '/'
// that would start a command, written at `out`. With kBounded, stops before
// the first unit that would pass `limit`; without, there is room for it
// all. Returns true iff all of it was written; `out` is moved past what was.
template <bool kBounded, HostSafePath kPath = kShippedPath>
[[gnu::always_inline]] inline bool WriteHostSafeBytes(const char* text, const char* text_end,
                                                      char*& out, const char* limit) {
#if HOST_PLUGIN_SSE2
  if (kPath == HostSafePath::kVector && text_end - text >= kChunkedTextBytes) {
    return WriteChunkedHostSafeBytes<kBounded>(text, text_end, out, limit);
  }
#endif
  char* to = out;
  WriteHostSafeByteRun<kBounded>(text, text_end, to, limit);
  out = to;
  return text == text_end;
}

// Writes the leading white space of [text, text_end) at `out` as it finds
// it, each CR and LF as a space (no byte of it gets an escape), so that it
// is gone over once. With kBounded, stops at `limit`. Returns where it
// stopped in the text, the first byte that is no white space unless
// `limit` came first; `out` is moved past what was written.
template <bool kBounded, HostSafePath kPath>
[[gnu::always_inline]] inline const char* WriteLeadingWhiteSpace(const char* text,
                                                                 const char* text_end, char*& out,
                                                                 const char* limit) {
  if (text == text_end || !IsHostWhiteSpace(*text)) return text;
  char* to = out;
#if HOST_PLUGIN_SSE2
  if constexpr (kPath == HostSafePath::kVector) {
    while (text_end - text >= 16 && (!kBounded || limit - to >= 16)) {
      const __m128i bytes = LoadChunk(text);
      if (WhiteSpaceOf(bytes) != 0xFFFF) break;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                       WithSpacesForLineEnds(bytes, MasksOf(bytes)));
      text += 16;
      to += 16;
    }
  }
#endif
  for (; text != text_end && IsHostWhiteSpace(*text); ++text) {
    if (kBounded && to == limit) break;
    *to++ = HostSafeByte(*text);
  }
  out = to;
  return text;
}

template <bool kBounded, HostSafePath kPath = kShippedPath>
[[gnu::always_inline]] inline bool WriteHostSafe(std::string_view text, char*& out,
                                                 const char* limit) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* rest = WriteLeadingWhiteSpace<kBounded, kPath>(begin, end, out, limit);
  if (rest != end && IsHostWhiteSpace(*rest)) return false;
  if (rest != end && *rest == kHostCommandStart) {
    if (kBounded && limit - out < 2) return false;
    *out++ = kHostEscape;
    *out++ = kHostCommandStart;
    ++rest;
  }
  return WriteHostSafeBytes<kBounded, kPath>(rest, end, out, limit);
}

}  // namespace internal

// The one encoder of the host-safe form. Writes the host-safe form of `text`
// at `out` in whole units (a byte, or an escape pair), stopping before the
// first unit that would pass `limit`. Returns true iff all of it was
// written; `out` is moved to the end of what was written either way.
[[gnu::always_inline]] inline bool WriteHostSafe(std::string_view text, char*& out,
                                                 const char* limit) {
  return internal::WriteHostSafe<true>(text, out, limit);
}

// The same with no bound. Returns the end of what was written. REQUIRES:
// room for 2 * text.size() bytes at `out`, the most the form can take.
[[gnu::always_inline]] inline char* WriteHostSafe(std::string_view text, char* out) {
  internal::WriteHostSafe<false>(text, out, nullptr);
  return out;
}

// Bytes that WriteHostSafeFromRoomyText may read from the start of its text
// and write from `out`, whatever the text's length.
inline constexpr std::size_t kRoomyTextBytes = 32;

namespace internal {

// Returns true iff every byte of the `size` bytes at `bytes` is written as
// it is, by the tables. Four bytes a step with no branch between them, the
// last step overlapping the one before it; fewer than four are covered by
// the middle and the last. REQUIRES: size > 0, and bytes[0] is written as
// it is.
[[gnu::always_inline]] inline bool AllHostAsIs(const char* bytes, std::size_t size) {
  // The bytes' flags are combined as numbers, not tested one by one.
  const auto flag = [bytes](std::size_t at) {
    return static_cast<unsigned>(IsHostAsIs(bytes[at]));
  };
  if (size < 4) return (flag(size / 2) & flag(size - 1)) != 0;
  const auto four_as_is = [&flag](std::size_t at) {
    return flag(at) & flag(at + 1) & flag(at + 2) & flag(at + 3);
  };
  unsigned as_is = four_as_is(size - 4);
  for (std::size_t at = 0; at + 4 < size; at += 4) as_is &= four_as_is(at);
  return as_is != 0;
}

// True iff the `size` bytes at `bytes`, the first of them as it is, are all
// written as they are: by the vector's classes 16 at a time (the bytes past
// the text masked off), or by the tables.
template <HostSafePath kPath>
[[gnu::always_inline]] inline bool RoomyTextAsIs(const char* bytes, std::size_t size) {
#if HOST_PLUGIN_SSE2
  if constexpr (kPath == HostSafePath::kVector) {
    const std::uint32_t in_text = ~std::uint32_t{0} >> (kRoomyTextBytes - size);
    std::uint32_t changed = ClassesOf(LoadChunk(bytes)).changed;
    if (size > 16) {
      changed |= ClassesOf(LoadChunk(bytes + 16)).changed << 16;
    }
    return (changed & in_text) == 0;
  }
#endif
  return AllHostAsIs(bytes, size);
}

// Stores the `size` bytes of a roomy text that changes nothing at `out` and
// returns their end: a vector or a word at a time, the last one's bytes
// past the text's end with it.
template <HostSafePath kPath>
[[gnu::always_inline]] inline char* StoreRoomyAsIs(const char* bytes, std::size_t size, char* out) {
#if HOST_PLUGIN_SSE2
  if constexpr (kPath == HostSafePath::kVector) {
    for (std::size_t at = 0; at < size; at += 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), LoadChunk(bytes + at));
    }
    return out + size;
  }
#endif
  for (std::size_t at = 0; at < size; at += 4) {
    std::uint32_t word;
    std::memcpy(&word, bytes + at, 4);
    std::memcpy(out + at, &word, 4);
  }
  return out + size;
}

// WriteHostSafe(text, out) in one place, for the texts that the quick test
// of WriteHostSafeFromRoomyText does not take.
template <HostSafePath kPath>
[[gnu::noinline]] char* WriteHostSafeOutOfLine(std::string_view text, char* out) {
  WriteHostSafe<false, kPath>(text, out, nullptr);
  return out;
}

}  // namespace internal

// The same as WriteHostSafe(text, out), for a text whose storage can be
// read for kRoomyTextBytes bytes from its start whatever its size (the
// bytes past its end are read and ignored), written where there is room
// for kRoomyTextBytes bytes or twice the text's, whichever is more. A text
// of up to kRoomyTextBytes bytes that changes nothing, as most field texts,
// is tested and stored a vector (or a word) at a time, whatever its length;
// any other text is written by one call.
template <internal::HostSafePath kPath = internal::kShippedPath>
[[gnu::always_inline]] inline char* WriteHostSafeFromRoomyText(std::string_view text, char* out) {
  const std::size_t size = text.size();
  const char* const bytes = text.data();
  // A first byte that is not white space leaves only a '/' there to start a
  // command. An empty text wraps round to fail the size test.
  if (size - 1 < kRoomyTextBytes &&
      internal::kHostAsIsFirst[static_cast<unsigned char>(bytes[0])] &&
      internal::RoomyTextAsIs<kPath>(bytes, size)) {
    return internal::StoreRoomyAsIs<kPath>(bytes, size, out);
  }
  return size == 0 ? out : internal::WriteHostSafeOutOfLine<kPath>(text, out);
}

// Returns the length of the host-safe form of `text`. The plug-ins check at
// compile time with it that their Info settings fit the reply as the build
// counted them.
constexpr std::size_t HostSafeLength(std::string_view text) {
  std::size_t length = text.size();
  for (const char c : text) length += NeedsHostEscape(c);
  return length + (CommandSlashAt(text) != std::string_view::npos);
}

// What the host-safe form of a text comes to, found without writing it.
struct HostSafeMeasure {
  std::size_t length;  // bytes of the form
  // The position in the text of the last byte written as a space (a space,
  // a CR or an LF), npos when there is none.
  std::size_t last_space;
};

namespace internal {

// The number of bits set in a chunk's mask of 16 bits, with no call: the
// 32-bit Windows target has no popcount instruction to assume.
constexpr unsigned BitsSet16(unsigned mask) {
  mask = mask - ((mask >> 1) & 0x5555u);
  mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
  mask = (mask + (mask >> 4)) & 0x0F0Fu;
  return (mask + (mask >> 8)) & 0x1Fu;
}

}  // namespace internal

// Measures the host-safe form of `text` in one pass over its bytes (and one
// over its leading white space, for the '/' that would start a command).
template <internal::HostSafePath kPath = internal::kShippedPath>
HostSafeMeasure MeasureHostSafe(std::string_view text) {
  std::size_t escapes = 0;
  std::size_t last_space = std::string_view::npos;
  std::size_t at = 0;
#if HOST_PLUGIN_SSE2
  if constexpr (kPath == internal::HostSafePath::kVector) {
    for (; at + 16 <= text.size(); at += 16) {
      const __m128i bytes = internal::LoadChunk(text.data() + at);
      const internal::ChunkMasks masks = internal::MasksOf(bytes);
      const auto escaped = static_cast<unsigned>(_mm_movemask_epi8(masks.escaped));
      const auto spaces = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), masks.line_ends)));
      if (spaces != 0) last_space = at + static_cast<std::size_t>(31 - __builtin_clz(spaces));
      if (escaped != 0) escapes += internal::BitsSet16(escaped);
    }
  }
#endif
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (HostSafeByte(c) == ' ') last_space = at;
    escapes += NeedsHostEscape(c);
  }
  const bool has_slash = CommandSlashAt<kPath>(text) != std::string_view::npos;
  return {text.size() + escapes + has_slash, last_space};
}

}  // namespace host_plugin

#endif  // HOST_PLUGIN_HOST_SAFE_H_
