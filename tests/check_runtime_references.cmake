# cmake -DNM=... -DMODULE=<x.so> -P check_runtime_references.cmake
#
# Fails, naming each, when MODULE needs a symbol of the C++ runtime's
# exception machinery: throwing (__cxa_throw, a std::__throw_* helper, a
# throwing operator new) or catching (__cxa_begin_catch). The plug-ins are
# built without exceptions, and a container or an unchecked substr that
# slips in brings these back.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${NM}" -D --undefined-only --format=posix "${MODULE}"
                OUTPUT_VARIABLE nm_output RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${MODULE}")
endif()
string(REPLACE "\n" ";" nm_lines "${nm_output}")
set(found "")
foreach(line IN LISTS nm_lines)
  if(NOT line MATCHES "^([^ @]+)")
    continue()
  endif()
  set(symbol "${CMAKE_MATCH_1}")
  # operator new and new[] (_Znw*, _Zna*) throw unless they take std::nothrow_t.
  if(symbol MATCHES "^(__cxa_throw|__cxa_begin_catch|_ZSt[0-9]+__throw_.*)$" OR
     (symbol MATCHES "^_Zn[wa]" AND NOT symbol MATCHES "nothrow_t"))
    list(APPEND found "${symbol}")
  endif()
endforeach()
if(found)
  list(JOIN found "\n  " found)
  message(FATAL_ERROR "${MODULE} needs the C++ runtime's exceptions:\n  ${found}")
endif()
message(STATUS "${MODULE} needs nothing of the C++ runtime's exceptions")
