#include "host_plugin/host_safe.h"

#include <algorithm>

namespace host_plugin {

void AppendHostSafe(std::string& out, std::string_view text) {
  // One pass, the plain runs copied in bulk; field texts are short, so a
  // pre-count to reserve would cost more than the growth it saves.
  std::size_t run_start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!NeedsHostEscape(text[i])) continue;
    out.append(text.data() + run_start, i - run_start);
    const char pair[2] = {kHostEscape, text[i]};
    out.append(pair, 2);
    run_start = i + 1;
  }
  out.append(text.data() + run_start, text.size() - run_start);
}

std::size_t HostSafeLength(std::string_view text) {
  return text.size() +
         static_cast<std::size_t>(std::count_if(text.begin(), text.end(), NeedsHostEscape));
}

}  // namespace host_plugin
