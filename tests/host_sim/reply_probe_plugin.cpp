// ReplyProbe: a test plug-in whose replies the session tests choose, so they
// can show how plugin-host runs any reply, well-formed or not.
#include <cstring>
#include <string>
#include <string_view>

#include "host_plugin/plugin_export.h"
#include "host_plugin/reply_writer.h"

namespace {

using host_plugin::ReplyWriter;

// Counts its calls; the count lives as long as the module stays loaded.
void WriteCount(ReplyWriter& reply) {
  static int calls = 0;
  reply.Append("/showme {" + std::to_string(++calls) + "}");
}

// With args "d" (a digit), calls itself 30 times with "d-1": 30^d calls in
// all, never deeper than d.
void WriteFan(std::string_view args, ReplyWriter& reply) {
  if (args.empty() || args[0] < '1' || args[0] > '9') return;
  const std::string call = "/calldll {ReplyProbe} {Fan} {" + std::string(1, args[0] - 1) + "};";
  for (int i = 0; i < 30; ++i) reply.Append(call);
}

void WriteText(std::string_view text, ReplyWriter& reply) { reply.Append(text); }

}  // namespace

// The reply is `args` itself.
HOST_PLUGIN_EXPORT(Echo) { host_plugin::RunExport(reply, WriteText, args); }
HOST_PLUGIN_EXPORT(Count) { host_plugin::RunExport(reply, WriteCount); }
HOST_PLUGIN_EXPORT(Version) {
  host_plugin::RunExport(reply, WriteText,
                         "9.9 - Call dll function \x1b[1;36mHelp\x1b[0m for info.");
}
// Calls itself through its reply, for ever if the host let it.
HOST_PLUGIN_EXPORT(Loop) {
  host_plugin::RunExport(reply, WriteText, "/calldll {ReplyProbe} {Loop}");
}
HOST_PLUGIN_EXPORT(Fan) { host_plugin::RunExport(reply, WriteFan, args); }

// Breaks the contract on purpose: fills the whole buffer and leaves no NUL.
HOST_PLUGIN_EXPORT(Unterminated) { std::memset(reply, 'x', host_abi::kReplyCapacity); }
