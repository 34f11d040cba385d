# read_def_exports(<def file> <out var>)
#
# Sets <out var> to the export names listed under EXPORTS in a module
# definition (.def) file, in file order, data exports ("Name DATA") among
# them. Used at configure time and by the test scripts run with `cmake -P`.
function(read_def_exports def_file out_var)
  file(STRINGS "${def_file}" def_lines)
  set(names "")
  foreach(line IN LISTS def_lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)( +DATA)?$" AND NOT line STREQUAL "EXPORTS")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out_var} "${names}" PARENT_SCOPE)
endfunction()

# def_exports_mismatch(<out var> <def file> <exported names>)
#
# Sets <out var> to "" when <exported names> are exactly the names listed
# under EXPORTS in <def file>, in any order; otherwise to a text that lists
# both.
function(def_exports_mismatch out_var def_file exported)
  read_def_exports("${def_file}" expected)
  list(SORT exported)
  list(SORT expected)
  if(exported STREQUAL expected)
    set(${out_var} "" PARENT_SCOPE)
  else()
    set(${out_var} "exports are: ${exported}\n  expected:    ${expected}" PARENT_SCOPE)
  endif()
endfunction()
