# cmake -DMAP=<x.map> -DMODULE=<x.dll> -P check_linked_objects.cmake
#
# Reads the linker map of a MinGW plug-in DLL and fails, naming each object,
# when the link took any part of the compiler runtime's exception,
# thread-local or thread support: a libsupc++ or libstdc++ eh_* object, the
# libgcc unwinder (unwind-dw2*), its emulated TLS (emutls*), or anything of
# winpthread. Each of these keeps state (a TLS slot, a semaphore, a pool)
# that the DLL's unload does not give back.
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${MAP}")
  message(FATAL_ERROR "no linker map ${MAP} for ${MODULE}")
endif()
file(STRINGS "${MAP}" lines REGEX "^[^ ]+\\.a\\([^)]+\\)")
set(found "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([^ ]+)\\.a\\(([^)]+)\\)")
    continue()
  endif()
  get_filename_component(archive "${CMAKE_MATCH_1}" NAME)
  set(member "${CMAKE_MATCH_2}")
  if((archive MATCHES "^lib(supc|stdc)\\+\\+$" AND member MATCHES "^eh_") OR
     (archive MATCHES "^libgcc" AND member MATCHES "^(unwind-dw2|emutls)") OR
     archive MATCHES "pthread")
    list(APPEND found "${archive}.a(${member})")
  endif()
endforeach()
list(REMOVE_DUPLICATES found)
if(found)
  list(JOIN found "\n  " found)
  message(FATAL_ERROR "${MODULE} links the C++ runtime's exception, TLS or thread parts:\n  ${found}")
endif()
message(STATUS "${MODULE} links none of the C++ runtime's exception, TLS or thread parts")
