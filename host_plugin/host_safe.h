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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// On x86-64 with GCC or Clang, long texts are also encoded 32 bytes at a
// time where the processor has AVX2 (host_safe_wide.cpp).
#if defined(__x86_64__) && defined(__GNUC__)
#define HOST_PLUGIN_WIDE_HOST_SAFE 1
#else
#define HOST_PLUGIN_WIDE_HOST_SAFE 0
#endif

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

// Returns the position of the '/' that would start a host command: the first
// byte after the leading white space of `text`, when it is a '/'. Returns
// npos when there is none.
constexpr std::size_t CommandSlashAt(std::string_view text) {
  std::size_t pos = 0;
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

#if defined(__SSE2__)
// For 16 bytes at once: bit i of the mask is set iff byte i gets an escape
// (EscapedBytes), or is changed into a space (LineBreaks).
[[gnu::always_inline]] inline unsigned EscapedBytes(__m128i bytes) {
  const auto is = [bytes](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  const __m128i escaped = _mm_or_si128(
      _mm_or_si128(_mm_or_si128(is('{'), is('}')), _mm_or_si128(is(';'), is('@'))), is('\\'));
  return static_cast<unsigned>(_mm_movemask_epi8(escaped));
}
[[gnu::always_inline]] inline unsigned LineBreaks(__m128i bytes) {
  const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
  return static_cast<unsigned>(_mm_movemask_epi8(breaks));
}
// Bit i is set iff byte i is written otherwise than as it is. With the bit
// 0x40 set, ';' (0x3B) and '{' (0x7B), and no other byte, read 0x7B: one
// test finds both.
[[gnu::always_inline]] inline unsigned ChangedBytes(__m128i bytes) {
  const auto is = [bytes](char c) { return _mm_cmpeq_epi8(_mm_set1_epi8(c), bytes); };
  const __m128i semicolon_or_brace =
      _mm_cmpeq_epi8(_mm_set1_epi8('{'), _mm_or_si128(bytes, _mm_set1_epi8(0x40)));
  const __m128i changed =
      _mm_or_si128(_mm_or_si128(_mm_or_si128(semicolon_or_brace, is('}')), is('@')),
                   _mm_or_si128(_mm_or_si128(is('\\'), is('\r')), is('\n')));
  return static_cast<unsigned>(_mm_movemask_epi8(changed));
}
#endif

#if HOST_PLUGIN_WIDE_HOST_SAFE
// Texts at least this long are handed to the 32-byte chunks first.
inline constexpr std::ptrdiff_t kWideTextBytes = 64;

// Where the processor has AVX2, writes the host-safe form of the bytes from
// `text` 32 at a time, as WriteChunkedHostSafeBytes does 16 at a time,
// while at least 32 are left (and, with `limit`, while the most the chunks
// can write, twice their bytes, fits before it); moves `text` and `out`
// past what it wrote. On a processor without AVX2 it writes nothing.
void WriteHostSafeChunks(const char*& text, const char* text_end, char*& out);
void WriteHostSafeChunks(const char*& text, const char* text_end, char*& out, const char* limit);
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

#if defined(__SSE2__)
// Texts at least this long are written in chunks, by a call of their own.
inline constexpr std::ptrdiff_t kChunkedTextBytes = 16;

// WriteHostSafeBytes for a text of kChunkedTextBytes or more. Sixteen bytes
// at a time (32 where the processor has AVX2 and the text is long): a
// chunk with nothing to change is stored as it is, a chunk of bytes that
// all get an escape is stored interleaved with backslashes, and any other
// chunk is stored up to its first byte to change, the rest byte by byte. A
// chunk's stores may reach up to 32 bytes past `out` beyond what is kept,
// so the chunks run only where that room is there. Out of line: the field
// texts are mostly shorter, and their callers stay small.
template <bool kBounded>
[[gnu::noinline]] bool WriteChunkedHostSafeBytes(const char* text, const char* text_end, char*& out,
                                                 const char* limit) {
  char* to = out;
#if HOST_PLUGIN_WIDE_HOST_SAFE
  if (text_end - text >= kWideTextBytes) {
    if constexpr (kBounded) {
      WriteHostSafeChunks(text, text_end, to, limit);
    } else {
      WriteHostSafeChunks(text, text_end, to);
    }
  }
#endif
  while (text_end - text >= 16 && (!kBounded || limit - to >= 32)) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const unsigned escaped = EscapedBytes(bytes);
    const unsigned changed = escaped | LineBreaks(bytes);
    if (changed == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
      to += 16;
      text += 16;
    } else if (escaped == 0xFFFF) {
      const __m128i escapes = _mm_set1_epi8(kHostEscape);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(escapes, bytes));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), _mm_unpackhi_epi8(escapes, bytes));
      to += 32;
      text += 16;
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
      const auto clean = static_cast<unsigned>(__builtin_ctz(changed));
      to += clean;
      const char* const chunk_end = text + 16;
      for (text += clean; text != chunk_end; ++text) to = WriteHostSafeByte(*text, to);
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
template <bool kBounded>
[[gnu::always_inline]] inline bool WriteHostSafeBytes(const char* text, const char* text_end,
                                                      char*& out, const char* limit) {
#if defined(__SSE2__)
  if (text_end - text >= kChunkedTextBytes) {
    return WriteChunkedHostSafeBytes<kBounded>(text, text_end, out, limit);
  }
#endif
  char* to = out;
  WriteHostSafeByteRun<kBounded>(text, text_end, to, limit);
  out = to;
  return text == text_end;
}

template <bool kBounded>
[[gnu::always_inline]] inline bool WriteHostSafe(std::string_view text, char*& out,
                                                 const char* limit) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const std::size_t slash = CommandSlashAt(text);
  if (slash == std::string_view::npos) return WriteHostSafeBytes<kBounded>(begin, end, out, limit);
  if (!WriteHostSafeBytes<kBounded>(begin, begin + slash, out, limit)) return false;
  if (kBounded && limit - out < 2) return false;
  *out++ = kHostEscape;
  *out++ = kHostCommandStart;
  return WriteHostSafeBytes<kBounded>(begin + slash + 1, end, out, limit);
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

#if !defined(__SSE2__)
// Returns true iff every byte of the `size` bytes at `bytes` is written as
// it is. Four bytes a step with no branch between them, the last step
// overlapping the one before it; fewer than four are covered by the middle
// and the last. REQUIRES: size > 0, and bytes[0] is written as it is.
[[gnu::always_inline]] inline bool AllHostAsIs(const char* bytes, std::size_t size) {
  if (size < 4) return IsHostAsIs(bytes[size / 2]) & IsHostAsIs(bytes[size - 1]);
  const auto four_as_is = [bytes](std::size_t at) {
    return IsHostAsIs(bytes[at]) & IsHostAsIs(bytes[at + 1]) & IsHostAsIs(bytes[at + 2]) &
           IsHostAsIs(bytes[at + 3]);
  };
  bool as_is = four_as_is(size - 4);
  for (std::size_t at = 0; at + 4 < size; at += 4) as_is &= four_as_is(at);
  return as_is;
}
#endif

// WriteHostSafe(text, out) in one place, for the texts that the quick test
// of WriteHostSafeFromRoomyText does not take.
[[gnu::noinline]] inline char* WriteHostSafeOutOfLine(std::string_view text, char* out) {
  return host_plugin::WriteHostSafe(text, out);
}

}  // namespace internal

// The same as WriteHostSafe(text, out), for a text whose storage can be
// read for kRoomyTextBytes bytes from its start whatever its size (the
// bytes past its end are read and ignored), written where there is room
// for kRoomyTextBytes bytes or twice the text's, whichever is more. A text
// of up to kRoomyTextBytes bytes that changes nothing, as most field texts,
// is tested and stored a vector at a time where the vector unit allows it,
// else tested four bytes a step and stored a word at a time, whatever its
// length; any other text is written by one call.
[[gnu::always_inline]] inline char* WriteHostSafeFromRoomyText(std::string_view text, char* out) {
  const std::size_t size = text.size();
  const char* const bytes = text.data();
  // A first byte that is not white space leaves only a '/' there to start a
  // command. An empty text wraps round to fail the size test.
  if (size - 1 < kRoomyTextBytes &&
      internal::kHostAsIsFirst[static_cast<unsigned char>(bytes[0])]) {
#if defined(__SSE2__)
    const std::uint32_t in_text = ~std::uint32_t{0} >> (kRoomyTextBytes - size);
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    if (size <= 16) {
      if ((internal::ChangedBytes(low) & in_text) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
        return out + size;
      }
    } else {
      const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
      const std::uint32_t changed = internal::ChangedBytes(low) | internal::ChangedBytes(high)
                                                                      << 16;
      if ((changed & in_text) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), high);
        return out + size;
      }
    }
#else
    if (internal::AllHostAsIs(bytes, size)) {
      // A word at a time, the last word's bytes past the text's end with it.
      for (std::size_t at = 0; at < size; at += 4) {
        std::uint32_t word;
        std::memcpy(&word, bytes + at, 4);
        std::memcpy(out + at, &word, 4);
      }
      return out + size;
    }
#endif
  }
  return size == 0 ? out : internal::WriteHostSafeOutOfLine(text, out);
}

// Returns the length of the host-safe form of `text`. The plug-ins check at
// compile time with it that their Info settings fit the reply as the build
// counted them.
constexpr std::size_t HostSafeLength(std::string_view text) {
  std::size_t length = text.size();
  for (const char c : text) length += NeedsHostEscape(c);
  return length + (CommandSlashAt(text) != std::string_view::npos);
}

}  // namespace host_plugin

#endif  // HOST_PLUGIN_HOST_SAFE_H_
