// The bytes of the host's command language as plugin-host reads them,
// stated here in plugin-host's own words: it judges the plug-ins' replies
// by this reading, never by the plug-ins' own rule of what they escape, so
// that an error in either shows against the other.
#ifndef HOST_SIM_HOST_SYNTAX_H_
#define HOST_SIM_HOST_SYNTAX_H_

#include <string_view>

namespace host_sim {

// A backslash makes the byte after it literal.
inline constexpr char kEscape = '\\';
// Braces make an operand group; groups nest.
inline constexpr char kGroupOpen = '{';
inline constexpr char kGroupClose = '}';
// Outside every group, ';' ends a command.
inline constexpr char kSeparator = ';';
// '@' starts a host function call ("@AnsiBold()").
inline constexpr char kFunctionStart = '@';
// '/' starts a host command ("/showme") after the line's white space.
inline constexpr char kCommandStart = '/';
// What the host skips between a command's words and before a command.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

constexpr bool IsWhiteSpace(char c) { return kWhiteSpace.find(c) != std::string_view::npos; }

}  // namespace host_sim

#endif  // HOST_SIM_HOST_SYNTAX_H_
