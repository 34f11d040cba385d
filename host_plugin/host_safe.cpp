/*
 * Appends a text's host-safe form to a string, byte by byte.
 */
#include "host_plugin/host_safe.h"

namespace host_plugin {

void AppendHostSafe(std::string& out, std::string_view text) {
  const std::size_t slash = CommandSlashAt(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without a command slash, slash is npos, which no i reaches.
    if (NeedsHostEscape(text[i]) || i == slash) out.push_back(kHostEscape);
    out.push_back(HostSafeByte(text[i]));
  }
}

}  // namespace host_plugin
