#include "judge/reply_reading.h"

namespace judge {

ReplyReading ReadReply(std::string_view reply) {
  ReplyReading reading;
  std::size_t depth = 0;
  std::size_t command_start = 0;
  auto end_command = [&](std::size_t end) {
    if (end > command_start)
      reading.commands.push_back(reply.substr(command_start, end - command_start));
  };
  for (std::size_t i = 0; i < reply.size(); ++i) {
    switch (reply[i]) {
      case '\\':
        if (i + 1 == reply.size()) reading.dangling_escape = true;
        ++i;
        break;
      case '@':
        ++reading.host_functions;
        break;
      case '{':
        ++reading.structure_bytes;
        ++depth;
        break;
      case '}':
        ++reading.structure_bytes;
        if (depth == 0) break;
        if (--depth == 0 && reading.first_group_close == std::string_view::npos) {
          reading.first_group_close = i;
        }
        break;
      case ';':
        ++reading.structure_bytes;
        if (depth == 0) {
          end_command(i);
          command_start = i + 1;
        }
        break;
      default:
        break;
    }
  }
  end_command(reply.size());
  reading.group_left_open = depth > 0;
  return reading;
}

std::string Unescape(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    plain.push_back(text[i]);
  }
  return plain;
}

}  // namespace judge
