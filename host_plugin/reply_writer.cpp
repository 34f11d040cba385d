#include "host_plugin/reply_writer.h"

#include <algorithm>
#include <cstring>

#include "host_plugin/host_safe.h"

namespace host_plugin {
namespace {

// Returns how many leading bytes of `text` can be kept within `room` bytes
// without splitting an escape pair.
std::size_t WholeUnitsWithin(std::string_view text, std::size_t room) {
  std::size_t kept = 0;
  while (kept < text.size()) {
    const std::size_t unit = (text[kept] == kHostEscape && kept + 1 < text.size()) ? 2 : 1;
    if (kept + unit > room) break;
    kept += unit;
  }
  return kept;
}

}  // namespace

bool ReplyWriter::AppendCut(std::string_view text) {
  if (full_) return text.empty();
  const std::size_t kept = WholeUnitsWithin(text, room());
  full_ = true;
  if (kept == 0) return false;
  std::memcpy(reply_ + size_, text.data(), kept);
  size_ += kept;
  Terminate();
  return false;
}

bool ReplyWriter::AppendHostSafe(std::string_view text) {
  if (StartsWithHostEscape(text)) PairTrailingBackslash();
  const std::size_t slash = CommandSlashAt(text);
  for (std::size_t pos = 0;;) {
    const std::size_t run_end = static_cast<std::size_t>(
        std::find_if_not(text.begin() + pos, text.end(), IsHostAsIs) - text.begin());
    // The run holds no backslash, so Append cuts it byte by byte. A '/'
    // never ends a run unless it is the one that would start a command.
    if (slash >= pos && slash < run_end) {
      if (!Append(text.substr(pos, slash - pos)) || !Append(std::string_view("\\/", 2))) {
        return false;
      }
      pos = slash + 1;
      continue;
    }
    if (!Append(text.substr(pos, run_end - pos))) return false;
    if (run_end == text.size()) return true;
    const char c = text[run_end];
    const char pair[2] = {kHostEscape, HostSafeByte(c)};
    if (!Append(NeedsHostEscape(c) ? std::string_view(pair, 2) : std::string_view(pair + 1, 1))) {
      return false;
    }
    pos = run_end + 1;
  }
}

bool ReplyWriter::AppendHostSafeForm(std::string_view host_safe) {
  if (!host_safe.empty() && host_safe.front() == kHostEscape) PairTrailingBackslash();
  return Append(host_safe);
}

void ReplyWriter::PairTrailingBackslash() {
  std::size_t run = 0;
  while (run < size_ && reply_[size_ - 1 - run] == kHostEscape) ++run;
  if (run % 2 == 1) Append(kHostEscape);
}

void ReplyWriter::Truncate(std::size_t length) {
  if (length >= size_) return;
  size_ = length;
  Terminate();
}

}  // namespace host_plugin
