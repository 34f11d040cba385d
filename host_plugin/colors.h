// The ANSI colour sequences that the plug-ins' listings and help texts embed
// inside /showme commands.
#ifndef HOST_PLUGIN_COLORS_H_
#define HOST_PLUGIN_COLORS_H_

#include <string_view>

namespace host_plugin {

inline constexpr std::string_view kColorTitle = "\x1b[1;32m";  // titles
inline constexpr std::string_view kColorRule = "\x1b[1;37m";   // "=" under a title
inline constexpr std::string_view kColorName = "\x1b[1;36m";   // exports, keywords, first column
inline constexpr std::string_view kColorSecondColumn = "\x1b[0;36m";  // second column
inline constexpr std::string_view kColorReset = "\x1b[0m";

}  // namespace host_plugin

#endif  // HOST_PLUGIN_COLORS_H_
