// Lines typed at a terminal, with the prompt shown before each.
#ifndef HOST_SIM_LINE_EDITOR_H_
#define HOST_SIM_LINE_EDITOR_H_

#include <memory>

#include "host_sim/line_reader.h"

namespace host_sim {

inline constexpr char kPrompt[] = "> ";

// What this build does with lines typed at a terminal, as --help says it:
// the line-editing keys where it has a line editor, and how to end input.
extern const char kTerminalInputHelp[];

// Returns a source of the lines typed on standard input, which must be a
// terminal, as is standard output: kPrompt is written to standard output
// before each line. Where the build has a line editor (libedit), the line
// can be edited and earlier lines come back from a history of this run;
// otherwise the terminal's own input is read as it is. Either way, an empty
// line's end of input (Ctrl-D; Ctrl-Z then Enter on Windows) ends it, and a
// line longer than kMaxLineBytes gives kTooLong.
std::unique_ptr<LineSource> OpenTerminalInput();

}  // namespace host_sim

#endif  // HOST_SIM_LINE_EDITOR_H_
