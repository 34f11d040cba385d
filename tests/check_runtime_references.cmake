# cmake -DREADELF=... -DNM=... -DMODULE=<x.so> [-DSANITIZED=ON] -P check_runtime_references.cmake
#
# Fails, naming each, when MODULE depends on the C++ runtime: when it needs
# a library other than the C library's (the sanitizers' runtimes aside in a
# sanitized build), or a symbol of the C++ runtime (a mangled name such as
# operator new or delete, __cxa_throw and the rest of libsupc++'s, the
# unwinder's). The C library's own __cxa_atexit and __cxa_finalize, which
# run the module's static destructors, are allowed. The plug-ins are built
# without exceptions and allocate only through the C library, and a
# std::string, std::to_string or an unchecked substr that slips in brings
# the runtime back, which the DLLs would then carry in them.
cmake_minimum_required(VERSION 3.25)
set(found "")

execute_process(COMMAND "${READELF}" -dW "${MODULE}"
                OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${MODULE}")
endif()
set(allowed_libraries "^libc\\.so\\.[0-9]+$")
if(SANITIZED)
  string(APPEND allowed_libraries "|^lib(a|ub|l)san\\.so\\.[0-9]+$")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[[^]]+\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" library "${entry}")
  if(NOT library MATCHES "${allowed_libraries}")
    list(APPEND found "the library ${library}")
  endif()
endforeach()

execute_process(COMMAND "${NM}" -D --undefined-only --format=posix "${MODULE}"
                OUTPUT_VARIABLE nm_output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${MODULE}")
endif()
string(REPLACE "\n" ";" nm_lines "${nm_output}")
foreach(line IN LISTS nm_lines)
  if(NOT line MATCHES "^([^ @]+)")
    continue()
  endif()
  set(symbol "${CMAKE_MATCH_1}")
  if(symbol MATCHES "^(_Z|__cxa_|__gxx_|_Unwind_|__dynamic_cast$)" AND
     NOT symbol MATCHES "^__cxa_(atexit|finalize)$")
    list(APPEND found "the symbol ${symbol}")
  endif()
endforeach()

if(found)
  list(JOIN found "\n  " found)
  message(FATAL_ERROR "${MODULE} depends on the C++ runtime:\n  ${found}")
endif()
message(STATUS "${MODULE} needs the C library alone, nothing of the C++ runtime")
