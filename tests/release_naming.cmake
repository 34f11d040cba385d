# The release's naming, in a cmake -P run of its own: the version a build
# names (a release, a commit handed over, a tree with no git and one that
# only lies inside another work tree), and the refusal of a zip whose Info
# texts still carry the placeholders. SOURCE is the source tree, WORK a
# folder of this test's own.
cmake_minimum_required(VERSION 3.25)

function(expect_version expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" ${ARGN} "-DOUTPUT_HEADER=${WORK}/v.h"
                          "-DOUTPUT_TEXT=${WORK}/v.txt"
                          -P "${SOURCE}/cmake/WriteSourceVersion.cmake"
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  file(READ "${WORK}/v.txt" version)
  file(READ "${WORK}/v.h" header)
  string(FIND "${header}" "#define PLUGINS_BUILD_VERSION \"${expected}\"\n" defined)
  if(NOT status EQUAL 0 OR NOT version STREQUAL expected OR defined EQUAL -1)
    message(FATAL_ERROR "with ${ARGN}: \"${version}\" (${status} ${errors}), not \"${expected}\"")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/no_git")
set(commit 0123456789abcdef0123456789abcdef01234567)
expect_version(9.9.1 -DVERSION=9.9.1 -DRELEASE=ON -DCOMMIT=${commit} "-DSOURCE_DIR=${WORK}/no_git")
expect_version(9.9.1-dev+g0123456789ab -DVERSION=9.9.1 -DRELEASE=OFF -DCOMMIT=${commit}
               "-DSOURCE_DIR=${WORK}/no_git")
expect_version(9.9.1-dev+unknown -DVERSION=9.9.1 -DRELEASE=OFF -DCOMMIT=
               "-DSOURCE_DIR=${WORK}/no_git")
# A folder inside this work tree is not its top: it names no commit.
expect_version(9.9.1-dev+unknown -DVERSION=9.9.1 -DRELEASE=OFF -DCOMMIT=
               "-DSOURCE_DIR=${SOURCE}/cmake")
execute_process(COMMAND "${CMAKE_COMMAND}" -DVERSION=1 -DRELEASE=OFF -DCOMMIT=abc
                        "-DSOURCE_DIR=${WORK}" "-DOUTPUT_HEADER=${WORK}/v.h"
                        "-DOUTPUT_TEXT=${WORK}/v.txt" -P "${SOURCE}/cmake/WriteSourceVersion.cmake"
                RESULT_VARIABLE status ERROR_QUIET)
if(status EQUAL 0)
  message(FATAL_ERROR "a commit of 3 digits was taken")
endif()

# The maker: every placeholder, an empty setting and a .invalid address are
# refused, naming the settings; real values pass.
set(real_maker -DBREVOID_AUTHOR=Ann -DBREVOID_CONTACT=ann@example.org -DTUNOK_AUTHOR=Ann
         -DTUNOK_CONTACT=ann@example.org)
foreach(case IN ITEMS "placeholders" "BREVOID_CONTACT=" "TUNOK_CONTACT=x@y.invalid" "real")
  if(case STREQUAL "placeholders")
    set(settings "-DBREVOID_AUTHOR=The Brevoid developers" -DBREVOID_CONTACT=brevoid@plugins.invalid
                 "-DTUNOK_AUTHOR=The Tunok developers" -DTUNOK_CONTACT=tunok@plugins.invalid)
  else()
    set(settings ${real_maker})
    if(NOT case STREQUAL "real")
      list(APPEND settings "-D${case}")
    endif()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" ${settings} -P "${SOURCE}/cmake/ReleaseMaker.cmake"
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(case STREQUAL "real")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "a real maker was refused: ${errors}")
    endif()
  elseif(status EQUAL 0 OR NOT errors MATCHES "the release names no maker")
    message(FATAL_ERROR "${case}: not refused (${status}): ${errors}")
  endif()
endforeach()
