// The brief ID string: the item's name and its pieces in a fixed layout.
#include <cstring>
#include <string>
#include <string_view>

#include "host_plugin/host_safe.h"
#include "item_id/id_state.h"

namespace item_id {
namespace {

// The abbreviation of `key` in `table`, or `fallback` when the key is gone.
std::string_view LabelText(AbbrTable& table, std::string_view key, std::string_view fallback) {
  const AbbrEntry* entry = table.Find(key);
  return entry != nullptr ? std::string_view(entry->abbr) : fallback;
}

// Writes pieces one after the other into storage the caller has sized for
// them. REQUIRES: room for everything written.
class PieceWriter {
 public:
  explicit PieceWriter(char* out) : out_(out) {}

  void Put(char c) { *out_++ = c; }
  void Put(std::string_view text) {
    std::memcpy(out_, text.data(), text.size());
    out_ += text.size();
  }
  // The host-safe form: a backslash before each special byte. Byte by byte
  // with no branch: field texts are short, and this is the hot loop.
  void PutHostSafe(std::string_view text) {
    for (const char c : text) {
      *out_ = host_plugin::kHostEscape;
      out_ += host_plugin::NeedsHostEscape(c);
      *out_++ = c;
    }
  }
  // " ", the label, "(", the field's host-safe text, ")".
  void PutLabelled(std::string_view label, std::string_view text) {
    Put(' ');
    Put(label);
    Put('(');
    PutHostSafe(text);
    Put(')');
  }

  char* end() const { return out_; }

 private:
  char* out_;
};

}  // namespace

void IdState::BuildBrief() {
  // Looked up afresh every call, all four before anything is appended, so an
  // edit made with Abbr shows at once. The views stay valid: nothing below
  // touches the table.
  const std::string_view level_label = LabelText(abbrTypeTable, "Level", "Lev");
  const std::string_view location_label = LabelText(abbrTypeTable, "Location", "Loc");
  const std::string_view armour_label = LabelText(abbrTypeTable, "Armor Class", "Ac");
  const std::string_view condition_label = LabelText(abbrTypeTable, "Condition", "Cond");

  // The longest the brief can be: every field byte escaped, every label and
  // fixed piece present. brief keeps its storage across calls (resize only
  // grows it), so once it has grown nothing is allocated.
  constexpr ItemField kShown[] = {
      ItemField::kName,        ItemField::kLevel,      ItemField::kLocations,
      ItemField::kAcap,        ItemField::kDiceCount,  ItemField::kDiceSides,
      ItemField::kAffectName1, ItemField::kAffectMod1, ItemField::kAffectName2,
      ItemField::kAffectMod2,  ItemField::kAttributes, ItemField::kEffects,
      ItemField::kCondition};
  constexpr std::size_t kFixedPieces = 32;  // ":", spaces, brackets and the "d"
  std::size_t longest = kFixedPieces + level_label.size() + location_label.size() +
                        armour_label.size() + condition_label.size();
  for (const ItemField f : kShown) longest += 2 * field(f).size();
  brief.resize(longest);

  PieceWriter out(brief.data());
  out.PutHostSafe(field(ItemField::kName));
  out.Put(':');
  if (!field(ItemField::kLevel).empty()) out.PutLabelled(level_label, field(ItemField::kLevel));
  out.PutLabelled(location_label, field(ItemField::kLocations));
  if (!field(ItemField::kAcap).empty()) out.PutLabelled(armour_label, field(ItemField::kAcap));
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
    out.PutLabelled(condition_label, field(ItemField::kCondition));
  }
  brief.resize(static_cast<std::size_t>(out.end() - brief.data()));
}

}  // namespace item_id
