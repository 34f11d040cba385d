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
# is what the longest of those texts holds besides them; when that and the
# settings' host-safe lengths would not fit the host's reply, configuring
# stops with the settings' names and the bytes over. The header also defines
# <TARGET>_FIXED_BYTES and <TARGET>_HOST_SAFE_BYTES (the settings' host-safe
# lengths added up), the figures the check used, for the code to hold itself
# to them.
function(info_settings_header target header)
  cmake_parse_arguments(PARSE_ARGV 2 INFO "" "FIXED_BYTES" "SETTINGS")
  set(host_safe_bytes 0)
  foreach(setting IN LISTS INFO_SETTINGS)
    host_safe_length(length "${${setting}}")
    math(EXPR host_safe_bytes "${host_safe_bytes} + ${length}")
  endforeach()
  math(EXPR over "${INFO_FIXED_BYTES} + ${host_safe_bytes} - (${HOST_REPLY_CAPACITY} - 1)")
  if(over GREATER 0)
    list(JOIN INFO_SETTINGS " and " names)
    set(bytes "bytes")
    if(over EQUAL 1)
      set(bytes "byte")
    endif()
    message(FATAL_ERROR "${names} are ${over} ${bytes} over: with them the plug-in's Info text "
                        "would not fit the host's reply of ${HOST_REPLY_CAPACITY} bytes "
                        "(HOST_REPLY_CAPACITY)")
  endif()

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
  string(APPEND body "#define ${prefix}_HOST_SAFE_BYTES ${host_safe_bytes}\n")
  string(APPEND body "\n#endif  // ${guard}\n")

  # Written only when it changed, so that configuring again rebuilds nothing.
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
  file(WRITE "${dir}/${header}.new" "${body}")
  file(COPY_FILE "${dir}/${header}.new" "${dir}/${header}" ONLY_IF_DIFFERENT)
  file(REMOVE "${dir}/${header}.new")
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE "${dir}")
endfunction()

# host_safe_length(<out> <text>): the length of the host-safe form of <text>
# (host_plugin/host_safe.h): a backslash more for each of { } ; @ \ and for a
# '/' after the leading white space; CR and LF become spaces, one byte each.
function(host_safe_length out text)
  string(LENGTH "${text}" length)
  string(REGEX REPLACE "[^{};@\\\\]" "" escaped "${text}")
  string(LENGTH "${escaped}" escapes)
  string(ASCII 11 vertical_tab)
  string(ASCII 12 form_feed)
  if(text MATCHES "^[ \t\n\r${vertical_tab}${form_feed}]*/")
    math(EXPR escapes "${escapes} + 1")
  endif()
  math(EXPR length "${length} + ${escapes}")
  set(${out} ${length} PARENT_SCOPE)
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
