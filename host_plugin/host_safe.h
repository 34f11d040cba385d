// The host-safe form of a text the plug-in did not compose (an item's name, a
// track title): a backslash, the host's own escape, is put before each of
// { } ; @ and \ so the text can neither close a brace group, start a further
// command nor call a host function. Every other byte stays as it is.
#ifndef HOST_PLUGIN_HOST_SAFE_H_
#define HOST_PLUGIN_HOST_SAFE_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace host_plugin {

inline constexpr char kHostEscape = '\\';

namespace internal {

// kHostSpecial[b] is true iff byte b is one of { } ; @ \. A table, not five
// comparisons: every byte of every field text goes through it.
inline constexpr auto kHostSpecial = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {'{', '}', ';', '@', '\\'}) table[c] = true;
  return table;
}();

}  // namespace internal

// Returns true iff `c` must be escaped in the host-safe form.
constexpr bool NeedsHostEscape(char c) {
  return internal::kHostSpecial[static_cast<unsigned char>(c)];
}

// Appends the host-safe form of `text` to `out`.
void AppendHostSafe(std::string& out, std::string_view text);

// Returns the length of the host-safe form of `text`.
std::size_t HostSafeLength(std::string_view text);

}  // namespace host_plugin

#endif  // HOST_PLUGIN_HOST_SAFE_H_
