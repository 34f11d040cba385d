// ItemBrief: the brief ID string, the item's name and its pieces in a fixed
// layout, said on the game behind the player's own command.
#ifndef ITEM_ID_BRIEF_BUILDER_H_
#define ITEM_ID_BRIEF_BUILDER_H_

#include <string_view>

#include "host_plugin/call_outcome.h"
#include "host_plugin/reply_writer.h"
#include "item_id/id_state.h"

namespace item_id {

// Replaces the whole of state.brief with the item's name, ":" and the
// labelled pieces behind it, each with its own leading space. The four
// labels are looked up in abbrTypeTable at every call (moving its cursor);
// field texts go in host-safe, labels and fixed pieces as they are. Reuses
// brief's storage, so a warm call allocates nothing. Changes no field.
// A brief longer than `most_bytes` is built only that far: brief then holds
// its first bytes, at least most_bytes - 1 of them. Returns kNoStorage,
// brief unchanged, when its storage cannot be had.
host_plugin::CallOutcome BuildBrief(IdState& state,
                                    std::size_t most_bytes = std::string_view::npos);

// ItemBrief: builds the brief as far as the reply can take it, then writes
// `command` (the caller's own text, such as "say ") as it is, immediately
// followed by the brief, cut at the capacity without splitting an escape
// pair. A backslash that `command` ends
// with is partnered when the brief begins with an escape (reply_writer.h).
// Returns kNoStorage, having written nothing, when BuildBrief does.
host_plugin::CallOutcome WriteBrief(IdState& state, std::string_view command,
                                    host_plugin::ReplyWriter& reply);

}  // namespace item_id

#endif  // ITEM_ID_BRIEF_BUILDER_H_
