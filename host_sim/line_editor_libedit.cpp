// Terminal input through libedit: emacs-style editing keys and a history of
// the lines typed in this run. Nothing is read from ~/.editrc, so the keys
// are the same for everyone.
#include <histedit.h>

#include <cstdio>

#include "host_sim/line_editor.h"

namespace host_sim {

const char kTerminalInputHelp[] =
    "At a terminal, with line editing (libedit): Left, Right, Home, End,\n"
    "Backspace and Delete edit the line, Up and Down recall earlier lines, Ctrl-R\n"
    "searches them. Ctrl-D on an empty line ends the session.\n";

namespace {

constexpr int kHistoryLines = 1000;

const char* Prompt(EditLine*) { return kPrompt; }

class EditedTerminalInput final : public LineSource {
 public:
  EditedTerminalInput()
      : history_(history_init()), editor_(el_init("plugin-host", stdin, stdout, stderr)) {
    // Past 1000 entries the oldest are dropped, and a line equal to the one just before it is not
    // entered again.
    history(history_, &event_, H_SETSIZE, kHistoryLines);
    history(history_, &event_, H_SETUNIQUE, 1);
    el_set(editor_, EL_EDITOR, "emacs");
    // While a line is being read libedit handles signals itself, so that the terminal's settings
    // are put back when one such as Ctrl-C arrives.
    el_set(editor_, EL_SIGNAL, 1);
    el_set(editor_, EL_PROMPT, &Prompt);
    el_set(editor_, EL_HIST, history, history_);
    // Choosing an editor resets the key map, so this binding has to come after EL_EDITOR; the null
    // pointer ends the argument list.
    el_set(editor_, EL_BIND, "^R", "em-inc-search-prev", nullptr);
  }
  ~EditedTerminalInput() override {
    // The editor goes first because it still refers to the history.
    el_end(editor_);
    history_end(history_);
  }
  EditedTerminalInput(const EditedTerminalInput&) = delete;
  EditedTerminalInput& operator=(const EditedTerminalInput&) = delete;

  ReadStatus Next(std::string* line) override {
    int count = 0;
    const char* text = el_gets(editor_, &count);
    // libedit sets count to -1 on an error and to 0 at end of input.
    if (text == nullptr || count <= 0) return count < 0 ? ReadStatus::kFailed : ReadStatus::kEnd;
    line->assign(text, static_cast<std::size_t>(count));
    while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
    // Tested once the line end is stripped, and before the history sees the line, so an overlong
    // one is never recalled.
    if (line->size() > kMaxLineBytes) return ReadStatus::kTooLong;
    if (line->find_first_not_of(" \t") != std::string::npos) {
      history(history_, &event_, H_ENTER, line->c_str());
    }
    return ReadStatus::kLine;
  }

 private:
  History* history_;
  HistEvent event_;
  EditLine* editor_;
};

}  // namespace

std::unique_ptr<LineSource> OpenTerminalInput() { return std::make_unique<EditedTerminalInput>(); }

}  // namespace host_sim
