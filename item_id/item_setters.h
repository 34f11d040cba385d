// ItemCondition, ItemAffect and the other setters: the rules by which the
// host scripts' captured texts are stored in the item, one property per
// call. None writes a reply. Each returns kNoStorage, having changed
// nothing, when the storage for what it stores cannot be had; a setter that
// writes two fields, or replaces a list, gets all its storage first.
#ifndef ITEM_ID_ITEM_SETTERS_H_
#define ITEM_ID_ITEM_SETTERS_H_

#include <string_view>

#include "host_plugin/call_outcome.h"
#include "item_id/id_state.h"

namespace item_id {

using host_plugin::CallOutcome;

// ItemCondition, ItemAcap, ItemType, ItemName, ItemLevel, ItemWeight,
// ItemValue, ItemSpellLevel, ItemSpellName: the field becomes an exact copy
// of `text`.
CallOutcome SetPlain(IdState& state, ItemField f, std::string_view text);

// ItemLocations: a copy of `text`, trailing white space removed,
// lower-cased.
CallOutcome SetLocations(IdState& state, std::string_view text);

// ItemDice: split at the first lower-case 'd' into count and sides; with
// no 'd' the count is the whole text and the sides are empty.
CallOutcome SetDice(IdState& state, std::string_view text);

// ItemCharges: split at the first comma into current and maximum; with no
// comma both become the whole text.
CallOutcome SetCharges(IdState& state, std::string_view text);

// ItemAffect, "NAME,MOD": the name is translated through affectTable, or
// lower-cased when the table lacks it, and stored with the modifier in
// slot one while affectName1 is empty, else in slot two. Without a comma
// nothing changes.
CallOutcome SetAffect(IdState& state, std::string_view text);

// ItemAttributes and ItemEffects: `text` split into words at spaces, each
// word but "NoBits" translated through attributeTable (effectTable) where
// it is a key, joined with one space, trailing white space removed.
CallOutcome SetAttributes(IdState& state, std::string_view text);
CallOutcome SetEffects(IdState& state, std::string_view text);

}  // namespace item_id

#endif  // ITEM_ID_ITEM_SETTERS_H_
