// The text engine's reference: each operation that the plug-ins make on a
// text, as a plain loop over its bytes that reads as the rule does
// (host_plugin/host_text_rule.h). The SSE2 variant (text_engine_sse2.h)
// has the same operations with the same results, and text_engine.h is the
// one place that chooses between them; the tests hold each to this one.
#ifndef HOST_PLUGIN_TEXT_ENGINE_REFERENCE_H_
#define HOST_PLUGIN_TEXT_ENGINE_REFERENCE_H_

#include <cstddef>
#include <string_view>

#include "host_plugin/host_text_rule.h"

namespace host_plugin {

// What the host-safe form of a text comes to, found without writing it.
struct HostSafeMeasure {
  std::size_t length;  // bytes of the form
  // The position in the text of the last byte written as a space (a space,
  // or a line break), npos when there is none.
  std::size_t last_space;
};

namespace reference {

// Writes the host-safe form of `text` at `out` in whole units (a byte, or an
// escape pair), stopping before the first unit that would pass `limit`.
// Returns true iff all of it was written; `out` is moved past what was.
// The bytes from there to `limit` may be written too (the SSE2 variant
// stores whole chunks), and are left for the caller to write over.
inline bool WriteHostSafe(std::string_view text, char*& out, const char* limit) {
  const std::size_t leading = LeadingHostWhiteSpace(text);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool escape = GetsHostEscape(text, at, leading);
    if (limit - out < 1 + escape) return false;
    if (escape) *out++ = kHostEscape;
    *out++ = HostSafeByte(text[at]);
  }
  return true;
}

inline HostSafeMeasure MeasureHostSafe(std::string_view text) {
  HostSafeMeasure measure = {HostSafeLength(text), std::string_view::npos};
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (HostSafeByte(text[at]) == ' ') measure.last_space = at;
  }
  return measure;
}

// The length of `text` without the host white space at its end.
inline std::size_t LengthWithoutTrailingWhiteSpace(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsHostWhiteSpace(text[end - 1])) --end;
  return end;
}

// The position of the first `c` in `text` at or after `from`, or npos.
inline std::size_t FindByte(std::string_view text, char c, std::size_t from = 0) {
  for (std::size_t at = from; at < text.size(); ++at) {
    if (text[at] == c) return at;
  }
  return std::string_view::npos;
}

// The position of the last `c` in `text`, or npos.
inline std::size_t FindLastByte(std::string_view text, char c) {
  for (std::size_t at = text.size(); at-- > 0;) {
    if (text[at] == c) return at;
  }
  return std::string_view::npos;
}

// The position of the last byte of `text` that is not `c`, or npos.
inline std::size_t FindLastOtherByte(std::string_view text, char c) {
  for (std::size_t at = text.size(); at-- > 0;) {
    if (text[at] != c) return at;
  }
  return std::string_view::npos;
}

// The length of the NUL-terminated `text`.
inline std::size_t TextLength(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// Calls `visit` with each word of `text` in order: each run of bytes other
// than `separator`, the separators between words and at either end passed
// over.
template <typename Visit>
void ForEachWord(std::string_view text, char separator, Visit&& visit) {
  std::size_t word = 0;  // where the word being read began
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] != separator) continue;
    if (at > word) visit(std::string_view(text.data() + word, at - word));
    word = at + 1;
  }
}

}  // namespace reference
}  // namespace host_plugin

#endif  // HOST_PLUGIN_TEXT_ENGINE_REFERENCE_H_
