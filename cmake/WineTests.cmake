# Runs the tests of a cross build for Windows under Wine, the way projects
# that test Windows code on Linux commonly do:
# - a Wine prefix of the build's own (WINEPREFIX=<build>/wineprefix), made
#   once by the fixture test `wine_prefix` (wineboot --init) before any
#   other test;
# - Wine's crash dialog turned off, so a crashing test fails at once
#   instead of waiting on a window nobody sees;
# - the tests one at a time (they share one wineserver and one display),
#   each with a timeout.
#
# wine_tests_in_directory() gives every test of the current directory
# those properties; call it after the directory's last add_test.
include_guard(GLOBAL)

get_filename_component(wine_dir "${CMAKE_CROSSCOMPILING_EMULATOR}" DIRECTORY)
find_program(WINEBOOT_PROGRAM NAMES wineboot wineboot-stable HINTS "${wine_dir}" REQUIRED)
find_program(WINESERVER_PROGRAM NAMES wineserver wineserver-stable HINTS "${wine_dir}" REQUIRED)

set(WINE_TEST_ENVIRONMENT
    "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix"
    "WINEDEBUG=-all"
    # No Mono or Gecko installer prompts while the prefix is made.
    "WINEDLLOVERRIDES=mscoree,mshtml=")
set(WINE_TEST_TIMEOUT 120 CACHE STRING "Seconds each test may run under Wine")

add_test(NAME wine_prefix
  COMMAND ${CMAKE_COMMAND}
    -DWINEBOOT=${WINEBOOT_PROGRAM}
    -DWINESERVER=${WINESERVER_PROGRAM}
    -DWINE=${CMAKE_CROSSCOMPILING_EMULATOR}
    -P ${CMAKE_CURRENT_LIST_DIR}/WinePrefix.cmake)
add_test(NAME wine_server_stop
  COMMAND ${CMAKE_COMMAND}
    -DWINESERVER=${WINESERVER_PROGRAM}
    -P ${CMAKE_CURRENT_LIST_DIR}/WineServerStop.cmake)
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${WINE_TEST_ENVIRONMENT}"
                     TIMEOUT 300 RUN_SERIAL TRUE)
set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine
                     ENVIRONMENT "${WINE_TEST_ENVIRONMENT}" RUN_SERIAL TRUE)

function(wine_tests_in_directory)
  get_property(tests DIRECTORY PROPERTY TESTS)
  list(REMOVE_ITEM tests wine_prefix wine_server_stop)
  if(tests)
    set_tests_properties(${tests} PROPERTIES
      FIXTURES_REQUIRED wine
      ENVIRONMENT "${WINE_TEST_ENVIRONMENT}"
      RUN_SERIAL TRUE
      TIMEOUT ${WINE_TEST_TIMEOUT})
  endif()
endfunction()
