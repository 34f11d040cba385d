// How the host splits a reply into the commands it runs, reduced to what
// decides which commands run and what they see: a backslash makes the next
// byte literal, braces group, and a ';' outside every group ends a command.
// A group still open at the end of the text ends there, and a '}' with no
// group open is plain text (the host ignores text after a command's last
// operand). The fuzz targets read every reply this way, for what the host's
// parser does not tell (host function calls, lone escapes), and through the
// host's parser (host_sim/command_parser.h) for the commands it runs.
#ifndef JUDGE_REPLY_READING_H_
#define JUDGE_REPLY_READING_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace judge {

struct ReplyReading {
  // The raw text of each command, in order; empty commands are left out.
  std::vector<std::string_view> commands;
  // Unescaped '@' bytes: each one starts a host function call.
  std::size_t host_functions = 0;
  // Unescaped '{', '}' and ';' bytes.
  std::size_t structure_bytes = 0;
  // Offset of the '}' that closes the first group, or npos.
  std::size_t first_group_close = std::string_view::npos;
  // True iff a group was still open at the end of the text.
  bool group_left_open = false;
  // True iff the text ends in a backslash that escapes nothing.
  bool dangling_escape = false;
};

ReplyReading ReadReply(std::string_view reply);

// Returns `text` with each escaping backslash dropped and the byte after it
// kept: what the host shows or stores for an operand.
std::string Unescape(std::string_view text);

}  // namespace judge

#endif  // JUDGE_REPLY_READING_H_
