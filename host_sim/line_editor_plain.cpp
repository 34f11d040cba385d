// Terminal input without a line editor: the prompt, then the terminal's own
// line input.
#include <cstdio>

#include "host_sim/line_editor.h"

namespace host_sim {
namespace {

class PlainTerminalInput final : public LineSource {
 public:
  ReadStatus Next(std::string* line) override {
    std::fputs(kPrompt, stdout);
    std::fflush(stdout);
    return reader_.Next(line);
  }

 private:
  LineReader reader_{stdin};
};

}  // namespace

std::unique_ptr<LineSource> OpenTerminalInput() { return std::make_unique<PlainTerminalInput>(); }

}  // namespace host_sim
