// The C boundary between the host and a plug-in.
//
// 1. Every export is `extern "C"`, caller-cleans (cdecl on 32-bit Windows),
//    takes `(char* args, char* reply)` and returns nothing.
// 2. `args` is never null: it is the argument operand exactly as the player
//    typed it, NUL-terminated, trailing spaces kept; an absent operand is "".
//    CallbackAddress is the one exception: its first parameter is the host's
//    callback address, kept and never read.
// 3. `reply` is never null and holds "" when the call begins. It has room for
//    HOST_REPLY_CAPACITY bytes, the terminating NUL included. Every write goes
//    through ReplyWriter, which never writes past that capacity and always
//    leaves the reply NUL-terminated.
// 4. A reply that would be longer than the capacity is cut in the way its
//    export documents; it is never written past the end.
// 5. Nothing is thrown across the boundary: RunExport catches everything. A
//    call that fails leaves the reply the empty text the host handed over
//    (a failure before the first write leaves the buffer untouched).
// 6. No export writes to stdout or stderr.
//
// Every export is one call of RunExport, which hands the export's core its
// inputs and the reply's ReplyWriter.
#ifndef HOST_PLUGIN_PLUGIN_EXPORT_H_
#define HOST_PLUGIN_PLUGIN_EXPORT_H_

#include <utility>

#include "host_plugin/reply_writer.h"

#if defined(_WIN32)
#define HOST_PLUGIN_CALL __cdecl
#define HOST_PLUGIN_VISIBLE
#else
#define HOST_PLUGIN_CALL
#define HOST_PLUGIN_VISIBLE __attribute__((visibility("default")))
#endif

// Defines an export. On Windows the plug-in's .def file names it in the
// export table; elsewhere the attribute and the plug-in's version script do.
// Some exports take no arguments and ignore `args`.
#define HOST_PLUGIN_EXPORT(name)                                                         \
  extern "C" HOST_PLUGIN_VISIBLE void HOST_PLUGIN_CALL name([[maybe_unused]] char* args, \
                                                            char* reply)

namespace host_plugin {

using ExportFunction = void HOST_PLUGIN_CALL(char* args, char* reply);

// Runs one export: calls `core(inputs..., writer)`, with `writer` the
// ReplyWriter of `reply`. Whatever the core throws is swallowed here, and
// what it had written is taken back, so a half-written reply never runs.
template <typename Core, typename... Inputs>
void RunExport(char* reply, Core&& core, Inputs&&... inputs) noexcept {
  ReplyWriter writer(reply);
  try {
    std::forward<Core>(core)(std::forward<Inputs>(inputs)..., writer);
  } catch (...) {
    writer.Clear();
  }
}

}  // namespace host_plugin

#endif  // HOST_PLUGIN_PLUGIN_EXPORT_H_
