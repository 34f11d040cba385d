// Terminal input without a line editor: the prompt, then the terminal's own
// line input.
#include <cstdio>

#include "host_sim/line_editor.h"

namespace host_sim {

#if defined(_WIN32)
const char kTerminalInputHelp[] =
    "At a console a line is typed as the console takes it, with no line editing\n"
    "of plugin-host's own. Ctrl-Z, then Enter, ends the session.\n";
#else
const char kTerminalInputHelp[] =
    "At a terminal a line is typed as the terminal takes it: this build has no\n"
    "line editing. Ctrl-D on an empty line ends the session.\n";
#endif

namespace {

class PlainTerminalInput final : public LineSource {
 public:
  ReadStatus Next(std::string* line) override {
    std::fputs(kPrompt, stdout);
    // The prompt has no newline, so a buffered stdout could hold it back while the read below
    // waits.
    std::fflush(stdout);
    const ReadStatus status = reader_.Next(line);
#if defined(_WIN32)
    // The reader reports such a line as an ordinary one; turned into kEnd here, it is never run. A
    // Ctrl-Z further along leaves the line as it is.
    if (status == ReadStatus::kLine && EndsConsoleInput(*line)) {
      line->clear();
      return ReadStatus::kEnd;
    }
#endif
    return status;
  }

 private:
  // Kept across calls, since it remembers whether the last line ended in CR.
  LineReader reader_{stdin};
};

}  // namespace

std::unique_ptr<LineSource> OpenTerminalInput() { return std::make_unique<PlainTerminalInput>(); }

}  // namespace host_sim
