#include "item_id/custom_formatter.h"

#include <algorithm>
#include <array>

#include "host_plugin/text_engine.h"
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
// token takes it back: below it, writing the field and cutting it back
// costs less than looking ahead for what its word keeps.
constexpr std::size_t kLongFieldBytes = 32;

// The bytes after a long field's token that are looked at for a space
// before the look ahead: the punctuation of a format, as in "%n, ".
constexpr std::size_t kShortLiteralBytes = 4;

// The field of each token letter by its byte, -1 for a byte that is none.
constexpr auto kFieldOfLetter = [] {
  std::array<int, 256> fields{};
  fields.fill(-1);
  for (std::size_t i = 0; i < kItemFieldLetters.size(); ++i) {
    fields[static_cast<unsigned char>(kItemFieldLetters[i])] = static_cast<int>(i);
  }
  return fields;
}();

// What a field's text becomes in the output: its host-safe form's length,
// and whether the form holds a space (a space, or a line break).
struct FieldForm {
  std::size_t length;
  bool has_space;
};

// The formatter's steps over one format: a literal run, a "%" with the byte
// after it, or a token, each written as it comes. A word that an empty
// token takes back costs nothing for the length of a long field in it: at
// such a field the format is looked at ahead, up to the end of the word,
// and when the word is sure to be taken back, the steps up to the empty
// token are not written at all.
class CustomFormatter {
 public:
  CustomFormatter(const IdState& state, std::string_view format, ReplyWriter& out)
      : state_(state), format_(format), out_(out) {}

  void Run() {
    // A full writer has ended the text, so no later step may take anything
    // back from it.
    while (pos_ < format_.size() && out_.size() < kCustomOutputLimit && !out_.full()) Step();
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
  // literal too).
  std::string_view LiteralAt(std::size_t pos) const {
    const std::size_t next_percent =
        std::min(host_plugin::FindByte(format_, '%', pos + 1), format_.size());
    return Slice(format_, pos, next_percent - pos);
  }
  // True iff a space ends the word within the few bytes of literal right
  // after the token at `pos`, as in "%n, " or "%n) ": the word is kept,
  // which needs no look ahead. False where a "%" or the format's end comes
  // first, or none of those bytes is a space.
  bool KeptRightAfter(std::size_t pos) const {
    const std::size_t end = std::min(format_.size(), pos + 2 + kShortLiteralBytes);
    for (std::size_t at = pos + 2; at < end && format_[at] != '%'; ++at) {
      if (format_[at] == ' ') return true;
    }
    return false;
  }
  // Where the steps go on after the empty token at `pos`.
  std::size_t AfterEmptyToken(std::size_t pos) const {
    return SkipFormatWord(format_, pos + 1) + 1;
  }

  void Step() {
    if (!TokenAt(pos_)) {
      // A run is cut where the output reaches its limit.
      const std::string_view run = Slice(LiteralAt(pos_), 0, kCustomOutputLimit - out_.size());
      out_.Append(run);
      pos_ += run.size();
      return;
    }
    const InlineText* field = FieldOf(pos_);
    if (field == nullptr) {
      out_.Append(Slice(format_, pos_, 2));
      pos_ += 2;
      return;
    }
    std::size_t empty_token = field->empty() ? pos_ : std::string_view::npos;
    if (field->size() > kLongFieldBytes && pos_ >= kept_until_ && !KeptRightAfter(pos_)) {
      empty_token = TakenBackBy(pos_);
    }
    if (empty_token != std::string_view::npos) {
      CutBackToSpace(out_);
      pos_ = AfterEmptyToken(empty_token);
      return;
    }
    out_.AppendHostSafe(*field);
    pos_ += 2;
  }

  // From the long field's token at `from`: the position of the empty token
  // that takes the word back, when the steps up to it write no space and
  // are sure to run (each starts below the output limit, and the writer
  // takes all they write: each host-safe text counted at its form and the
  // most that the writer adds to it). Otherwise npos, and the format up to
  // where the look stopped is not looked at again.
  std::size_t TakenBackBy(std::size_t from) {
    const std::size_t most_bytes = std::min(out_.room(), kCustomOutputLimit - 1 - out_.size());
    std::size_t bytes = 0;
    std::size_t pos = from;
    while (pos < format_.size() && bytes <= most_bytes) {
      if (!TokenAt(pos)) {
        const std::string_view literal = LiteralAt(pos);
        const std::size_t space = host_plugin::FindByte(literal, ' ');
        if (space != std::string_view::npos) return KeptUntil(pos + space);
        bytes += literal.size();
        pos += literal.size();
        continue;
      }
      const InlineText* field = FieldOf(pos);
      if (field == nullptr) {
        if (format_[pos + 1] == ' ') return KeptUntil(pos);
        bytes += 2;
      } else if (field->empty()) {
        return pos;
      } else {
        // A field whose bytes alone pass the bound ends the look unmeasured.
        if (field->size() > most_bytes - bytes) return KeptUntil(pos);
        const FieldForm& form = FormOf(*field);
        if (form.has_space) return KeptUntil(pos);
        bytes += form.length + ReplyWriter::kMostPairingBytes;
      }
      pos += 2;
    }
    return KeptUntil(pos);
  }

  std::size_t KeptUntil(std::size_t pos) {
    kept_until_ = pos;
    return std::string_view::npos;
  }

  // Measured once per field and call.
  const FieldForm& FormOf(const InlineText& field) {
    const auto index = static_cast<std::size_t>(&field - state_.fields.data());
    if (!forms_known_[index]) {
      const host_plugin::HostSafeMeasure measure = host_plugin::MeasureHostSafe(field);
      forms_[index] = {measure.length, measure.last_space != std::string_view::npos};
      forms_known_[index] = true;
    }
    return forms_[index];
  }

  const IdState& state_;
  const std::string_view format_;
  ReplyWriter& out_;
  std::size_t pos_ = 0;
  // The steps before this position of the format keep their words.
  std::size_t kept_until_ = 0;
  bool forms_known_[kItemFieldCount] = {};
  FieldForm forms_[kItemFieldCount];
};

}  // namespace

void FormatCustom(const IdState& state, std::string_view format, host_plugin::ReplyWriter& out) {
  CustomFormatter(state, format, out).Run();
}

}  // namespace item_id
