# info_settings_header(<target> <header path> <VARIABLE>...)
#
# Writes a header that defines a macro named after each CMake VARIABLE as a C
# string literal of its value, and makes <target>, an INTERFACE library, put
# the header on the include path. Variables are passed by name so that a
# value holding ";" is not split into a list. A
# header, not compile definitions, so that any text (quotes, backslashes,
# ";" or "#") survives the build tools' quoting.
function(info_settings_header target header)
  set(guard "${header}")
  string(MAKE_C_IDENTIFIER "${guard}_" guard)
  string(TOUPPER "${guard}" guard)
  set(body "// Build settings as C string literals, written by the build.\n")
  string(APPEND body "#ifndef ${guard}\n#define ${guard}\n\n")
  foreach(macro IN LISTS ARGN)
    set(value "${${macro}}")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(APPEND body "#define ${macro} \"${value}\"\n")
  endforeach()
  string(APPEND body "\n#endif  // ${guard}\n")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
  file(CONFIGURE OUTPUT "${dir}/${header}" CONTENT "${body}" @ONLY)
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE "${dir}")
endfunction()
