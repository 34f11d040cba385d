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

# add_def_export_list(<target> <def file> <header name>)
#
# Makes the INTERFACE library <target>, whose users may include <header
# name>: a file generated from <def file>, made again whenever it changes,
# with one line DEF_EXPORT(<name>) per export in file order. A list in code
# that must name every export (a fuzz driver's calls, a benchmark's linked
# exports) defines DEF_EXPORT and includes it, so the .def file stays the one
# list of exports.
function(add_def_export_list target def_file header)
  get_filename_component(def_file "${def_file}" ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${def_file}")
  read_def_exports("${def_file}" names)
  set(lines "")
  foreach(name IN LISTS names)
    string(APPEND lines "DEF_EXPORT(${name})\n")
  endforeach()
  set(directory "${CMAKE_CURRENT_BINARY_DIR}/export_lists")
  file(CONFIGURE OUTPUT "${directory}/${header}" CONTENT "${lines}")
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE "${directory}")
endfunction()
