// Whether the plug-ins' one fast path, written with SSE2, is built. It is
// wherever the compiler targets SSE2: every x86-64 build, and 32-bit builds
// with SSE2 on, as the Windows DLLs are (SSE2 is what 32-bit Windows code
// assumes; Windows 8 and later require it). GCC and Clang say so with
// __SSE2__, MSVC with _M_X64 or _M_IX86_FP. HOST_PLUGIN_SCALAR_ONLY, set by
// the build (PLUGINS_SSE2=OFF), leaves it out, so that the byte loops that
// stand in for it elsewhere run and are tested on their own.
#ifndef HOST_PLUGIN_VECTOR_UNIT_H_
#define HOST_PLUGIN_VECTOR_UNIT_H_

#if !defined(HOST_PLUGIN_SCALAR_ONLY) &&                              \
    (defined(__SSE2__) || defined(_M_X64) ||                          \
     (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#define HOST_PLUGIN_SSE2 1
#include <emmintrin.h>
#else
#define HOST_PLUGIN_SSE2 0
#endif

#endif  // HOST_PLUGIN_VECTOR_UNIT_H_
