// ItemCondition, ItemAffect and the other setters: the rules by which the
// host scripts' captured texts are stored in the item, one property per
// call. None writes a reply: each takes the reply's writer only to leave it
// as the host handed it.
#ifndef ITEM_ID_ITEM_SETTERS_H_
#define ITEM_ID_ITEM_SETTERS_H_

#include <string_view>

#include "host_plugin/reply_writer.h"
#include "item_id/id_state.h"

namespace item_id {

// ItemCondition, ItemAcap, ItemType, ItemName, ItemLevel, ItemWeight,
// ItemValue, ItemSpellLevel, ItemSpellName: the field becomes an exact copy
// of `text`.
void SetPlain(IdState& state, ItemField f, std::string_view text, host_plugin::ReplyWriter& reply);

// ItemLocations: a copy of `text`, trailing white space removed,
// lower-cased.
void SetLocations(IdState& state, std::string_view text, host_plugin::ReplyWriter& reply);

// ItemDice: split at the first lower-case 'd' into count and sides; with
// no 'd' the count is the whole text and the sides are empty.
void SetDice(IdState& state, std::string_view text, host_plugin::ReplyWriter& reply);

// ItemCharges: split at the first comma into current and maximum; with no
// comma both become the whole text.
void SetCharges(IdState& state, std::string_view text, host_plugin::ReplyWriter& reply);

// ItemAffect, "NAME,MOD": the name is translated through affectTable, or
// lower-cased when the table lacks it, and stored with the modifier in
// slot one while affectName1 is empty, else in slot two. Without a comma
// nothing changes.
void SetAffect(IdState& state, std::string_view text, host_plugin::ReplyWriter& reply);

// ItemAttributes and ItemEffects: `text` split into words at spaces, each
// word but "NoBits" translated through attributeTable (effectTable) where
// it is a key, joined with one space, trailing white space removed.
void SetAttributes(IdState& state, std::string_view text, host_plugin::ReplyWriter& reply);
void SetEffects(IdState& state, std::string_view text, host_plugin::ReplyWriter& reply);

}  // namespace item_id

#endif  // ITEM_ID_ITEM_SETTERS_H_
