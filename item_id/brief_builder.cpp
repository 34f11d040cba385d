// The brief ID string: the item's name and its pieces in a fixed layout.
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

// Appends " ", the label, "(", the field's host-safe text and ")".
void AppendLabelled(std::string& out, std::string_view label, std::string_view text) {
  out.push_back(' ');
  out.append(label);
  out.push_back('(');
  host_plugin::AppendHostSafe(out, text);
  out.push_back(')');
}

}  // namespace

void IdState::BuildBrief() {
  // Looked up afresh every call, all four before anything is appended, so an
  // edit made with Abbr shows at once. The views stay valid: nothing below
  // touches the table.
  const std::string_view level_label = LabelText(abbrTypeTable, "Level", "Lev");
  const std::string_view location_label = LabelText(abbrTypeTable, "Location", "Loc");
  const std::string_view armour_label = LabelText(abbrTypeTable, "Armor Class", "Ac");
  const std::string_view condition_label = LabelText(abbrTypeTable, "Condition", "Cond");

  auto append = [this](std::string_view field_text) {
    host_plugin::AppendHostSafe(brief, field_text);
  };

  // clear() keeps the storage, so once brief has grown nothing is allocated.
  brief.clear();
  append(field(ItemField::kName));
  brief.push_back(':');
  if (!field(ItemField::kLevel).empty()) {
    AppendLabelled(brief, level_label, field(ItemField::kLevel));
  }
  AppendLabelled(brief, location_label, field(ItemField::kLocations));
  if (!field(ItemField::kAcap).empty()) {
    AppendLabelled(brief, armour_label, field(ItemField::kAcap));
  }
  if (!field(ItemField::kDiceCount).empty()) {
    brief.push_back(' ');
    append(field(ItemField::kDiceCount));
    brief.push_back('d');
    append(field(ItemField::kDiceSides));
  }
  // Each affect as " name(modifier)"; the second does not depend on the first.
  auto append_affect = [&](ItemField name, ItemField modifier) {
    if (field(name).empty()) return;
    brief.push_back(' ');
    append(field(name));
    brief.push_back('(');
    append(field(modifier));
    brief.push_back(')');
  };
  append_affect(ItemField::kAffectName1, ItemField::kAffectMod1);
  append_affect(ItemField::kAffectName2, ItemField::kAffectMod2);
  if (!field(ItemField::kAttributes).empty()) {
    brief.push_back(' ');
    append(field(ItemField::kAttributes));
  }
  if (!field(ItemField::kEffects).empty()) {
    brief.push_back(' ');
    append(field(ItemField::kEffects));
  }
  if (!field(ItemField::kCondition).empty()) {
    AppendLabelled(brief, condition_label, field(ItemField::kCondition));
  }
}

}  // namespace item_id
