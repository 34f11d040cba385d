#include "host_plugin/reply_writer.h"

namespace host_plugin {

bool ReplyWriter::AppendHostSafeForm(std::string_view host_safe) {
  if (odd_backslashes_ && !host_safe.empty() && host_safe.front() == kHostEscape) {
    return AppendPieces(kHostEscape, host_safe);
  }
  return Append(host_safe);
}

void ReplyWriter::Truncate(std::size_t length) {
  if (length >= size()) return;
  end_ = reply_ + length;
  *end_ = '\0';
  if (full_) limit_ = end_;
  odd_backslashes_ = TrailingBackslashes(text()) % 2 == 1;
}

}  // namespace host_plugin
