// The text engine: the operations that the plug-ins make on texts (the
// host-safe form written and measured, trailing white space, a byte found
// forwards and backwards, the length of the host's args, words split at a
// separator), behind one seam:
//
// - the reference, text_engine_reference.h: a plain loop over the bytes for
//   each, which reads as the rule (host_text_rule.h) does;
// - its SSE2 variant, text_engine_sse2.h: the same operations with the same
//   signatures and results, 16 bytes at a time;
// - this file, the one place that chooses which the plug-ins use: SSE2
//   wherever the compiler targets it (every x86-64 build, and the 32-bit
//   Windows DLLs, which are built for it: SSE2 is what 32-bit Windows code
//   assumes today, and Windows 8 and later require it), the reference
//   where it does not or where the build leaves it out (PLUGINS_SSE2=OFF,
//   which defines HOST_PLUGIN_SCALAR_ONLY: the scalar stage, which runs
//   every test on the reference). The SSE2 variant is written in GCC's and
//   Clang's syntax (their attributes and inline asm), which say that they
//   target SSE2 with __SSE2__; any other compiler takes the reference.
//
// The plug-ins call host_plugin::WriteHostSafe and the others, which are the
// chosen variant's; the tests call each variant by name, host_plugin::
// reference:: and host_plugin::sse2::.
#ifndef HOST_PLUGIN_TEXT_ENGINE_H_
#define HOST_PLUGIN_TEXT_ENGINE_H_

#include "host_plugin/text_engine_reference.h"

#if !defined(HOST_PLUGIN_SCALAR_ONLY) && defined(__SSE2__) && \
    (defined(__GNUC__) || defined(__clang__))
#define HOST_PLUGIN_SSE2 1
#include "host_plugin/text_engine_sse2.h"
#else
#define HOST_PLUGIN_SSE2 0
#endif

namespace host_plugin {

#if HOST_PLUGIN_SSE2
namespace chosen_text_engine = sse2;
#else
namespace chosen_text_engine = reference;
#endif

using chosen_text_engine::FindByte;
using chosen_text_engine::FindLastByte;
using chosen_text_engine::FindLastOtherByte;
using chosen_text_engine::ForEachWord;
using chosen_text_engine::LengthWithoutTrailingWhiteSpace;
using chosen_text_engine::MeasureHostSafe;
using chosen_text_engine::TextLength;
using chosen_text_engine::WriteHostSafe;

}  // namespace host_plugin

#endif  // HOST_PLUGIN_TEXT_ENGINE_H_
