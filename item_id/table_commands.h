// The four table commands (Abbr, Effects, Affects, Attributes): an empty
// argument lists the command's table into the reply, any other argument
// (a single space included) edits the table and writes no reply.
#ifndef ITEM_ID_TABLE_COMMANDS_H_
#define ITEM_ID_TABLE_COMMANDS_H_

#include <string_view>

#include "host_plugin/call_outcome.h"
#include "host_plugin/reply_writer.h"
#include "item_id/abbr_table.h"
#include "item_id/id_state.h"

namespace item_id {

struct TableCommand {
  // The table of IdState that the command lists and edits.
  AbbrTable IdState::*table;
  // Heads the listing's first column.
  std::string_view name_title;
  // True: an edit "name,abbr" Sets the pair and an edit without a comma
  // Removes the key. False: an edit only changes the abbreviation of a key
  // the table already has, and one without a comma does nothing.
  bool adds_and_removes;
};

inline constexpr TableCommand kAbbrCommand = {&IdState::abbrTypeTable, "Abbreviation Type", false};
inline constexpr TableCommand kEffectsCommand = {&IdState::effectTable, "Effect Name", true};
inline constexpr TableCommand kAffectsCommand = {&IdState::affectTable, "Affect Name", true};
inline constexpr TableCommand kAttributesCommand = {&IdState::attributeTable, "Attribute Name",
                                                    true};

// Appends the listing of the command's table to `reply`: one /showme command holding the
// header, one row per entry in table order (the key in a column of at least
// 17 characters, three spaces, the abbreviation) and the closing "\x1b[0m}".
// Keys and abbreviations go in as they are. A row that would leave no room
// for the closing text ends the listing, so a table too long for the reply
// is listed by whole rows from its start and the closing is always written.
// REQUIRES: `reply` has room for the header and the closing text (the host's
// capacity always does).
void AppendListing(const TableCommand& command, IdState& state, host_plugin::ReplyWriter& reply);

// Applies the edit `args` to the command's table. `args` is split at its first comma into
// a name and an abbreviation; nothing is trimmed, further commas belong to
// the abbreviation. Keys that the table lacks are ignored where the command
// does not add. Returns kNoStorage, the table unchanged, when the storage
// for the edit cannot be had.
host_plugin::CallOutcome ApplyEdit(const TableCommand& command, IdState& state,
                                   std::string_view args);

// Abbr, Effects, Affects, Attributes: an empty `args` writes the listing;
// any other `args` is an edit, and `reply` is left exactly as it was handed
// over; its outcome is the edit's.
host_plugin::CallOutcome RunTableCommand(const TableCommand& command, IdState& state,
                                         std::string_view args, host_plugin::ReplyWriter& reply);

}  // namespace item_id

#endif  // ITEM_ID_TABLE_COMMANDS_H_
