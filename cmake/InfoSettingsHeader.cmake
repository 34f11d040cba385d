# info_settings_header(<target> <header path> FIXED_BYTES <n> SETTINGS <VARIABLE>...)
#
# Writes a header that defines a macro named after each CMake VARIABLE as a C
# string literal of its value, byte for byte as typed, and makes <target>, an
# INTERFACE library, put the header on the include path. Variables are passed
# by name so that a value holding ";" is not split into a list. A header, not
# compile definitions, so that any text (quotes, backslashes, ";" or "#")
# survives the build tools' quoting; nothing in a value is read as CMake
# syntax ("@NAME@", "${NAME}").
#
# The settings go into the plug-in's fixed texts in host-safe form. FIXED_BYTES
# is what the longest of those texts holds besides them, which the header
# defines as <TARGET>_FIXED_BYTES: the plug-in's code checks at compile time,
# by its own count of the host-safe form, that the text fits the host's
# reply (the plug-in's info_settings_fit.cpp).
function(info_settings_header target header)
  cmake_parse_arguments(PARSE_ARGV 2 INFO "" "FIXED_BYTES" "SETTINGS")

  string(MAKE_C_IDENTIFIER "${header}_" guard)
  string(TOUPPER "${guard}" guard)
  string(TOUPPER "${target}" prefix)
  set(body "// Build settings as C string literals, written by the build.\n")
  string(APPEND body "#ifndef ${guard}\n#define ${guard}\n\n")
  foreach(setting IN LISTS INFO_SETTINGS)
    c_string_literal(literal "${${setting}}")
    string(APPEND body "#define ${setting} ${literal}\n")
  endforeach()
  string(APPEND body "\n#define ${prefix}_FIXED_BYTES ${INFO_FIXED_BYTES}\n")
  string(APPEND body "\n#endif  // ${guard}\n")

  # Written only when it changed, so that configuring again rebuilds nothing.
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
  file(WRITE "${dir}/${header}.new" "${body}")
  file(COPY_FILE "${dir}/${header}.new" "${dir}/${header}" ONLY_IF_DIFFERENT)
  file(REMOVE "${dir}/${header}.new")
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE "${dir}")
endfunction()

# c_string_literal(<out> <text>): <text> as a C string literal of the same
# bytes. Printable ASCII stays readable; every other byte, the quote, the
# backslash and "?" (so no trigraph can form) are written as hex escapes,
# each ending the literal so that no following digit joins the escape
# ("\x0a""b").
function(c_string_literal out text)
  if(text MATCHES "^[ -~]*$" AND NOT text MATCHES "[\"\\\\?]")
    set(${out} "\"${text}\"" PARENT_SCOPE)
    return()
  endif()
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" hex_length)
  set(literal "\"")
  set(pos 0)
  while(pos LESS hex_length)
    string(SUBSTRING "${hex}" ${pos} 2 byte)
    math(EXPR code "0x${byte}")
    if(code GREATER_EQUAL 32 AND code LESS 127 AND NOT code EQUAL 34 AND NOT code EQUAL 63
       AND NOT code EQUAL 92)
      string(ASCII ${code} char)
      string(APPEND literal "${char}")
    else()
      string(APPEND literal "\\x${byte}\"\"")
    endif()
    math(EXPR pos "${pos} + 2")
  endwhile()
  set(${out} "${literal}\"" PARENT_SCOPE)
endfunction()
