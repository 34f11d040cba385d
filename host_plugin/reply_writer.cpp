#include "host_plugin/reply_writer.h"

#include <cstring>

#include "host_plugin/host_safe.h"
#include "host_plugin/text_slices.h"

namespace host_plugin {
namespace {

// Returns how many leading bytes of `text` can be kept within `room` bytes
// without splitting an escape pair: the cut at `room` splits a pair iff the
// first `room` bytes end in an odd run of backslashes. Only that run is
// read.
std::size_t WholeUnitsWithin(std::string_view text, std::size_t room) {
  if (room >= text.size()) return text.size();
  return TrailingBackslashes(Slice(text, 0, room)) % 2 == 1 ? room - 1 : room;
}

}  // namespace

bool ReplyWriter::AppendCut(std::string_view text) {
  if (full_) return text.empty();
  const std::size_t kept = WholeUnitsWithin(text, room());
  full_ = true;
  if (kept == 0) return false;
  std::memcpy(reply_ + size_, text.data(), kept);
  size_ += kept;
  odd_backslashes_ = OddBackslashesAfter(odd_backslashes_, Slice(text, 0, kept));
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
    // Whole units of the form end in an even run: a backslash of the text
    // is written as a pair, and a lone one before them was partnered.
    size_ = static_cast<std::size_t>(out - reply_);
    odd_backslashes_ = false;
    Terminate();
  }
  return complete;
}

bool ReplyWriter::AppendHostSafeForm(std::string_view host_safe) {
  if (!host_safe.empty() && host_safe.front() == kHostEscape) PairTrailingBackslash();
  return Append(host_safe);
}

void ReplyWriter::PairTrailingBackslash() {
  if (odd_backslashes_) Append(kHostEscape);
}

void ReplyWriter::Truncate(std::size_t length) {
  if (length >= size_) return;
  size_ = length;
  odd_backslashes_ = TrailingBackslashes(std::string_view(reply_, size_)) % 2 == 1;
  Terminate();
}

}  // namespace host_plugin
