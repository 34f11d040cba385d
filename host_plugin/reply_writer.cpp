#include "host_plugin/reply_writer.h"

#include <cstring>

#include "host_plugin/host_safe.h"

namespace host_plugin {
namespace {

// Returns how many leading bytes of `text` can be kept within `room` bytes
// without splitting an escape pair. Units are read from the start, so a
// backslash begins a pair exactly when the run of backslashes it closes
// (counting it) has odd length: the cut at `room` splits a pair iff the run
// of backslashes that ends at room - 1 is odd. Only that run is read.
std::size_t WholeUnitsWithin(std::string_view text, std::size_t room) {
  if (room >= text.size()) return text.size();
  std::size_t run = 0;
  while (run < room && text[room - 1 - run] == kHostEscape) ++run;
  return run % 2 == 1 ? room - 1 : room;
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
  if (full_) return text.empty();
  char* out = reply_ + size_;
  const bool complete = WriteHostSafe(text, out, reply_ + capacity_ - 1);
  if (!complete) full_ = true;
  if (out != reply_ + size_) {
    size_ = static_cast<std::size_t>(out - reply_);
    Terminate();
  }
  return complete;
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
