# cmake -DNM=... -DREADELF=... -DMODULE=<x.so> -DDEF=<x.def> "-DOBJECTS=<a.o>|<b.o>..."
#       -P CheckModuleExports.cmake
#
# Run after each native link of a plug-in module, so that the build stops at
# an export list that does not hold, naming each export:
# - an export that the module's code defines (an extern "C" function of
#   default visibility in OBJECTS, the objects it was linked from) but DEF
#   does not name: the version script made from DEF hides it, so nothing
#   else would tell;
# - a name of DEF that the module does not export: no code defines it.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/DefExports.cmake")
read_def_exports("${DEF}" listed)

# Everything else in the objects is of hidden visibility (the project builds
# with -fvisibility=hidden), and the C++ library's own template instances are
# weak, mangled symbols.
string(REPLACE "|" ";" objects "${OBJECTS}")
list(REMOVE_ITEM objects "")
set(defined "")
foreach(object IN LISTS objects)
  execute_process(COMMAND "${READELF}" -sW "${object}"
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${object}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line IN LISTS lines)
    if(line MATCHES " FUNC +(GLOBAL|WEAK) +DEFAULT +[0-9]+ ([^_ ][^ ]*|_[^Z][^ ]*)$")
      list(APPEND defined "${CMAKE_MATCH_2}")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND "${NM}" -D --defined-only --format=posix "${MODULE}"
                OUTPUT_VARIABLE nm_output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${nm_output}")
set(exported "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+) [A-Za-z] ")
    list(APPEND exported "${CMAKE_MATCH_1}")
  endif()
endforeach()

get_filename_component(module_name "${MODULE}" NAME)
get_filename_component(def_name "${DEF}" NAME)
set(problems "")
foreach(name IN LISTS defined)
  if(NOT name IN_LIST listed)
    string(APPEND problems "\n  ${name} is defined as an export, but ${def_name} does not name it")
  endif()
endforeach()
foreach(name IN LISTS listed)
  if(NOT name IN_LIST exported)
    string(APPEND problems "\n  ${def_name} names ${name}, which no code of ${module_name} defines")
  endif()
endforeach()
foreach(name IN LISTS exported)
  if(NOT name IN_LIST listed)
    string(APPEND problems "\n  ${module_name} exports ${name}, which ${def_name} does not name")
  endif()
endforeach()
if(problems)
  file(REMOVE "${MODULE}")
  message(FATAL_ERROR "the exports of ${module_name} are not those of ${DEF}:${problems}")
endif()
