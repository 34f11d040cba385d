// Abbr, Effects, Affects and Attributes: list or edit one table of the
// loaded IdState.
#include "host_plugin/plugin_export.h"
#include "item_id/loaded_state.h"
#include "item_id/table_commands.h"

using item_id::AbbrTable;
using item_id::IdState;
using item_id::TableCommand;

namespace {

// Picks the table out of the loaded state through a member pointer at the time of the call, so no
// reference to it is kept between calls.
void RunOn(const char* args, char* reply, const TableCommand& command, AbbrTable IdState::*table) {
  item_id::RunWithArgs(args, reply, [&](std::string_view text) {
    item_id::RunTableCommand(command, item_id::LoadedState().*table, text, reply);
  });
}

}  // namespace

// Each export repeats the table that its command's own `table` member names, so the two must be
// changed together.
HOST_PLUGIN_EXPORT(Abbr) { RunOn(args, reply, item_id::kAbbrCommand, &IdState::abbrTypeTable); }
HOST_PLUGIN_EXPORT(Effects) { RunOn(args, reply, item_id::kEffectsCommand, &IdState::effectTable); }
HOST_PLUGIN_EXPORT(Affects) { RunOn(args, reply, item_id::kAffectsCommand, &IdState::affectTable); }
HOST_PLUGIN_EXPORT(Attributes) {
  RunOn(args, reply, item_id::kAttributesCommand, &IdState::attributeTable);
}
