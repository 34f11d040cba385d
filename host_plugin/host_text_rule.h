// The host-safe form of a text the plug-in did not compose (an item's name,
// a track title, a build setting), applied to each such text on its own,
// stated once: every table, the byte loops and the vector variant of the
// text engine derive from the lists and the statement below.
//
// - a backslash, the host's own escape, is put before each byte of
//   kHostSpecialBytes, so the text can neither close a brace group, start a
//   further command nor call a host function;
// - a kHostCommandStart that is the first byte after the text's leading
//   white space (the bytes of kHostWhiteSpaceBytes) gets a backslash too, so
//   the text can never start a host command (the host reads "\/" as "/");
// - each byte of kHostLineBreakBytes is written as a space, so the text can
//   never split the game line it stands in.
//
// Every other byte stays as it is. Each escape is one unit with its byte.
#ifndef HOST_PLUGIN_HOST_TEXT_RULE_H_
#define HOST_PLUGIN_HOST_TEXT_RULE_H_

#include <array>
#include <cstddef>
#include <string_view>

namespace host_plugin {

inline constexpr char kHostEscape = '\\';
inline constexpr char kHostCommandStart = '/';
inline constexpr std::string_view kHostSpecialBytes = "{};@\\";
// What the host skips before a command.
inline constexpr std::string_view kHostWhiteSpaceBytes = " \t\n\v\f\r";
inline constexpr std::string_view kHostLineBreakBytes = "\r\n";

namespace rule_tables {

constexpr std::array<bool, 256> Of(std::string_view bytes) {
  std::array<bool, 256> table{};
  for (const char c : bytes) table[static_cast<unsigned char>(c)] = true;
  return table;
}

inline constexpr std::array<bool, 256> kSpecial = Of(kHostSpecialBytes);
inline constexpr std::array<bool, 256> kWhiteSpace = Of(kHostWhiteSpaceBytes);
inline constexpr std::array<bool, 256> kLineBreak = Of(kHostLineBreakBytes);

}  // namespace rule_tables

// True iff `c` gets a backslash wherever it stands.
constexpr bool NeedsHostEscape(char c) {
  return rule_tables::kSpecial[static_cast<unsigned char>(c)];
}

constexpr bool IsHostWhiteSpace(char c) {
  return rule_tables::kWhiteSpace[static_cast<unsigned char>(c)];
}

// The byte that `c` is written as, its escape aside.
constexpr char HostSafeByte(char c) {
  return rule_tables::kLineBreak[static_cast<unsigned char>(c)] ? ' ' : c;
}

// True iff `c` is written as it is wherever it stands.
constexpr bool IsHostAsIs(char c) { return !NeedsHostEscape(c) && HostSafeByte(c) == c; }

// The bytes of `text`'s leading white space.
constexpr std::size_t LeadingHostWhiteSpace(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && IsHostWhiteSpace(text[count])) ++count;
  return count;
}

// True iff the byte of `text` at `at`, whose leading white space is
// `leading` bytes, gets a backslash: one of the special bytes, or the
// command's start right after the leading white space.
constexpr bool GetsHostEscape(std::string_view text, std::size_t at, std::size_t leading) {
  return NeedsHostEscape(text[at]) || (at == leading && text[at] == kHostCommandStart);
}

// True iff the host-safe form of `text` begins with an escape pair.
constexpr bool StartsWithHostEscape(std::string_view text) {
  return !text.empty() && GetsHostEscape(text, 0, 0);
}

// The length of the host-safe form of `text`. The plug-ins check at compile
// time with it that their Info settings fit the reply.
constexpr std::size_t HostSafeLength(std::string_view text) {
  const std::size_t leading = LeadingHostWhiteSpace(text);
  std::size_t length = text.size();
  for (std::size_t at = 0; at < text.size(); ++at) length += GetsHostEscape(text, at, leading);
  return length;
}

}  // namespace host_plugin

#endif  // HOST_PLUGIN_HOST_TEXT_RULE_H_
