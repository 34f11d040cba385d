# Fails unless the dynamic symbol table of MODULE defines exactly the names
# listed under EXPORTS in DEF.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/DefExports.cmake")
execute_process(COMMAND "${NM}" -D --defined-only --format=posix "${MODULE}"
                OUTPUT_VARIABLE nm_output RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${MODULE}")
endif()
string(REPLACE "\n" ";" nm_lines "${nm_output}")
set(exported "")
foreach(line IN LISTS nm_lines)
  if(line MATCHES "^([^ ]+) [A-Za-z] ")
    list(APPEND exported "${CMAKE_MATCH_1}")
  endif()
endforeach()

def_exports_mismatch(mismatch "${DEF}" "${exported}")
if(mismatch)
  message(FATAL_ERROR "${MODULE}:\n  ${mismatch}")
endif()
message(STATUS "${MODULE} exports exactly the ${DEF} names")
