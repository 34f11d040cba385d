// Version, CallbackAddress, Info and Help: the exports every host plug-in
// answers to identify itself and explain its use.
#include "host_plugin/plugin_export.h"
#include "host_plugin/reply_writer.h"
#include "item_id/help_texts.h"
#include "item_id/loaded_state.h"

namespace {

// hostCallback, the address the host hands over through CallbackAddress. The
// library keeps it as the host's contract asks and never reads or calls it.
void* loaded_host_callback = nullptr;

}  // namespace

HOST_PLUGIN_EXPORT(Version) {
  item_id::RunWithArgs(args, reply, [reply](std::string_view) {
    host_plugin::ReplyWriter writer(reply);
    item_id::AppendVersion(writer);
  });
}

// The host passes its address as the first parameter; `reply` stays as handed.
extern "C" HOST_PLUGIN_VISIBLE void HOST_PLUGIN_CALL CallbackAddress(char* hostCallback,
                                                                     char* reply) {
  host_plugin::RunExport(reply, [hostCallback] { loaded_host_callback = hostCallback; });
}

HOST_PLUGIN_EXPORT(Info) {
  item_id::RunWithArgs(args, reply, [reply](std::string_view) {
    host_plugin::ReplyWriter writer(reply);
    item_id::AppendInfo(writer);
  });
}

HOST_PLUGIN_EXPORT(Help) {
  item_id::RunWithArgs(args, reply, [reply](std::string_view keyword) {
    host_plugin::ReplyWriter writer(reply);
    item_id::AppendHelp(keyword, writer);
  });
}
