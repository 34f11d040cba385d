// The library's single IdState. It is created when the library is loaded,
// before any export can run, and destroyed when the library is unloaded; the
// export layer is its only user.
#ifndef ITEM_ID_LOADED_STATE_H_
#define ITEM_ID_LOADED_STATE_H_

#include <string_view>

#include "host_plugin/plugin_export.h"
#include "item_id/id_state.h"

namespace item_id {

IdState& LoadedState();

// Runs `action(args)` on behalf of an export, with the boundary's guard.
template <typename Action>
void RunWithArgs(const char* args, char* reply, Action&& action) {
  host_plugin::RunExport(reply, [&] { action(std::string_view(args)); });
}

}  // namespace item_id

#endif  // ITEM_ID_LOADED_STATE_H_
