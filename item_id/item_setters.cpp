#include "item_id/item_setters.h"

#include <algorithm>

#include "host_plugin/text_slices.h"
#include "item_id/text_rules.h"

namespace item_id {
namespace {

using host_plugin::Slice;
using host_plugin::SplitAtFirst;
using host_plugin::TextSplit;

constexpr CallOutcome Stored(bool stored) {
  return stored ? CallOutcome::kDone : CallOutcome::kNoStorage;
}

// Calls `visit` with each word of `text` but "NoBits", translated through
// `table` where it is a key, in order.
template <typename Visit>
void ForEachListedWord(std::string_view text, AbbrTable& table, Visit&& visit) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    const std::size_t end = std::min(host_plugin::FindByte(text, ' ', pos), text.size());
    const std::string_view word = Slice(text, pos, end - pos);
    pos = end;
    if (word == "NoBits") continue;
    const AbbrEntry* entry = table.Find(word);
    visit(entry != nullptr ? std::string_view(entry->abbr) : word);
  }
}

// The new list's words are found first and only then written, so the list
// is replaced whole or, when its storage cannot be had, not at all. A
// typical list's words are kept on the stack as they are found and copied
// from where they stand, into storage reserved for all of them; a longer
// list is measured, its storage reserved, then written as its words are
// found again.
CallOutcome SetWordList(InlineText& list, AbbrTable& table, std::string_view text) {
  constexpr std::size_t kShortListWords = 16;
  // Left unset: only the first `count` are ever read.
  struct Word {
    const char* bytes;
    std::size_t size;
  };
  Word words[kShortListWords];
  std::size_t count = 0;
  std::size_t length = 0;
  ForEachListedWord(text, table, [&](std::string_view word) {
    if (count < kShortListWords) words[count] = {word.data(), word.size()};
    ++count;
    length += word.size() + 1;
  });
  if (!list.reserve(length)) return CallOutcome::kNoStorage;
  if (count <= kShortListWords) {
    char* out = list.data();
    for (std::size_t i = 0; i < count; ++i) {
      host_plugin::CopyBytes(out, words[i].bytes, words[i].size);
      out += words[i].size;
      *out++ = ' ';
    }
    // Cannot fail: the storage holds `length` bytes.
    static_cast<void>(list.resize(length));
  } else {
    list.clear();
    // Cannot fail either.
    ForEachListedWord(text, table, [&list](std::string_view word) {
      static_cast<void>(list.append(word));
      static_cast<void>(list.push_back(' '));
    });
  }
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
      state.field(first_slot_free ? ItemField::kAffectName1 : ItemField::kAffectName2);
  InlineText& modifier =
      state.field(first_slot_free ? ItemField::kAffectMod1 : ItemField::kAffectMod2);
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
