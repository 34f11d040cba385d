// Reads host command lines one at a time, from a script or standard input,
// in memory bounded by the longest line allowed.
#ifndef HOST_SIM_LINE_READER_H_
#define HOST_SIM_LINE_READER_H_

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace host_sim {

// The longest line a script or standard input may hold, line end excluded.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

enum class ReadStatus {
  kLine,     // *line holds the next line
  kEnd,      // no more lines
  kTooLong,  // the next line is longer than kMaxLineBytes; nothing after it is read
  kFailed,   // reading failed; errno says why
};

// A source of typed lines.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // Stores the next line, without its line end, in *line and returns kLine;
  // otherwise returns why there is none, *line undefined.
  virtual ReadStatus Next(std::string* line) = 0;
};

// Lines of a byte stream. CR LF, LF and a lone CR each end a line; the last
// line needs no line end. A UTF-8 byte order mark at the very start is
// skipped. Every other byte, NUL included, is part of its line. Reads the
// stream no further than the end of the line it returns, so lines run as
// they arrive (a pipe, a terminal).
class LineReader final : public LineSource {
 public:
  // `file` must stay open while the reader is used; the reader never closes it.
  explicit LineReader(std::FILE* file) : file_(file) {}

  ReadStatus Next(std::string* line) override;

 private:
  std::FILE* file_;
  bool at_start_ = true;   // nothing read yet: a byte order mark may come
  bool after_cr_ = false;  // the last line ended in CR: an LF next is its end too
  bool finished_ = false;  // end of stream, a failure or an overlong line seen
};

// True iff a line typed at a Windows console ends console input there: it
// begins with Ctrl-Z (0x1A), typed before Enter. The C runtime ends
// text-mode console input at Ctrl-Z itself; this serves where the console
// hands the byte over instead.
constexpr bool EndsConsoleInput(std::string_view line) {
  return !line.empty() && line.front() == '\x1a';
}

}  // namespace host_sim

#endif  // HOST_SIM_LINE_READER_H_
