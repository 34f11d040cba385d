# Configures the project on its own, in WORK, with Info settings that hold
# CMake's and C's own syntax and the host's special bytes, builds the two
# plug-ins and plugin-host, and checks that the Info texts show every setting
# exactly as typed (CR and LF as spaces). Then checks the guard: the build
# of settings one byte too long for the reply stops, naming both and the
# reply's capacity, and settings that just fit are built.
#
#   SOURCE    the project's source folder
#   WORK      a scratch folder
#   GENERATOR, CXX, BUILD_TYPE   the generator, C++ compiler and build type
#                                of the build under test
set(hostile_author "/vars Bob @CMAKE_BUILD_TYPE@ \${CMAKE_BUILD_TYPE} \"q\" a\\b;c {x} #1 ??= é")
set(hostile_contact "@alice@social.invalid")
set(hostile_tunok_author "Zoë\r\n/quit \\")
set(hostile_tunok_contact "tunok@\${HOME}.invalid;$<1:x>")

set(common_options
  -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
  -DPLUGINS_BUILD_TESTS=OFF -DPLUGINS_BUILD_BENCHMARKS=OFF)

# configure(<dir> <result var> <output var> [<NAME> <value>]...): configures
# into <dir> with each setting <NAME> set to <value> exactly. The settings go
# through an initial cache script, not -D, so that CMake's list splitting of
# ";" never touches them.
function(configure dir result output)
  set(cache "")
  math(EXPR last "${ARGC} - 1")
  foreach(index RANGE 3 ${last} 2)
    math(EXPR value_index "${index} + 1")
    set(value "${ARGV${value_index}}")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "$" "\\$" value "${value}")
    string(REPLACE "\r" "\\r" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(APPEND cache "set(${ARGV${index}} \"${value}\" CACHE STRING \"\" FORCE)\n")
  endforeach()
  file(WRITE "${dir}-settings.cmake" "${cache}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -C "${dir}-settings.cmake" -S "${SOURCE}" -B "${dir}"
      ${common_options}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  set(${result} ${status} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

# Fails unless `what` occurs `times` times in `text`.
function(expect_times text what times)
  set(found 0)
  string(LENGTH "${what}" length)
  string(FIND "${text}" "${what}" at)
  while(NOT at EQUAL -1)
    math(EXPR found "${found} + 1")
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${text}" ${at} -1 text)
    string(FIND "${text}" "${what}" at)
  endwhile()
  if(NOT found EQUAL times)
    message(FATAL_ERROR "expected [${what}] ${times} times, found it ${found} times in\n[${text}]")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")

# Exactly as typed.
set(built "${WORK}/hostile")
configure("${built}" status output
  BREVOID_AUTHOR "${hostile_author}" BREVOID_CONTACT "${hostile_contact}"
  TUNOK_AUTHOR "${hostile_tunok_author}" TUNOK_CONTACT "${hostile_tunok_contact}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring with hostile settings failed:\n${output}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${built}" --target Brevoid Tunok plugin-host -j 4
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building with hostile settings failed:\n${output}")
endif()
file(WRITE "${WORK}/info.txt"
  "/calldll {Brevoid} {Info}\n/calldll {Brevoid} {Help} {Info}\n/calldll {Tunok} {Info}\n")
execute_process(
  COMMAND "${built}/plugin-host" --no-color --plugins "${built}/plugins" "${WORK}/info.txt"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE shown
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "plugin-host exited with ${status}:\n${errors}")
endif()
# Brevoid's Info and its Info help topic, then Tunok's Info.
expect_times("${shown}" "\n Author: ${hostile_author}.\nPurpose:" 2)
expect_times("${shown}" "\n  Email: ${hostile_contact}\n" 2)
expect_times("${shown}" "\n     Author: Zoë  /quit \\\n    Purpose:" 1)
expect_times("${shown}" "\n      Email: ${hostile_tunok_contact}\n" 1)

# The guard, in the build: the one object that checks the settings is built
# after each configure. An author far too long stops it; the longest that
# fits, worked out from the fixed bytes of the header, is built, and one
# byte longer stops it. Each ";" and the leading "/" take a backslash, so
# the count is host-safe: "/" and 3000 ";" and n letters are 6002 + n bytes,
# the contact's two at signs make it 23.
function(check_fit dir target expect_fit what)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${dir}" --target ${target}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expect_fit AND NOT status EQUAL 0)
    message(FATAL_ERROR "${what} was refused:\n${output}")
  elseif(NOT expect_fit AND (status EQUAL 0 OR NOT output MATCHES "${ARGN}"))
    message(FATAL_ERROR "${what} was not refused as expected:\n${output}")
  endif()
endfunction()

set(guarded "${WORK}/guard")
set(refusal "BREVOID_AUTHOR and BREVOID_CONTACT are too long: with them Brevoid's Info text would not fit the host's reply of 8192 bytes")
string(REPEAT ";" 3000 semicolons)
string(REPEAT "a" 3000 letters)
configure("${guarded}" status output BREVOID_AUTHOR "/${semicolons}${letters}"
  BREVOID_CONTACT "${hostile_contact}" HOST_REPLY_CAPACITY 8192)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring with long settings failed:\n${output}")
endif()
check_fit("${guarded}" brevoid_info_settings_fit FALSE "a 9002-byte author" "${refusal}")
file(STRINGS "${guarded}/item_id/generated/item_id/info_settings.h" fixed
     REGEX "BREVOID_INFO_SETTINGS_FIXED_BYTES")
string(REGEX REPLACE ".* ([0-9]+)$" "\\1" fixed "${fixed}")
math(EXPR fitting "8191 - ${fixed} - 6002 - 23")
string(REPEAT "a" ${fitting} letters)
configure("${guarded}" status output BREVOID_AUTHOR "/${semicolons}${letters}")
check_fit("${guarded}" brevoid_info_settings_fit TRUE "an author that just fits")
configure("${guarded}" status output BREVOID_AUTHOR "/${semicolons}${letters}a")
check_fit("${guarded}" brevoid_info_settings_fit FALSE "an author one byte too long" "${refusal}")
configure("${guarded}" status output BREVOID_AUTHOR "x" TUNOK_AUTHOR "${semicolons}${semicolons}")
check_fit("${guarded}" tunok_info_settings_fit FALSE "a Tunok author far too long"
          "TUNOK_AUTHOR and TUNOK_CONTACT are too long")
file(REMOVE_RECURSE "${WORK}")
