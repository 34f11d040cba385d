# Cross build for 32-bit Windows with MinGW-w64 (i686): the plug-in DLLs,
# plugin-host.exe and the test programs, run under Wine. Use through the
# `win32` preset or -DCMAKE_TOOLCHAIN_FILE=.
#
# Debian installs one compiler per thread model; this is the posix one,
# whose std::mutex and std::thread GoogleTest needs, with no fallback to
# whichever the unsuffixed names point at. The plug-ins link none of its
# thread library: their code holds no thread-local data and needs no locks
# (cmake/HostPlugin.cmake), and a test reads each DLL's linker map to hold
# them to it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(MINGW_PREFIX i686-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${MINGW_PREFIX}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${MINGW_PREFIX}-g++-posix REQUIRED)
set(CMAKE_RC_COMPILER ${MINGW_PREFIX}-windres)


set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything links the GCC runtime statically (libgcc, libstdc++ and, where
# a program uses it, winpthread), so a DLL or program needs no MinGW DLL
# beside it and imports only system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(WINE_PROGRAM NAMES wine wine-stable)
if(WINE_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${WINE_PROGRAM}")
endif()
