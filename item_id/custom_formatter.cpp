#include "item_id/custom_formatter.h"

#include <algorithm>

#include "host_plugin/text_slices.h"

namespace item_id {

void CutBackToSpace(host_plugin::ReplyWriter& out) {
  // Position 0 is never a word boundary.
  std::size_t length = 0;
  for (std::size_t j = out.size(); j-- > 1;) {
    if (out[j] == ' ') {
      length = j + 1;
      break;
    }
  }
  out.Truncate(length);
}

std::size_t SkipFormatWord(std::string_view format, std::size_t token) {
  const std::size_t space = format.find(' ', token);
  return space == std::string_view::npos ? format.size() - 1 : space;
}

void TrimTrailingSpaces(host_plugin::ReplyWriter& out) {
  if (out.empty() || out[out.size() - 1] != ' ') return;
  std::size_t last = out.size() - 1;
  while (last > 0 && out[last] == ' ') --last;
  out.Truncate(last + 1);
}

void FormatCustom(const IdState& state, std::string_view format, host_plugin::ReplyWriter& out) {
  std::size_t pos = 0;
  // Each pass is one step. A full writer has ended the text, so no later
  // step may take anything back from it.
  while (pos < format.size() && out.size() < kCustomOutputLimit && !out.full()) {
    if (format[pos] == '%' && pos + 1 < format.size()) {
      ++pos;
      const std::size_t index = kItemFieldLetters.find(format[pos]);
      if (index == std::string_view::npos) {
        out.Append(host_plugin::Slice(format, pos - 1, 2));
      } else if (!state.fields[index].empty()) {
        out.AppendHostSafe(state.fields[index]);
      } else {
        CutBackToSpace(out);
        pos = SkipFormatWord(format, pos);
      }
      ++pos;
      continue;
    }
    // A run of ordinary characters up to the next "%" (a "%" at the very end
    // is ordinary too) is one step per character, so it is copied in one
    // piece only as far as the limit lets those steps start.
    const std::size_t next_percent = std::min(format.find('%', pos + 1), format.size());
    const std::size_t run = std::min(next_percent - pos, kCustomOutputLimit - out.size());
    out.Append(host_plugin::Slice(format, pos, run));
    pos += run;
  }
  TrimTrailingSpaces(out);
}

}  // namespace item_id
