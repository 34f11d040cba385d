// The bytes of the host's command language as the judge reads them, stated
// once here, apart from the plug-ins' own rule of what they escape and from
// plugin-host's reading of the language, so that an error in either shows
// against this one.
#ifndef JUDGE_HOST_SYNTAX_H_
#define JUDGE_HOST_SYNTAX_H_

#include <string>
#include <string_view>

namespace judge {

// What the host skips before a command: space, tab, LF, VT, FF, CR.
inline constexpr std::string_view kHostWhiteSpace = " \t\n\v\f\r";
// The bytes that end a group, start a command or call a host function
// wherever they stand, and the escape itself.
inline constexpr std::string_view kHostSpecialBytes = "{};@\\";
// The bytes that end a line.
inline constexpr std::string_view kHostLineBreaks = "\r\n";

constexpr bool IsHostWhiteSpace(char c) {
  return kHostWhiteSpace.find(c) != std::string_view::npos;
}

constexpr bool AllHostWhiteSpace(std::string_view text) {
  return text.find_first_not_of(kHostWhiteSpace) == std::string_view::npos;
}

// `text` with each line break a space, as a field stands in a reply's line.
inline std::string OnOneLine(std::string text) {
  for (char& c : text) {
    if (kHostLineBreaks.find(c) != std::string_view::npos) c = ' ';
  }
  return text;
}

}  // namespace judge

#endif  // JUDGE_HOST_SYNTAX_H_
