#include "judge/id_string_model.h"

#include <cstddef>
#include <utility>

#include "judge/host_safe_form.h"

namespace judge {
namespace {

// A reply made of literal bytes and field texts, kept apart so that it
// can be printed by a format whose %s stand for the field texts.
class ModelReply {
 public:
  void Literal(std::string_view bytes) {
    if (pieces_.empty() || pieces_.back().field) pieces_.push_back({false, {}});
    pieces_.back().text += bytes;
  }
  // A field's form that begins with an escape pair, behind an odd run of
  // backslashes, gets one more backslash first: the run then stands for
  // backslashes only, and the escape still guards its byte.
  void Field(std::string_view text) {
    const std::string form = HostSafeForm(text);
    const std::string before = Text();
    const std::size_t run = before.size() - 1 - before.find_last_not_of('\\');
    if (!form.empty() && form[0] == '\\' && run % 2 == 1) Literal("\\");
    pieces_.push_back({true, form});
  }

  std::string Text() const {
    std::string text;
    for (const Piece& piece : pieces_) text += piece.text;
    return text;
  }

  // The formatter's cut-back: to right after the last space at a position
  // of 1 or more, or to nothing.
  void CutBackToSpace() {
    const std::string text = Text();
    const std::size_t space = text.size() < 2 ? std::string::npos : text.rfind(' ');
    Truncate(space == std::string::npos || space == 0 ? 0 : space + 1);
  }

  // Trailing spaces removed, never the first byte.
  void TrimTrailingSpaces() {
    const std::string text = Text();
    std::size_t length = text.size();
    while (length > 1 && text[length - 1] == ' ') --length;
    Truncate(length);
  }

  PrintedLine Line() const {
    PrintedLine line;
    for (const Piece& piece : pieces_) {
      if (piece.field) {
        line.format += "%s";
        line.texts.push_back(piece.text);
        continue;
      }
      for (const char c : piece.text)
        line.format += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return line;
  }

 private:
  struct Piece {
    bool field;
    std::string text;
  };

  // The first `length` bytes; a field text cut in two keeps its first
  // bytes as literal ones.
  void Truncate(std::size_t length) {
    std::vector<Piece> kept;
    for (Piece& piece : pieces_) {
      if (length == 0) break;
      if (piece.text.size() > length) {
        kept.push_back({false, piece.text.substr(0, length)});
        break;
      }
      length -= piece.text.size();
      kept.push_back(std::move(piece));
    }
    pieces_ = std::move(kept);
  }

  std::vector<Piece> pieces_;
};

}  // namespace

PrintedLine BriefLine(const ModelFields& f, std::string_view command) {
  ModelReply reply;
  reply.Literal(command);
  reply.Field(f['n']);
  reply.Literal(":");
  const auto labelled = [&reply](const char* label, const std::string& text) {
    reply.Literal(std::string(" ") + label + "(");
    reply.Field(text);
    reply.Literal(")");
  };
  if (!f['l'].empty()) labelled("Lev", f['l']);
  labelled("Loc", f['L']);
  if (!f['A'].empty()) labelled("Ac", f['A']);
  if (!f['d'].empty()) {
    reply.Literal(" ");
    reply.Field(f['d']);
    reply.Literal("d");
    reply.Field(f['D']);
  }
  for (const auto& [name, modifier] : {std::pair{'f', 'm'}, std::pair{'F', 'M'}}) {
    if (f[name].empty()) continue;
    reply.Literal(" ");
    reply.Field(f[name]);
    reply.Literal("(");
    reply.Field(f[modifier]);
    reply.Literal(")");
  }
  for (const char list : {'a', 'e'}) {
    if (f[list].empty()) continue;
    reply.Literal(" ");
    reply.Field(f[list]);
  }
  if (!f['c'].empty()) labelled("Cond", f['c']);
  return reply.Line();
}

PrintedLine CustomLine(const ModelFields& f, std::string_view format) {
  ModelReply reply;
  for (std::size_t pos = 0; pos < format.size();) {
    if (format[pos] != '%' || pos + 1 == format.size()) {
      reply.Literal(format.substr(pos, 1));
      ++pos;
      continue;
    }
    const char letter = format[pos + 1];
    if (ModelFields::kLetters.find(letter) == std::string_view::npos) {
      reply.Literal(format.substr(pos, 2));
      pos += 2;
    } else if (f[letter].empty()) {
      reply.CutBackToSpace();
      const std::size_t space = format.find(' ', pos + 1);
      pos = (space == std::string_view::npos ? format.size() - 1 : space) + 1;
    } else {
      reply.Field(f[letter]);
      pos += 2;
    }
  }
  reply.TrimTrailingSpaces();
  return reply.Line();
}

std::string Printed(const PrintedLine& line) {
  std::string text;
  std::size_t next_text = 0;
  for (std::size_t i = 0; i < line.format.size(); ++i) {
    if (line.format[i] != '%') {
      text += line.format[i];
    } else if (line.format[++i] == '%') {
      text += '%';
    } else {
      text += line.texts[next_text++];
    }
  }
  return text;
}

}  // namespace judge
