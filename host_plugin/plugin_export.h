// The plug-ins' side of the call's contract (host_abi/plugin_abi.h, whose
// numbered rules every export keeps): how an export hands its inputs to its
// core and the reply's writer.
//
// Every write to the reply goes through ReplyWriter, which never writes past
// the capacity and always leaves the reply NUL-terminated. The plug-ins'
// code is built without exceptions and RTTI, holds no thread-local data and
// needs no thread-safe statics, so a plug-in carries no C++ runtime state to
// tear down at unload.
//
// Every export is one call of RunExport, which hands the export's core its
// inputs, and the reply's ReplyWriter to a core that writes a reply, and
// turns what the core returns into the C shape.
#ifndef HOST_PLUGIN_PLUGIN_EXPORT_H_
#define HOST_PLUGIN_PLUGIN_EXPORT_H_

#include <string_view>
#include <type_traits>
#include <utility>

#include "host_abi/plugin_abi.h"
#include "host_plugin/call_outcome.h"
#include "host_plugin/reply_writer.h"
#include "host_plugin/text_engine.h"

namespace host_plugin {

// The args operand as the host hands it, NUL-terminated, for a core that
// takes it as a text. Its length is found by the text engine's own loop
// (TextLength), since on Windows a call of the C library for each short
// text costs more than its bytes (under Wine the library is Wine's own).
class ArgsText {
 public:
  explicit ArgsText(char* text) : text_(text) {}
  operator std::string_view() const { return std::string_view(text_, TextLength(text_)); }

 private:
  char* text_;
};

// An export's input as its core takes it: `args` (a char*) as an ArgsText,
// anything else as it is.
template <typename Input>
decltype(auto) ExportInput(Input&& input) {
  if constexpr (std::is_same_v<std::decay_t<Input>, char*>) {
    return ArgsText(input);
  } else {
    return std::forward<Input>(input);
  }
}

template <typename Input>
using CoreInput = decltype(ExportInput(std::declval<Input>()));

// Runs one export's core on `inputs`, each as ExportInput hands it over. A
// core that writes the reply takes the ReplyWriter of `reply` after its
// inputs; one that never does takes its inputs alone and leaves `reply` as
// the host handed it. A core returns nothing or a CallOutcome; one that
// returns kNoStorage has written nothing (every writing core finds its
// storage before its first byte), so the reply is the empty text the host
// handed over.
template <typename Core, typename... Inputs>
void RunExport(char* reply, Core&& core, Inputs&&... inputs) noexcept {
  constexpr bool kWritesReply = std::is_invocable_v<Core, CoreInput<Inputs>..., ReplyWriter&>;
  static_assert(kWritesReply || std::is_invocable_v<Core, CoreInput<Inputs>...>,
                "a core takes the export's inputs, and the ReplyWriter after them if it writes");
  if constexpr (kWritesReply) {
    using Result = std::invoke_result_t<Core, CoreInput<Inputs>..., ReplyWriter&>;
    static_assert(std::is_void_v<Result> || std::is_same_v<Result, CallOutcome>,
                  "a core returns a CallOutcome or nothing");
    ReplyWriter writer(reply);
    static_cast<void>(
        std::forward<Core>(core)(ExportInput(std::forward<Inputs>(inputs))..., writer));
  } else {
    using Result = std::invoke_result_t<Core, CoreInput<Inputs>...>;
    static_assert(std::is_void_v<Result> || std::is_same_v<Result, CallOutcome>,
                  "a core returns a CallOutcome or nothing");
    static_cast<void>(std::forward<Core>(core)(ExportInput(std::forward<Inputs>(inputs))...));
  }
}

}  // namespace host_plugin

#endif  // HOST_PLUGIN_PLUGIN_EXPORT_H_
