// The C boundary between the host and a plug-in: what both sides of a call
// share, and nothing of either side's own code. The plug-ins' export layer
// (host_plugin/plugin_export.h) and plugin-host (host_sim/) both stand on
// it; it includes only standard headers.
//
// 1. Every export is `extern "C"`, caller-cleans (cdecl on 32-bit Windows),
//    takes `(char* args, char* reply)` and returns nothing: ExportFunction.
// 2. `args` is never null: it is the argument operand exactly as the player
//    typed it, NUL-terminated, trailing spaces kept; an absent operand is "".
//    CallbackAddress is the one exception: its first parameter is the host's
//    callback address, kept and never read.
// 3. `reply` is never null and holds "" when the call begins. It has room for
//    kReplyCapacity bytes, the terminating NUL included. The plug-in never
//    writes past that capacity and always leaves the reply NUL-terminated.
// 4. A reply that would be longer than the capacity is cut in the way its
//    export documents; it is never written past the end.
// 5. A call returns nothing and throws nothing; a call whose storage cannot
//    be had changes nothing in the plug-in's state and leaves the reply the
//    empty text the host handed over.
// 6. No export writes to stdout or stderr.
// 7. After the call the host runs the text left in `reply` as a command
//    line, as if typed; an untouched reply runs nothing.
#ifndef HOST_ABI_PLUGIN_ABI_H_
#define HOST_ABI_PLUGIN_ABI_H_

#include <cstddef>

#ifndef HOST_REPLY_CAPACITY
#error "HOST_REPLY_CAPACITY must be defined by the build"
#endif

#if defined(_WIN32)
#define HOST_PLUGIN_CALL __cdecl
// The .def file makes the export table; dllexport tells the compiler too, so
// that optimisation across the module's files at link time keeps each export
// whole, as the host calls it.
#define HOST_PLUGIN_VISIBLE __declspec(dllexport)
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

namespace host_abi {

// An export as the host calls it (rule 1).
using ExportFunction = void HOST_PLUGIN_CALL(char* args, char* reply);

// Bytes of the host's reply buffer, the terminating NUL included (rule 3):
// HOST_REPLY_CAPACITY of the build.
inline constexpr std::size_t kReplyCapacity = HOST_REPLY_CAPACITY;
static_assert(kReplyCapacity >= 2048, "the fixed replies need at least 2048 bytes");

}  // namespace host_abi

#endif  // HOST_ABI_PLUGIN_ABI_H_
