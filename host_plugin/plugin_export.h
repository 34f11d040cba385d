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
// 5. The plug-ins' code is built without exceptions and RTTI, holds no
//    thread-local data and needs no thread-safe statics, so a plug-in
//    carries no C++ runtime state to tear down at unload. A call whose
//    storage cannot be had changes nothing in the plug-in's state and leaves
//    the reply the empty text the host handed over (a failure before the
//    first write leaves the buffer untouched).
// 6. No export writes to stdout or stderr.
//
// Every export is one call of RunExport, which hands the export's core its
// inputs, and the reply's ReplyWriter to a core that writes a reply, and
// turns what the core returns into the C shape.
#ifndef HOST_PLUGIN_PLUGIN_EXPORT_H_
#define HOST_PLUGIN_PLUGIN_EXPORT_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "host_plugin/call_outcome.h"
#include "host_plugin/reply_writer.h"
#include "host_plugin/short_texts.h"
#include "host_plugin/vector_unit.h"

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

namespace host_plugin {

using ExportFunction = void HOST_PLUGIN_CALL(char* args, char* reply);

// Marks the one function that reads past an object's bounds, where the
// read cannot fault (TextLength): the sanitizers leave its loads alone.
#if defined(__clang__) || defined(__GNUC__)
#define HOST_PLUGIN_READS_WHOLE_WORDS __attribute__((no_sanitize("address", "hwaddress")))
#else
#define HOST_PLUGIN_READS_WHOLE_WORDS
#endif

// The length of the NUL-terminated `text`, as the C library's strlen finds
// it: the text is read in the aligned chunks that hold it, 32 bytes on the
// vector path, else four, up to the one that holds its NUL. An aligned
// chunk never crosses a page, so the bytes of the first chunk before the
// text and of the last chunk after the NUL are read where a read cannot
// fault, and never used: those before are masked off, and the lowest zero
// byte left is the NUL. Every build runs it, so the tests, the sanitizers
// and the fuzzers run what ships.
template <ScanPath kPath = kShippedScan>
HOST_PLUGIN_READS_WHOLE_WORDS inline std::size_t TextLength(const char* text) {
  static_assert(std::endian::native == std::endian::little, "the lowest byte comes first");
  const auto at = reinterpret_cast<std::uintptr_t>(text);
#if HOST_PLUGIN_SSE2
  if constexpr (kPath == ScanPath::kVector) {
    // Aligned loads in this function's own code (__m128i may alias any
    // type), which the sanitizers leave alone: two chunks of an aligned
    // block of 32 a step, with one bit per byte that is zero.
    const auto* block_at = reinterpret_cast<const __m128i*>(at & ~std::uintptr_t{31});
    const __m128i zero = _mm_setzero_si128();
    std::uint32_t zeros = ~std::uint32_t{0} << (at & 31);
    for (;; block_at += 2) {
      zeros &= static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block_at[0], zero))) |
               static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block_at[1], zero)))
                   << 16;
      if (zeros != 0) break;
      zeros = ~std::uint32_t{0};
    }
    return static_cast<std::size_t>(reinterpret_cast<const char*>(block_at) +
                                    std::countr_zero(zeros) - text);
  }
#endif
  // Plain loads in this function's own code, which the sanitizers leave
  // alone, not a memcpy that their runtime would check.
#if defined(__GNUC__)
  using Word [[gnu::may_alias]] = std::uint32_t;
#else
  using Word = std::uint32_t;
#endif
  const char* word_at = reinterpret_cast<const char*>(at & ~std::uintptr_t{3});
  // The bytes of the first word that come before the text, set to 0xFF; a
  // word holds a zero byte iff the borrow test flags one, whose lowest flag
  // is the first zero.
  static constexpr std::uint32_t kBeforeText[4] = {0, 0xFF, 0xFFFF, 0xFFFFFF};
  std::uint32_t word = *reinterpret_cast<const Word*>(word_at) | kBeforeText[at & 3];
  for (;;) {
    const std::uint32_t zero = (word - 0x01010101u) & ~word & 0x80808080u;
    if (zero != 0) {
      return static_cast<std::size_t>(word_at + std::countr_zero(zero) / 8 - text);
    }
    word_at += 4;
    word = *reinterpret_cast<const Word*>(word_at);
  }
}

// The args operand as the host hands it, NUL-terminated, for a core that
// takes it as a text. Its length is found by the plug-in's own loop, since
// on Windows a call of the C library for each short text costs more than
// its bytes (under Wine the library is Wine's own).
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
