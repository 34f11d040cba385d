# Cross build for 32-bit Windows with MinGW-w64 (i686): the test programs
# and plugin-host.exe, run under Wine. Use through the `win32` preset or
# -DCMAKE_TOOLCHAIN_FILE=.
#
# The posix thread model has std::mutex and std::thread, which GoogleTest
# needs. A DLL built with it cannot be unloaded clean (the statically linked
# winpthread keeps a TLS slot and handles of every load), so the plug-ins
# that ship are not built here but in a build of their own inside this one,
# with the toolchain named below (see cmake/HostPlugin.cmake).
set(MINGW_THREAD_MODEL posix)
include("${CMAKE_CURRENT_LIST_DIR}/MinGwI686Toolchain.cmake")

set(SHIPPED_PLUGINS_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-i686-dlls.cmake")
