#include "item_id/brief_builder.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace item_id {
namespace {

using host_plugin::CallOutcome;
using host_plugin::HostSafe;
using host_plugin::ReplyWriter;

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

// The fields that the brief shows.
constexpr ItemField kBriefFields[] = {
    ItemField::kName,        ItemField::kLevel,      ItemField::kLocations,
    ItemField::kAcap,        ItemField::kDiceCount,  ItemField::kDiceSides,
    ItemField::kAffectName1, ItemField::kAffectMod1, ItemField::kAffectName2,
    ItemField::kAffectMod2,  ItemField::kAttributes, ItemField::kEffects,
    ItemField::kCondition};

// The most bytes of a brief: each field's text at most twice over in its
// host-safe form, the labels, and the fixed pieces (" (", ")", ":" and the
// spaces and "d" between pieces: fewer than 4 a field).
std::size_t LongestBrief(const IdState& state, const BriefLabels& labels) {
  std::size_t bytes =
      labels.level.size() + labels.location.size() + labels.armour.size() + labels.condition.size();
  for (const ItemField field : kBriefFields) bytes += 2 * state.field(field).size() + 4;
  return bytes;
}

// " ", the label, "(", the field's host-safe text, ")".
void AppendLabelled(ReplyWriter& out, std::string_view label, const InlineText& text) {
  out.AppendPieces(' ', label, '(', HostSafe{text}, ')');
}

// The brief's pieces in their order, each with its own leading space after
// the name.
void AppendBrief(const IdState& state, const BriefLabels& labels, ReplyWriter& out) {
  const auto field = [&state](ItemField f) -> const InlineText& { return state.field(f); };
  out.AppendPieces(HostSafe{field(ItemField::kName)}, ':');
  if (!field(ItemField::kLevel).empty()) {
    AppendLabelled(out, labels.level, field(ItemField::kLevel));
  }
  AppendLabelled(out, labels.location, field(ItemField::kLocations));
  if (!field(ItemField::kAcap).empty()) AppendLabelled(out, labels.armour, field(ItemField::kAcap));
  if (!field(ItemField::kDiceCount).empty()) {
    out.AppendPieces(' ', HostSafe{field(ItemField::kDiceCount)}, 'd',
                     HostSafe{field(ItemField::kDiceSides)});
  }
  // Each affect as " name(modifier)"; the second does not depend on the first.
  for (const auto& [name, modifier] :
       {std::pair{ItemField::kAffectName1, ItemField::kAffectMod1},
        std::pair{ItemField::kAffectName2, ItemField::kAffectMod2}}) {
    if (field(name).empty()) continue;
    out.AppendPieces(' ', HostSafe{field(name)}, '(', HostSafe{field(modifier)}, ')');
  }
  for (const ItemField list : {ItemField::kAttributes, ItemField::kEffects}) {
    if (field(list).empty()) continue;
    out.AppendPieces(' ', HostSafe{field(list)});
  }
  if (!field(ItemField::kCondition).empty()) {
    AppendLabelled(out, labels.condition, field(ItemField::kCondition));
  }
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
  // brief keeps its storage across calls (storage only grows), so once it
  // has grown nothing is allocated. A writer over it cuts the brief as it
  // would cut a reply, and keeps it NUL-terminated, one byte past it.
  InlineText& brief = state.brief;
  const std::size_t storage = std::min(LongestBrief(state, labels), most_bytes);
  if (!brief.reserve(storage + 1)) return CallOutcome::kNoStorage;
  static_cast<void>(brief.resize(0));
  ReplyWriter out(brief.data(), storage + 1);
  AppendBrief(state, labels, out);
  static_cast<void>(brief.resize(out.size()));
  return CallOutcome::kDone;
}

CallOutcome WriteBrief(IdState& state, std::string_view command, host_plugin::ReplyWriter& reply) {
  // The reply takes at most reply.room() - command.size() bytes of the brief
  // (fewer after a partnering backslash). Two bytes more let the reply's
  // writer see the unit that the reply's end would split: the brief's own
  // writer keeps all but at most one of them.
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
