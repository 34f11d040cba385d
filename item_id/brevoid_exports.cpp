// Brevoid's exports: each hands one operation of the core the library's
// IdState and its `args`, and the reply's writer where the operation writes
// a reply. CallbackAddress is the one every plug-in shares
// (host_plugin/host_callback.cpp).
#include "host_plugin/plugin_export.h"
#include "item_id/brevoid_texts.h"
#include "item_id/brief_builder.h"
#include "item_id/custom_formatter.h"
#include "item_id/id_state.h"
#include "item_id/info_settings.h"
#include "item_id/item_setters.h"
#include "item_id/table_commands.h"

namespace item_id {
namespace {

// Info and Help share this one constant, so their author and contact lines agree. Being constexpr,
// it needs both macros to be compile-time constants.
constexpr host_plugin::InfoSettings kInfoSettings = {BREVOID_AUTHOR, BREVOID_CONTACT};

}  // namespace
}  // namespace item_id

using host_plugin::RunExport;
using item_id::ItemField;
using item_id::LoadedState;

// Arguments after the operation follow the order of its parameters; a writing operation such as
// WriteBrief takes the reply writer last. ItemClear passes no `args`, so a text handed to it has
// no effect.
HOST_PLUGIN_EXPORT(ItemClear) { RunExport(reply, item_id::ClearItem, LoadedState()); }
// Exports that hand over one whole text share SetPlain, and the ItemField alone picks the
// destination. A wrong enumerator would still compile and would fill another field.
HOST_PLUGIN_EXPORT(ItemCondition) {
  RunExport(reply, item_id::SetPlain, LoadedState(), ItemField::kCondition, args);
}
// An affect arrives as one text such as "HITROLL,+2", while the brief reads name and modifier from
// separate fields, hence a setter of its own.
HOST_PLUGIN_EXPORT(ItemAffect) { RunExport(reply, item_id::SetAffect, LoadedState(), args); }
HOST_PLUGIN_EXPORT(ItemAcap) {
  RunExport(reply, item_id::SetPlain, LoadedState(), ItemField::kAcap, args);
}
HOST_PLUGIN_EXPORT(ItemAttributes) {
  RunExport(reply, item_id::SetAttributes, LoadedState(), args);
}
// The brief reads the dice count and the sides as two fields and puts the "d" between them itself.
HOST_PLUGIN_EXPORT(ItemDice) { RunExport(reply, item_id::SetDice, LoadedState(), args); }
HOST_PLUGIN_EXPORT(ItemLocations) { RunExport(reply, item_id::SetLocations, LoadedState(), args); }
HOST_PLUGIN_EXPORT(ItemType) {
  RunExport(reply, item_id::SetPlain, LoadedState(), ItemField::kType, args);
}
HOST_PLUGIN_EXPORT(ItemEffects) { RunExport(reply, item_id::SetEffects, LoadedState(), args); }
HOST_PLUGIN_EXPORT(ItemName) {
  RunExport(reply, item_id::SetPlain, LoadedState(), ItemField::kName, args);
}
HOST_PLUGIN_EXPORT(ItemLevel) {
  RunExport(reply, item_id::SetPlain, LoadedState(), ItemField::kLevel, args);
}
HOST_PLUGIN_EXPORT(ItemWeight) {
  RunExport(reply, item_id::SetPlain, LoadedState(), ItemField::kWeight, args);
}
HOST_PLUGIN_EXPORT(ItemValue) {
  RunExport(reply, item_id::SetPlain, LoadedState(), ItemField::kValue, args);
}
HOST_PLUGIN_EXPORT(ItemSpellLevel) {
  RunExport(reply, item_id::SetPlain, LoadedState(), ItemField::kSpellLevel, args);
}
HOST_PLUGIN_EXPORT(ItemSpellName) {
  RunExport(reply, item_id::SetPlain, LoadedState(), ItemField::kSpellNames, args);
}
HOST_PLUGIN_EXPORT(ItemCharges) { RunExport(reply, item_id::SetCharges, LoadedState(), args); }

// Here `args` is the command placed before the brief: "say " makes the reply start with "say ",
// followed by the item's text.
HOST_PLUGIN_EXPORT(ItemBrief) { RunExport(reply, item_id::WriteBrief, LoadedState(), args); }
HOST_PLUGIN_EXPORT(ItemCustom) { RunExport(reply, item_id::FormatCustom, LoadedState(), args); }

// The four table exports run the same function and differ only in the command constant that they
// pass.
HOST_PLUGIN_EXPORT(Abbr) {
  RunExport(reply, item_id::RunTableCommand, item_id::kAbbrCommand, LoadedState(), args);
}
HOST_PLUGIN_EXPORT(Effects) {
  RunExport(reply, item_id::RunTableCommand, item_id::kEffectsCommand, LoadedState(), args);
}
HOST_PLUGIN_EXPORT(Affects) {
  RunExport(reply, item_id::RunTableCommand, item_id::kAffectsCommand, LoadedState(), args);
}
HOST_PLUGIN_EXPORT(Attributes) {
  RunExport(reply, item_id::RunTableCommand, item_id::kAttributesCommand, LoadedState(), args);
}

// The three exports from here on work without the item state, so they pass no LoadedState().
HOST_PLUGIN_EXPORT(Version) { RunExport(reply, item_id::WriteVersion); }
HOST_PLUGIN_EXPORT(Info) { RunExport(reply, item_id::WriteInfo, item_id::kInfoSettings); }
HOST_PLUGIN_EXPORT(Help) { RunExport(reply, item_id::WriteHelp, item_id::kInfoSettings, args); }
