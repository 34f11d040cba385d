# Runs plugin-host on example scripts, in one session and without colour, and
# compares what it prints with the expected transcript, byte for byte. plugin-host writes
# its output in binary mode, so no platform adds CR LF line ends.
#
#   HOST      plugin-host
#   EMULATOR  the cross build's runner and its options, joined by "|" (may be empty)
#   PLUGINS   the folder of the plug-in modules
#   SCRIPTS   the scripts to run, in order, joined by "|"
#   EXPECTED  the checked-in transcript
#   ACTUAL    where this run's transcript is written
#   MAKER     the Info texts' author and contact settings of this build, as
#             -D options of the same names (BREVOID_AUTHOR ...); the
#             transcripts hold the placeholders of a test build, so a build
#             with a real maker has its values put back to those first
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" scripts "${SCRIPTS}")
if(emulator)
  set(ENV{WINEDEBUG} "-all")  # keeps Wine's own notes off stderr
endif()
get_filename_component(actual_dir "${ACTUAL}" DIRECTORY)
file(MAKE_DIRECTORY "${actual_dir}")
execute_process(
  COMMAND ${emulator} "${HOST}" --no-color --plugins "${PLUGINS}" ${scripts}
  OUTPUT_FILE "${ACTUAL}"
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "plugin-host exited with ${status}:\n${errors}")
endif()
if(emulator)
  # Wine notes its own set-up (a fresh prefix) on stderr; plugin-host's own
  # lines always begin with the script's name.
  string(REGEX REPLACE "(^|\n)wine: [^\n]*" "" errors "${errors}")
  string(STRIP "${errors}" errors)
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "plugin-host reported errors:\n${errors}")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/ReleaseMaker.cmake")
set(pairs ${RELEASE_MAKER_PLACEHOLDERS})
file(READ "${ACTUAL}" transcript)
set(original "${transcript}")
while(pairs)
  list(POP_FRONT pairs setting placeholder)
  if(NOT "${${setting}}" STREQUAL "" AND NOT "${${setting}}" STREQUAL "${placeholder}")
    string(REPLACE "${${setting}}" "${placeholder}" transcript "${transcript}")
  endif()
endwhile()
if(NOT transcript STREQUAL original)
  file(WRITE "${ACTUAL}" "${transcript}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E compare_files "${ACTUAL}" "${EXPECTED}"
  RESULT_VARIABLE differs)
if(differs)
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND "${DIFF}" -u "${EXPECTED}" "${ACTUAL}" OUTPUT_VARIABLE difference)
  endif()
  message(FATAL_ERROR "${ACTUAL} differs from ${EXPECTED}\n${difference}")
endif()
