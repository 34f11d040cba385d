// The C boundary between the host and a plug-in.
//
// 1. Every export is `extern "C"`, caller-cleans (cdecl on 32-bit Windows),
//    takes `(char* args, char* reply)` and returns nothing.
// 2. `args` is never null: it is the argument operand exactly as the player
//    typed it, NUL-terminated, trailing spaces kept; an absent operand is "".
// 3. `reply` is never null and holds "" when the call begins. It has room for
//    HOST_REPLY_CAPACITY bytes, the terminating NUL included. Every write goes
//    through ReplyWriter, which never writes past that capacity and always
//    leaves the reply NUL-terminated.
// 4. A reply that would be longer than the capacity is cut in the way its
//    export documents; it is never written past the end.
// 5. Nothing is thrown across the boundary: RunExport catches everything and,
//    on failure, leaves `reply` as the host handed it, an empty text.
// 6. No export writes to stdout or stderr.
#ifndef HOST_PLUGIN_PLUGIN_EXPORT_H_
#define HOST_PLUGIN_PLUGIN_EXPORT_H_

#include <cstddef>

#if defined(_WIN32)
#define HOST_PLUGIN_CALL __cdecl
#define HOST_PLUGIN_VISIBLE
#else
#define HOST_PLUGIN_CALL
#define HOST_PLUGIN_VISIBLE __attribute__((visibility("default")))
#endif

// Defines an export. On Windows the plug-in's .def file names it in the
// export table; elsewhere the attribute and the plug-in's version script do.
#define HOST_PLUGIN_EXPORT(name) \
  extern "C" HOST_PLUGIN_VISIBLE void HOST_PLUGIN_CALL name(char* args, char* reply)

#ifndef HOST_REPLY_CAPACITY
#error "HOST_REPLY_CAPACITY must be defined by the build"
#endif

namespace host_plugin {

inline constexpr std::size_t kReplyCapacity = HOST_REPLY_CAPACITY;
static_assert(kReplyCapacity >= 2048, "the fixed replies need at least 2048 bytes");

using ExportFunction = void HOST_PLUGIN_CALL(char* args, char* reply);

// Runs one export's body. Any exception it throws is swallowed here and the
// reply is reset to the empty text, so a half-written reply never runs.
template <typename Body>
void RunExport(char* reply, Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    if (reply != nullptr) reply[0] = '\0';
  }
}

}  // namespace host_plugin

#endif  // HOST_PLUGIN_PLUGIN_EXPORT_H_
