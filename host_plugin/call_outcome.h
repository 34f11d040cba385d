// What a plug-in operation that needs storage reports to its export.
#ifndef HOST_PLUGIN_CALL_OUTCOME_H_
#define HOST_PLUGIN_CALL_OUTCOME_H_

namespace host_plugin {

// kDone: the operation did all it does. kNoStorage: storage it needed could
// not be had, so it changed nothing in the plug-in's state; its export then
// hands the host back the empty reply (host_plugin/plugin_export.h).
enum class [[nodiscard]] CallOutcome{kDone, kNoStorage};

}  // namespace host_plugin

#endif  // HOST_PLUGIN_CALL_OUTCOME_H_
