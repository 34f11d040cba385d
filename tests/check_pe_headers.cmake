# cmake -DOBJDUMP=... -DMODULE=<x.dll> -DDEF=<x.def> [-DMOST_BYTES=<n>] -P check_pe_headers.cmake
#
# Fails unless MODULE, read with the MinGW binutils' objdump, is a PE32 i386
# DLL called like its file whose export table holds exactly the names listed
# under EXPORTS in DEF (plain, undecorated) and that imports from no DLL
# but the system's own: a DLL that needs libstdc++-6.dll, libgcc_s_*.dll or
# libwinpthread-1.dll does not load in a host folder that lacks them. With
# MOST_BYTES, it also fails when the file is larger.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/DefExports.cmake")
cmake_minimum_required(VERSION 3.25)
set(system_dlls kernel32.dll user32.dll msvcrt.dll)

execute_process(COMMAND "${OBJDUMP}" -p "${MODULE}"
                OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${MODULE}")
endif()
set(problems "")

if(NOT dump MATCHES "file format pei-i386")
  string(APPEND problems "\n  not a pei-i386 file")
endif()
if(NOT dump MATCHES "Magic[ \t]+010b[ \t]+\\(PE32\\)")
  string(APPEND problems "\n  optional header is not PE32")
endif()
if(NOT dump MATCHES "Characteristics 0x[0-9a-f]+\n([ \t]+[^\n]+\n)*[ \t]+DLL\n")
  string(APPEND problems "\n  not marked as a DLL")
endif()
get_filename_component(file_name "${MODULE}" NAME)
if(NOT dump MATCHES "\nName[ \t]+[0-9a-f]+ ${file_name}\n")
  string(APPEND problems "\n  export table does not name ${file_name}")
endif()

string(REPLACE "\n" ";" lines "${dump}")
set(exported "")
set(imported "")
set(in_names FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(in_names TRUE)
  elseif(in_names AND line MATCHES "^\t\\[ *[0-9]+\\] (.+)$")
    list(APPEND exported "${CMAKE_MATCH_1}")
  elseif(in_names)
    set(in_names FALSE)
  endif()
  if(line MATCHES "DLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    list(APPEND imported "${dll}")
  endif()
endforeach()

def_exports_mismatch(mismatch "${DEF}" "${exported}")
if(mismatch)
  string(APPEND problems "\n  ${mismatch}")
endif()

if(NOT imported)
  string(APPEND problems "\n  no import table found")
endif()
foreach(dll IN LISTS imported)
  if(NOT dll IN_LIST system_dlls)
    string(APPEND problems "\n  imports ${dll}, which is no system DLL")
  endif()
endforeach()

file(SIZE "${MODULE}" size)
if(DEFINED MOST_BYTES AND size GREATER MOST_BYTES)
  string(APPEND problems "\n  ${size} bytes, more than ${MOST_BYTES}")
endif()

if(problems)
  message(FATAL_ERROR "${MODULE}:${problems}")
endif()
list(LENGTH exported count)
message(STATUS "${MODULE}: PE32 i386 DLL of ${size} bytes, ${count} exports as in ${DEF}, imports ${imported}")
