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
#   BREVOID_AUTHOR, BREVOID_CONTACT, TUNOK_AUTHOR, TUNOK_CONTACT
#             this build's Info settings, for the transcript's @NAME@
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
# The transcripts write the Info texts' settings as @BREVOID_AUTHOR@ and
# the like, which stand for this build's values.
file(READ "${EXPECTED}" expected)
foreach(setting IN ITEMS BREVOID_AUTHOR BREVOID_CONTACT TUNOK_AUTHOR TUNOK_CONTACT)
  string(REPLACE "@${setting}@" "${${setting}}" expected "${expected}")
endforeach()
set(EXPECTED "${ACTUAL}.expected")
file(WRITE "${EXPECTED}" "${expected}")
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
