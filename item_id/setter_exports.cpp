// ItemClear and the fifteen setters: the host scripts feed the captured item
// in through these, one property per call. None writes a reply.
#include "host_plugin/plugin_export.h"
#include "item_id/loaded_state.h"

using item_id::ItemField;
using item_id::LoadedState;
using item_id::RunWithArgs;

namespace {

// Shared body of the nine exports that differ only in the field they name. The field is captured
// by value; the text is a view of the host's `args`, whose length is found by scanning to the NUL,
// so `args` must be a terminated string.
void SetPlain(const char* args, char* reply, ItemField f) {
  RunWithArgs(args, reply, [f](std::string_view text) { LoadedState().SetPlain(f, text); });
}

}  // namespace

// The argument's content is ignored, yet RunWithArgs still builds a view of it, so `args` must
// point to a string here too.
HOST_PLUGIN_EXPORT(ItemClear) {
  RunWithArgs(args, reply, [](std::string_view) { LoadedState().ClearItem(); });
}

HOST_PLUGIN_EXPORT(ItemCondition) { SetPlain(args, reply, ItemField::kCondition); }
HOST_PLUGIN_EXPORT(ItemAcap) { SetPlain(args, reply, ItemField::kAcap); }
HOST_PLUGIN_EXPORT(ItemType) { SetPlain(args, reply, ItemField::kType); }
HOST_PLUGIN_EXPORT(ItemName) { SetPlain(args, reply, ItemField::kName); }
HOST_PLUGIN_EXPORT(ItemLevel) { SetPlain(args, reply, ItemField::kLevel); }
HOST_PLUGIN_EXPORT(ItemWeight) { SetPlain(args, reply, ItemField::kWeight); }
HOST_PLUGIN_EXPORT(ItemValue) { SetPlain(args, reply, ItemField::kValue); }
HOST_PLUGIN_EXPORT(ItemSpellLevel) { SetPlain(args, reply, ItemField::kSpellLevel); }
HOST_PLUGIN_EXPORT(ItemSpellName) { SetPlain(args, reply, ItemField::kSpellNames); }

HOST_PLUGIN_EXPORT(ItemLocations) {
  RunWithArgs(args, reply, [](std::string_view text) { LoadedState().SetLocations(text); });
}

HOST_PLUGIN_EXPORT(ItemDice) {
  RunWithArgs(args, reply, [](std::string_view text) { LoadedState().SetDice(text); });
}

HOST_PLUGIN_EXPORT(ItemCharges) {
  RunWithArgs(args, reply, [](std::string_view text) { LoadedState().SetCharges(text); });
}

HOST_PLUGIN_EXPORT(ItemAffect) {
  RunWithArgs(args, reply, [](std::string_view text) { LoadedState().SetAffect(text); });
}

// The loaded state supplies both the field and the table, so edits made earlier through the
// Attributes command take part in the translation.
HOST_PLUGIN_EXPORT(ItemAttributes) {
  RunWithArgs(args, reply, [](std::string_view text) {
    item_id::IdState& state = LoadedState();
    state.SetWordList(ItemField::kAttributes, state.attributeTable, text);
  });
}

// Field and table must be changed as a pair: kEffects goes with effectTable, the table that the
// Effects command edits.
HOST_PLUGIN_EXPORT(ItemEffects) {
  RunWithArgs(args, reply, [](std::string_view text) {
    item_id::IdState& state = LoadedState();
    state.SetWordList(ItemField::kEffects, state.effectTable, text);
  });
}
