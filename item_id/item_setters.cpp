#include "item_id/item_setters.h"

#include <algorithm>

#include "item_id/text_rules.h"

namespace item_id {
namespace {

using host_plugin::ReplyWriter;

void SetWordList(InlineText& list, AbbrTable& table, std::string_view text) {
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

}  // namespace

void SetPlain(IdState& state, ItemField f, std::string_view text, ReplyWriter& /*reply*/) {
  state.field(f).assign(text);
}

void SetLocations(IdState& state, std::string_view text, ReplyWriter& /*reply*/) {
  InlineText& locations = state.field(ItemField::kLocations);
  locations.assign(text);
  TrimTrailingWhiteSpace(locations);
  LowerAscii(locations);
}

void SetDice(IdState& state, std::string_view text, ReplyWriter& /*reply*/) {
  const std::size_t d = text.find('d');
  if (d == std::string_view::npos) {
    state.field(ItemField::kDiceCount).assign(text);
    state.field(ItemField::kDiceSides).clear();
    return;
  }
  state.field(ItemField::kDiceCount).assign(text.substr(0, d));
  state.field(ItemField::kDiceSides).assign(text.substr(d + 1));
}

void SetCharges(IdState& state, std::string_view text, ReplyWriter& /*reply*/) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    state.field(ItemField::kChargesCurrent).assign(text);
    state.field(ItemField::kChargesMax).assign(text);
    return;
  }
  state.field(ItemField::kChargesCurrent).assign(text.substr(0, comma));
  state.field(ItemField::kChargesMax).assign(text.substr(comma + 1));
}

void SetAffect(IdState& state, std::string_view text, ReplyWriter& /*reply*/) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return;
  const std::string_view name = text.substr(0, comma);
  const std::string_view modifier = text.substr(comma + 1);

  // Straight into the slot's field: a text of its own would allocate for a
  // long name.
  const bool first_slot_free = state.field(ItemField::kAffectName1).empty();
  InlineText& stored =
      state.field(first_slot_free ? ItemField::kAffectName1 : ItemField::kAffectName2);
  if (const AbbrEntry* entry = state.affectTable.Find(name)) {
    stored.assign(entry->abbr);
  } else {
    stored.assign(name);
    LowerAscii(stored);
  }
  state.field(first_slot_free ? ItemField::kAffectMod1 : ItemField::kAffectMod2).assign(modifier);
}

void SetAttributes(IdState& state, std::string_view text, ReplyWriter& /*reply*/) {
  SetWordList(state.field(ItemField::kAttributes), state.attributeTable, text);
}

void SetEffects(IdState& state, std::string_view text, ReplyWriter& /*reply*/) {
  SetWordList(state.field(ItemField::kEffects), state.effectTable, text);
}

}  // namespace item_id
