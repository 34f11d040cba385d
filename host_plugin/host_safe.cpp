#include "host_plugin/host_safe.h"

#include <algorithm>

namespace host_plugin {

void AppendHostSafe(std::string& out, std::string_view text) {
  out.reserve(out.size() + HostSafeLength(text));
  while (!text.empty()) {
    // Copy the run up to the next special byte in one piece.
    const auto special = std::find_if(text.begin(), text.end(), NeedsHostEscape);
    const std::size_t run = static_cast<std::size_t>(special - text.begin());
    out.append(text.data(), run);
    if (run == text.size()) break;
    out.push_back(kHostEscape);
    out.push_back(text[run]);
    text.remove_prefix(run + 1);
  }
}

std::size_t HostSafeLength(std::string_view text) {
  return text.size() + static_cast<std::size_t>(std::count_if(text.begin(), text.end(), NeedsHostEscape));
}

}  // namespace host_plugin
