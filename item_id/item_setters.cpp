// The rules by which the setters store what the host scripts captured.
#include <algorithm>

#include "item_id/id_state.h"
#include "item_id/text_rules.h"

namespace item_id {

void IdState::SetPlain(ItemField f, std::string_view text) { field(f).assign(text); }

void IdState::SetLocations(std::string_view text) {
  std::string& locations = field(ItemField::kLocations);
  locations.assign(text);
  TrimTrailingWhiteSpace(locations);
  LowerAscii(locations);
}

void IdState::SetDice(std::string_view text) {
  const std::size_t d = text.find('d');
  if (d == std::string_view::npos) {
    field(ItemField::kDiceCount).assign(text);
    field(ItemField::kDiceSides).clear();
    return;
  }
  field(ItemField::kDiceCount).assign(text.substr(0, d));
  field(ItemField::kDiceSides).assign(text.substr(d + 1));
}

void IdState::SetCharges(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    field(ItemField::kChargesCurrent).assign(text);
    field(ItemField::kChargesMax).assign(text);
    return;
  }
  field(ItemField::kChargesCurrent).assign(text.substr(0, comma));
  field(ItemField::kChargesMax).assign(text.substr(comma + 1));
}

void IdState::SetAffect(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return;
  const std::string_view name = text.substr(0, comma);
  const std::string_view modifier = text.substr(comma + 1);

  std::string stored;
  if (const AbbrEntry* entry = affectTable.Find(name)) {
    stored = entry->abbr;
  } else {
    stored.assign(name);
    LowerAscii(stored);
  }

  const bool first_slot_free = field(ItemField::kAffectName1).empty();
  field(first_slot_free ? ItemField::kAffectName1 : ItemField::kAffectName2) = std::move(stored);
  field(first_slot_free ? ItemField::kAffectMod1 : ItemField::kAffectMod2).assign(modifier);
}

void IdState::SetWordList(ItemField f, AbbrTable& table, std::string_view text) {
  std::string& list = field(f);
  list.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    const std::string_view word = text.substr(pos, end - pos);
    pos = end;
    if (word == "NoBits") continue;
    const AbbrEntry* entry = table.Find(word);
    list.append(entry != nullptr ? std::string_view(entry->abbr) : word);
    list.push_back(' ');
  }
  TrimTrailingWhiteSpace(list);
}

}  // namespace item_id
