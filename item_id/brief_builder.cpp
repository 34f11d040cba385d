#include "item_id/brief_builder.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "host_plugin/host_safe.h"
#include "host_plugin/short_texts.h"

namespace item_id {
namespace {

using host_plugin::CallOutcome;

// A field's storage can be read as far as a roomy text's may be.
static_assert(InlineText::kInlineCapacity >= host_plugin::kRoomyTextBytes);

// The abbreviation of `key` in `table`, or `fallback` when the key is gone.
std::string_view LabelText(AbbrTable& table, std::string_view key, std::string_view fallback) {
  const AbbrEntry* entry = table.Find(key);
  return entry != nullptr ? std::string_view(entry->abbr) : fallback;
}

// The four labels, looked up before anything is written.
struct BriefLabels {
  std::string_view level;
  std::string_view location;
  std::string_view armour;
  std::string_view condition;
};

// Writes pieces one after the other into storage that a PieceCounter sized
// by going over the same pieces. REQUIRES: room for everything written.
class PieceWriter {
 public:
  explicit PieceWriter(char* out) : out_(out) {}

  void Put(char c) { *out_++ = c; }
  void Put(std::string_view text) {
    host_plugin::CopyBytes(out_, text.data(), text.size());
    out_ += text.size();
  }
  // The host-safe form of a field text. REQUIRES: room for
  // host_plugin::kRoomyTextBytes more bytes past what the brief takes.
  [[gnu::always_inline]] void PutHostSafe(const InlineText& field) {
    out_ = host_plugin::WriteHostSafeFromRoomyText(field, out_);
  }

  char* end() const { return out_; }

 private:
  char* out_;
};

// Takes the same calls as PieceWriter and writes them only as far as
// `limit`, in the same bytes: what it holds is the first bytes of what
// PieceWriter would write, at least limit - 1 of them when there are more
// (a host-safe text stops before an escape pair that would pass the limit).
class BoundedPieceWriter {
 public:
  BoundedPieceWriter(char* out, const char* limit) : out_(out), limit_(limit) {}

  void Put(char c) { Put(std::string_view(&c, 1)); }
  void Put(std::string_view text) {
    if (ended_) return;
    const auto room = static_cast<std::size_t>(limit_ - out_);
    const std::size_t size = text.size() < room ? text.size() : room;
    host_plugin::CopyBytes(out_, text.data(), size);
    out_ += size;
    ended_ = size < text.size();
  }
  void PutHostSafe(std::string_view text) {
    if (!ended_) ended_ = !host_plugin::WriteHostSafe(text, out_, limit_);
  }

  char* end() const { return out_; }

 private:
  char* out_;
  const char* const limit_;
  bool ended_ = false;
};

// Takes the same calls as PieceWriter and adds up the most bytes each could
// write: a host-safe text is at most two bytes for each of its bytes.
class PieceCounter {
 public:
  void Put(char) { ++bytes_; }
  void Put(std::string_view text) { bytes_ += text.size(); }
  void PutHostSafe(std::string_view text) { bytes_ += 2 * text.size(); }

  std::size_t bytes() const { return bytes_; }

 private:
  std::size_t bytes_ = 0;
};

// " ", the label, "(", the field's host-safe text, ")". Kept inline: a call
// for each of the four labelled pieces costs the brief more than its short
// pieces' bytes.
template <typename Out>
[[gnu::always_inline]] inline void PutLabelled(Out& out, std::string_view label,
                                               const InlineText& text) {
  out.Put(' ');
  out.Put(label);
  out.Put('(');
  out.PutHostSafe(text);
  out.Put(')');
}

// The brief's pieces in their order, each with its own leading space after
// the name. The one list that both sizes the storage and fills it. Takes
// the writer by value and gives it back: a writer that lives only here
// keeps its place in a register, where one behind a reference would be
// stored and read again around every byte written, since a byte's store
// may alias it.
template <typename Out>
Out PutBrief(const IdState& state, const BriefLabels& labels, Out out) {
  const auto field = [&state](ItemField f) -> const InlineText& { return state.field(f); };
  out.PutHostSafe(field(ItemField::kName));
  out.Put(':');
  if (!field(ItemField::kLevel).empty()) PutLabelled(out, labels.level, field(ItemField::kLevel));
  PutLabelled(out, labels.location, field(ItemField::kLocations));
  if (!field(ItemField::kAcap).empty()) PutLabelled(out, labels.armour, field(ItemField::kAcap));
  if (!field(ItemField::kDiceCount).empty()) {
    out.Put(' ');
    out.PutHostSafe(field(ItemField::kDiceCount));
    out.Put('d');
    out.PutHostSafe(field(ItemField::kDiceSides));
  }
  // Each affect as " name(modifier)"; the second does not depend on the first.
  for (const auto& [name, modifier] :
       {std::pair{ItemField::kAffectName1, ItemField::kAffectMod1},
        std::pair{ItemField::kAffectName2, ItemField::kAffectMod2}}) {
    if (field(name).empty()) continue;
    out.Put(' ');
    out.PutHostSafe(field(name));
    out.Put('(');
    out.PutHostSafe(field(modifier));
    out.Put(')');
  }
  for (const ItemField list : {ItemField::kAttributes, ItemField::kEffects}) {
    if (field(list).empty()) continue;
    out.Put(' ');
    out.PutHostSafe(field(list));
  }
  if (!field(ItemField::kCondition).empty()) {
    PutLabelled(out, labels.condition, field(ItemField::kCondition));
  }
  return out;
}

}  // namespace

CallOutcome BuildBrief(IdState& state, std::size_t most_bytes) {
  // Looked up afresh every call, all four before anything is appended, so an
  // edit made with Abbr shows at once. The views stay valid: nothing below
  // touches the table.
  const BriefLabels labels = {
      LabelText(state.abbrTypeTable, "Level", "Lev"),
      LabelText(state.abbrTypeTable, "Location", "Loc"),
      LabelText(state.abbrTypeTable, "Armor Class", "Ac"),
      LabelText(state.abbrTypeTable, "Condition", "Cond"),
  };
  // brief keeps its storage across calls (resize only grows it), so once it
  // has grown nothing is allocated.
  InlineText& brief = state.brief;
  const PieceCounter longest = PutBrief(state, labels, PieceCounter());
  const std::size_t storage = std::min(longest.bytes(), most_bytes);
  // The whole brief is written with the room PieceWriter needs past it.
  const bool whole = longest.bytes() <= most_bytes;
  const std::size_t room = whole ? storage + host_plugin::kRoomyTextBytes : storage;
  if (!brief.reserve(room)) return CallOutcome::kNoStorage;
  static_cast<void>(brief.resize(room));
  char* end = nullptr;
  if (whole) {
    end = PutBrief(state, labels, PieceWriter(brief.data())).end();
  } else {
    end = PutBrief(state, labels, BoundedPieceWriter(brief.data(), brief.data() + storage)).end();
  }
  brief.truncate(static_cast<std::size_t>(end - brief.data()));
  return CallOutcome::kDone;
}

CallOutcome WriteBrief(IdState& state, std::string_view command, host_plugin::ReplyWriter& reply) {
  // The reply takes at most reply.room() - command.size() bytes of the brief
  // (fewer after a partnering backslash). Two bytes more let the writer see
  // the unit that the reply's end would split, and the bounded writer keeps
  // all but at most one of them.
  const std::size_t room = reply.room();
  const std::size_t brief_room = room > command.size() ? room - command.size() : 0;
  if (BuildBrief(state, brief_room + 2) == CallOutcome::kNoStorage) {
    return CallOutcome::kNoStorage;
  }
  reply.Append(command);
  reply.AppendHostSafeForm(state.brief);
  return CallOutcome::kDone;
}

}  // namespace item_id
