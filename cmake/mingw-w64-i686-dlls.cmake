# Cross build of the shipped plug-in DLLs for 32-bit Windows with MinGW-w64
# (i686) and the win32 thread model: its libgcc and libstdc++ call Windows
# directly, with no thread library that keeps a TLS slot per load. The plug-ins
# start no threads and need no std::mutex. The win32 build makes this build
# itself (cmake/HostPlugin.cmake); it is not meant to be configured by hand.
set(MINGW_THREAD_MODEL win32)
include("${CMAKE_CURRENT_LIST_DIR}/MinGwI686Toolchain.cmake")
