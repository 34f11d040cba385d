#include "item_id/custom_formatter.h"

#include <algorithm>
#include <array>

#include "host_plugin/host_safe.h"
#include "host_plugin/short_texts.h"
#include "host_plugin/text_slices.h"

namespace item_id {

using host_plugin::Slice;

void CutBackToSpace(host_plugin::ReplyWriter& out) {
  // Position 0 is never a word boundary.
  if (out.size() < 2) {
    out.Truncate(0);
    return;
  }
  const std::size_t space = host_plugin::FindLastByte(Slice(out.text(), 1), ' ');
  out.Truncate(space == std::string_view::npos ? 0 : space + 2);
}

std::size_t SkipFormatWord(std::string_view format, std::size_t token) {
  const std::size_t space = host_plugin::FindByte(format, ' ', token);
  return space == std::string_view::npos ? format.size() - 1 : space;
}

void TrimTrailingSpaces(host_plugin::ReplyWriter& out) {
  if (out.empty() || out[out.size() - 1] != ' ') return;
  const std::size_t last = host_plugin::FindLastOtherByte(out.text(), ' ');
  out.Truncate(last == std::string_view::npos ? 1 : last + 1);
}

namespace {

using host_plugin::ReplyWriter;

// A field of at most this many bytes is written even where a later empty
// token will take it back: below it, writing the field and cutting it back
// costs less than working out what the word keeps, whose facts are had once
// per field and call.
constexpr std::size_t kLookaheadBytes = 32;

// The field of each token letter by its byte, -1 for a byte that is none.
constexpr auto kFieldOfLetter = [] {
  std::array<int, 256> fields{};
  fields.fill(-1);
  for (std::size_t i = 0; i < kItemFieldLetters.size(); ++i) {
    fields[static_cast<unsigned char>(kItemFieldLetters[i])] = static_cast<int>(i);
  }
  return fields;
}();

// What a field text becomes in the output, by the host-safe form's own rule.
struct FieldFacts {
  host_plugin::HostSafeMeasure form;
  bool starts_with_escape;
};

// The formatter's steps over one format. Each step is a literal run, a "%"
// with the byte after it, or a token. A word that an empty token takes back
// costs nothing for a long field text before the token in it: the steps up
// to that token are worked out without writing (Lookahead), and only what
// the word keeps is written.
class CustomFormatter {
 public:
  CustomFormatter(const IdState& state, std::string_view format, ReplyWriter& out)
      : state_(state), format_(format), out_(out) {}

  void Run() {
    // A full writer has ended the text, so no later step may take anything
    // back from it.
    while (pos_ < format_.size() && out_.size() < kCustomOutputLimit && !out_.full()) Step(true);
    TrimTrailingSpaces(out_);
  }

 private:
  bool TokenAt(std::size_t pos) const { return format_[pos] == '%' && pos + 1 < format_.size(); }
  // The field of the token at `pos`, or nullptr for a "%" with another byte.
  const InlineText* FieldOf(std::size_t pos) const {
    const int index = kFieldOfLetter[static_cast<unsigned char>(format_[pos + 1])];
    return index < 0 ? nullptr : &state_.fields[static_cast<std::size_t>(index)];
  }
  // The literal run at `pos`, up to the next "%" (a "%" at the very end is
  // literal too), as far as the output limit lets its steps start at `size`.
  std::string_view LiteralAt(std::size_t pos, std::size_t size) const {
    const std::size_t next_percent =
        std::min(host_plugin::FindByte(format_, '%', pos + 1), format_.size());
    return Slice(format_, pos, std::min(next_percent - pos, kCustomOutputLimit - size));
  }
  // Where the steps go on after the empty token at `pos`.
  std::size_t AfterEmptyToken(std::size_t pos) const {
    return SkipFormatWord(format_, pos + 1) + 1;
  }

  // The position of the last empty token the steps meet, ignoring the output
  // limit, or npos: no word after it can be taken back.
  std::size_t LastEmptyToken() const {
    std::size_t last = std::string_view::npos;
    for (std::size_t pos = 0; pos < format_.size();) {
      if (!TokenAt(pos)) {
        pos += LiteralAt(pos, 0).size();
        continue;
      }
      const InlineText* field = FieldOf(pos);
      if (field != nullptr && field->empty()) {
        last = pos;
        pos = AfterEmptyToken(pos);
      } else {
        pos += 2;
      }
    }
    return last;
  }

  // One step at pos_; with `lookahead`, a long field in a word that a later
  // empty token takes back is not written.
  void Step(bool lookahead) {
    if (!TokenAt(pos_)) {
      const std::string_view run = LiteralAt(pos_, out_.size());
      out_.Append(run);
      pos_ += run.size();
      return;
    }
    const InlineText* field = FieldOf(pos_);
    if (field == nullptr) {
      out_.Append(Slice(format_, pos_, 2));
      pos_ += 2;
    } else if (field->empty()) {
      CutBackToSpace(out_);
      pos_ = AfterEmptyToken(pos_);
    } else if (lookahead && MayBeTakenBack(*field) && WriteWhatTheWordKeeps()) {
      // pos_ is past the empty token that took the word back.
    } else {
      out_.AppendHostSafe(*field);
      pos_ += 2;
    }
  }

  // True iff the field at pos_ is long enough to be worth the lookahead and
  // an empty token still lies ahead. The format is gone over for its last
  // empty token only at the first long field.
  bool MayBeTakenBack(const InlineText& field) {
    if (!lookahead_ || field.size() <= kLookaheadBytes) return false;
    if (!last_empty_token_known_) {
      last_empty_token_ = LastEmptyToken();
      last_empty_token_known_ = true;
    }
    return last_empty_token_ != std::string_view::npos && pos_ < last_empty_token_;
  }

  // From the long field's token at pos_, works out what the steps up to the
  // next empty token would write. When the output limit or the reply's end
  // would stop them first, nothing is done and the token is written as
  // usual; nor is this tried again, since no later word can be taken back.
  // Else writes the steps' output only as far as its last space (the part
  // the empty token keeps), takes the word back and goes on after the empty
  // token. Returns true iff it did.
  bool WriteWhatTheWordKeeps() {
    std::size_t size = out_.size();
    const std::size_t end = size + out_.room();
    // Whether what the steps write ends in an odd run of backslashes, which
    // a host-safe text that begins with an escape partners: by the writer's
    // own rule, from where it stands.
    bool odd_backslashes = out_.ends_in_odd_backslashes();
    // The step that writes the last space, and how much of it to write.
    std::size_t kept_step = std::string_view::npos;
    std::size_t kept_bytes = 0;
    for (std::size_t pos = pos_;;) {
      // The steps meet the empty token before the format ends (pos_ lies
      // before the last one); the end is tested all the same.
      if (size >= kCustomOutputLimit || pos >= format_.size()) return Abandon();
      if (!TokenAt(pos)) {
        const std::string_view literal = LiteralAt(pos, size);
        if (literal.size() > end - size) return Abandon();
        const std::size_t space = literal.rfind(' ');
        if (space != std::string_view::npos) {
          kept_step = pos;
          kept_bytes = space + 1;
        }
        odd_backslashes = host_plugin::OddBackslashesAfter(odd_backslashes, literal);
        size += literal.size();
        pos += literal.size();
        continue;
      }
      const InlineText* field = FieldOf(pos);
      if (field == nullptr) {
        const std::string_view pair = Slice(format_, pos, 2);
        if (pair.size() > end - size) return Abandon();
        if (pair[1] == ' ') {
          kept_step = pos;
          kept_bytes = 2;
        }
        odd_backslashes = host_plugin::OddBackslashesAfter(odd_backslashes, pair);
        size += 2;
        pos += 2;
        continue;
      }
      if (field->empty()) return KeepUpTo(kept_step, kept_bytes, pos);
      // A field whose bytes alone reach the output limit ends the steps:
      // no need to measure its form.
      if (field->size() >= kCustomOutputLimit - size) return Abandon();
      const FieldFacts& facts = Facts(*field);
      const std::size_t paired = facts.starts_with_escape && odd_backslashes;
      if (paired + facts.form.length > end - size) return Abandon();
      if (facts.form.last_space != std::string_view::npos) {
        kept_step = pos;
        kept_bytes = facts.form.last_space + 1;
      }
      // Whole units of a host-safe text end in an even run, as the writer has it.
      odd_backslashes = false;
      size += paired + facts.form.length;
      pos += 2;
    }
  }

  bool Abandon() {
    lookahead_ = false;
    return false;
  }

  // Writes the steps from pos_ up to `kept_step`, then the first `kept_bytes`
  // of that step's text (none when there is no such step), takes the word
  // back and goes on after the empty token at `empty_token`.
  bool KeepUpTo(std::size_t kept_step, std::size_t kept_bytes, std::size_t empty_token) {
    if (kept_step != std::string_view::npos) {
      while (pos_ < kept_step) Step(false);
      const InlineText* field = TokenAt(pos_) ? FieldOf(pos_) : nullptr;
      if (field != nullptr) {
        out_.AppendHostSafe(Slice(*field, 0, kept_bytes));
      } else {
        out_.Append(Slice(format_, pos_, kept_bytes));
      }
    }
    CutBackToSpace(out_);
    pos_ = AfterEmptyToken(empty_token);
    return true;
  }

  // Worked out once per field and call.
  const FieldFacts& Facts(const InlineText& field) {
    const auto index = static_cast<std::size_t>(&field - state_.fields.data());
    if (!facts_known_[index]) {
      facts_[index] = {host_plugin::MeasureHostSafe(field),
                       host_plugin::StartsWithHostEscape(field)};
      facts_known_[index] = true;
    }
    return facts_[index];
  }

  const IdState& state_;
  const std::string_view format_;
  ReplyWriter& out_;
  bool last_empty_token_known_ = false;
  std::size_t last_empty_token_ = std::string_view::npos;
  std::size_t pos_ = 0;
  bool lookahead_ = true;
  bool facts_known_[kItemFieldCount] = {};
  FieldFacts facts_[kItemFieldCount];
};

}  // namespace

void FormatCustom(const IdState& state, std::string_view format, host_plugin::ReplyWriter& out) {
  CustomFormatter(state, format, out).Run();
}

}  // namespace item_id
