/*
 * Splits a byte stream into lines one byte at a time, with three flags carrying the state from one
 * call of Next to the following one.
 */
#include "host_sim/line_reader.h"

#include <string_view>

namespace host_sim {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

ReadStatus LineReader::Next(std::string* line) {
  line->clear();
  if (finished_) return ReadStatus::kEnd;
  int c = std::getc(file_);
  // For "a\r\nb" the previous call stopped at the CR, since waiting for an LF could block;
  // dropping it here avoids an extra empty line.
  if (after_cr_ && c == '\n') c = std::getc(file_);
  after_cr_ = false;
  for (;; c = std::getc(file_)) {
    if (c == EOF) {
      finished_ = true;
      if (std::ferror(file_)) return ReadStatus::kFailed;
      return line->empty() ? ReadStatus::kEnd : ReadStatus::kLine;
    }
    if (c == '\n' || c == '\r') {
      after_cr_ = c == '\r';
      at_start_ = false;
      return ReadStatus::kLine;
    }
    // Tested before the byte is added, so a line of exactly 65536 bytes still passes.
    if (line->size() == kMaxLineBytes) {
      finished_ = true;
      return ReadStatus::kTooLong;
    }
    line->push_back(static_cast<char>(c));
    if (at_start_ && line->size() == kByteOrderMark.size()) {
      if (*line == kByteOrderMark) line->clear();
      at_start_ = false;
    }
  }
}

}  // namespace host_sim
