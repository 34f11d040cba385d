// ItemBrief and ItemCustom: the two ways the player has the held item said
// on the game. Both write the whole of the reply, cut at the capacity
// without splitting an escape pair.
#include "host_plugin/host_safe.h"
#include "host_plugin/plugin_export.h"
#include "host_plugin/reply_writer.h"
#include "item_id/loaded_state.h"

using item_id::LoadedState;
using item_id::RunWithArgs;

// The reply is `args` (the caller's command, such as "say ") immediately
// followed by the freshly built brief ID string.
HOST_PLUGIN_EXPORT(ItemBrief) {
  RunWithArgs(args, reply, [reply](std::string_view command) {
    item_id::IdState& state = LoadedState();
    state.BuildBrief();
    host_plugin::ReplyWriter out(reply);
    out.Append(command);
    // brief opens with the item's name in host-safe form; a backslash the
    // caller's command ends with must not take that name's escape.
    if (!state.brief.empty() && state.brief.front() == host_plugin::kHostEscape) {
      out.PairTrailingBackslash();
    }
    out.Append(state.brief);
  });
}

// `args` is the player's format, command included; the reply is its result.
HOST_PLUGIN_EXPORT(ItemCustom) {
  RunWithArgs(args, reply, [reply](std::string_view format) {
    host_plugin::ReplyWriter out(reply);
    LoadedState().FormatCustom(format, out);
  });
}
