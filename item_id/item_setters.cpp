#include "item_id/item_setters.h"

#include "host_plugin/text_slices.h"
#include "item_id/text_rules.h"

namespace item_id {
namespace {

using host_plugin::SplitAtFirst;
using host_plugin::TextSplit;

constexpr CallOutcome Stored(bool stored) {
  return stored ? CallOutcome::kDone : CallOutcome::kNoStorage;
}

// Calls `visit` with each word of `text` but "NoBits", translated through
// `table` where it is a key, in order.
template <typename Visit>
void ForEachListedWord(std::string_view text, AbbrTable& table, Visit&& visit) {
  host_plugin::ForEachWord(text, ' ', [&table, &visit](std::string_view word) {
    if (word == "NoBits") return;
    const AbbrEntry* entry = table.Find(word);
    visit(entry != nullptr ? std::string_view(entry->abbr) : word);
  });
}

// The new list is made apart from the old one, which stays whole until the
// new one can be stored, so the list is replaced whole or, when its storage
// cannot be had, not at all. A typical list is made in a buffer on the
// stack in one pass; a longer one is measured, its storage reserved, then
// written in place.
CallOutcome SetWordList(InlineText& list, AbbrTable& table, std::string_view text) {
  constexpr std::size_t kShortListBytes = 128;
  char short_list[kShortListBytes];
  std::size_t length = 0;
  ForEachListedWord(text, table, [&](std::string_view word) {
    if (length + word.size() < kShortListBytes) {
      host_plugin::CopyBytes(short_list + length, word.data(), word.size());
      short_list[length + word.size()] = ' ';
    }
    length += word.size() + 1;
  });
  if (length <= kShortListBytes) {
    return Stored(list.assign(WithoutTrailingWhiteSpace(std::string_view(short_list, length))));
  }
  if (!list.reserve(length)) return CallOutcome::kNoStorage;
  list.clear();
  // Cannot fail: the storage holds `length` bytes.
  ForEachListedWord(text, table, [&list](std::string_view word) {
    static_cast<void>(list.append(word));
    static_cast<void>(list.push_back(' '));
  });
  TrimTrailingWhiteSpace(list);
  return CallOutcome::kDone;
}

// Stores the two parts of a split text, each in its own field, or neither.
CallOutcome SetPair(InlineText& first, std::string_view first_text, InlineText& second,
                    std::string_view second_text) {
  if (!first.reserve(first_text.size()) || !second.reserve(second_text.size())) {
    return CallOutcome::kNoStorage;
  }
  static_cast<void>(first.assign(first_text));
  static_cast<void>(second.assign(second_text));
  return CallOutcome::kDone;
}

}  // namespace

CallOutcome SetPlain(IdState& state, ItemField f, std::string_view text) {
  return Stored(state.field(f).assign(text));
}

CallOutcome SetLocations(IdState& state, std::string_view text) {
  return Stored(
      AssignLowerAscii(state.field(ItemField::kLocations), WithoutTrailingWhiteSpace(text)));
}

CallOutcome SetDice(IdState& state, std::string_view text) {
  const TextSplit dice = SplitAtFirst(text, 'd');
  return SetPair(state.field(ItemField::kDiceCount), dice.before,
                 state.field(ItemField::kDiceSides), dice.after);
}

CallOutcome SetCharges(IdState& state, std::string_view text) {
  const TextSplit charges = SplitAtFirst(text, ',');
  return SetPair(state.field(ItemField::kChargesCurrent), charges.before,
                 state.field(ItemField::kChargesMax), charges.found ? charges.after : text);
}

CallOutcome SetAffect(IdState& state, std::string_view text) {
  const TextSplit affect = SplitAtFirst(text, ',');
  if (!affect.found) return CallOutcome::kDone;

  // Straight into the slot's field: a text of its own would allocate for a
  // long name.
  const bool first_slot_free = state.field(ItemField::kAffectName1).empty();
  InlineText& stored =
      first_slot_free ? state.field(ItemField::kAffectName1) : state.field(ItemField::kAffectName2);
  InlineText& modifier =
      first_slot_free ? state.field(ItemField::kAffectMod1) : state.field(ItemField::kAffectMod2);
  const AbbrEntry* entry = state.affectTable.Find(affect.before);
  const std::string_view name = entry != nullptr ? std::string_view(entry->abbr) : affect.before;
  if (!stored.reserve(name.size()) || !modifier.reserve(affect.after.size())) {
    return CallOutcome::kNoStorage;
  }
  // Cannot fail: both storages hold their texts.
  if (entry != nullptr) {
    static_cast<void>(stored.assign(name));
  } else {
    static_cast<void>(AssignLowerAscii(stored, name));
  }
  static_cast<void>(modifier.assign(affect.after));
  return CallOutcome::kDone;
}

CallOutcome SetAttributes(IdState& state, std::string_view text) {
  return SetWordList(state.field(ItemField::kAttributes), state.attributeTable, text);
}

CallOutcome SetEffects(IdState& state, std::string_view text) {
  return SetWordList(state.field(ItemField::kEffects), state.effectTable, text);
}

}  // namespace item_id
