// ReplyProbe: a test plug-in whose replies the session tests choose, so they
// can show how plugin-host runs any reply, well-formed or not.
#include <cstring>
#include <string>

#include "host_plugin/plugin_export.h"
#include "host_plugin/reply_writer.h"

// The reply is `args` itself.
HOST_PLUGIN_EXPORT(Echo) {
  host_plugin::RunExport(reply, [&] { host_plugin::ReplyWriter(reply).Append(args); });
}

// Counts its calls; the count lives as long as the module stays loaded.
HOST_PLUGIN_EXPORT(Count) {
  (void)args;
  static int calls = 0;
  host_plugin::RunExport(reply, [&] {
    host_plugin::ReplyWriter(reply).Append("/showme {" + std::to_string(++calls) + "}");
  });
}

HOST_PLUGIN_EXPORT(Version) {
  (void)args;
  host_plugin::RunExport(reply, [&] {
    host_plugin::ReplyWriter(reply).Append(
        "9.9 - Call dll function \x1b[1;36mHelp\x1b[0m for info.");
  });
}

// Calls itself through its reply, for ever if the host let it.
HOST_PLUGIN_EXPORT(Loop) {
  (void)args;
  host_plugin::RunExport(
      reply, [&] { host_plugin::ReplyWriter(reply).Append("/calldll {ReplyProbe} {Loop}"); });
}

// With args "d" (a digit), calls itself 30 times with "d-1": 30^d calls in
// all, never deeper than d.
HOST_PLUGIN_EXPORT(Fan) {
  host_plugin::RunExport(reply, [&] {
    host_plugin::ReplyWriter writer(reply);
    if (args[0] < '1' || args[0] > '9') return;
    const std::string call = "/calldll {ReplyProbe} {Fan} {" + std::string(1, args[0] - 1) + "};";
    for (int i = 0; i < 30; ++i) writer.Append(call);
  });
}

// Breaks the contract on purpose: fills the whole buffer and leaves no NUL.
HOST_PLUGIN_EXPORT(Unterminated) {
  (void)args;
  std::memset(reply, 'x', host_plugin::kReplyCapacity);
}
