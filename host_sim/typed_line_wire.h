// How a line typed at the terminal crosses from plugin-host's first
// process, which reads the terminal, to the session's: the session asks
// with one byte, and the first process answers with a header (the read's
// status, its errno, the line's size) and the line's bytes. Both ends are
// the same program, so the header crosses as it stands in memory.
#ifndef HOST_SIM_TYPED_LINE_WIRE_H_
#define HOST_SIM_TYPED_LINE_WIRE_H_

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "host_sim/line_reader.h"

namespace host_sim {

// The byte the session sends for each line it wants.
inline constexpr char kLineRequest = 'L';

struct TypedLineHeader {
  std::int32_t status;  // a ReadStatus
  std::int32_t error;   // errno of a failed read
  std::uint32_t size;   // the line's bytes that follow
};

// The session's side: asks for the next line and reads it into *line,
// setting errno as the first process's read left it. `write_all(data,
// size)` and `read_all(data, size)` move every byte asked or return false;
// a channel that fails, or a header past the longest line, ends the lines.
template <typename WriteAll, typename ReadAll>
ReadStatus AskForTypedLine(WriteAll&& write_all, ReadAll&& read_all, std::string* line) {
  TypedLineHeader header{};
  if (!write_all(&kLineRequest, 1) || !read_all(&header, sizeof header) ||
      header.size > kMaxLineBytes) {
    return ReadStatus::kEnd;
  }
  line->resize(header.size);
  if (!read_all(line->data(), line->size())) return ReadStatus::kEnd;
  errno = header.error;
  return static_cast<ReadStatus>(header.status);
}

// The first process's answer to one request. A channel that fails is left
// to the session, which then sees the end of its lines.
template <typename WriteAll>
void SendTypedLine(WriteAll&& write_all, ReadStatus status, std::string_view line, int error) {
  const TypedLineHeader header{static_cast<std::int32_t>(status), error,
                               static_cast<std::uint32_t>(line.size())};
  static_cast<void>(write_all(&header, sizeof header) && write_all(line.data(), line.size()));
}

}  // namespace host_sim

#endif  // HOST_SIM_TYPED_LINE_WIRE_H_
