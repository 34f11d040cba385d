# The release's naming, in a cmake -P run of its own: the version a build
# names (a release, a commit handed over, a tree with no git, one that only
# lies inside another work tree, one that differs from its commit), the
# refusal of a release from a tree that differs from its commit, and of a
# zip whose Info texts name no maker. SOURCE is the source tree, WORK a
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

# A commit handed over with ".dirty" is a copy of a tree that differed from it.
expect_version(9.9.1-dev+g0123456789ab.dirty -DVERSION=9.9.1 -DRELEASE=OFF -DCOMMIT=${commit}.dirty
               "-DSOURCE_DIR=${WORK}/no_git")

# A work tree of its own: clean, it names its commit; changed, untracked or
# staged, it says so in its version, and a release of it is refused, naming
# the file.
find_program(GIT git REQUIRED)
set(tree "${WORK}/tree")
file(MAKE_DIRECTORY "${tree}/examples")
file(WRITE "${tree}/examples/a.txt" "a\n")
file(WRITE "${tree}/.gitignore" "/build/\n")
foreach(step IN ITEMS "init -q" "add ." "-c user.name=t -c user.email=t@t commit -q -m t")
  separate_arguments(step)
  execute_process(COMMAND "${GIT}" -C "${tree}" ${step} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "git ${step} failed in ${tree}")
  endif()
endforeach()
execute_process(COMMAND "${GIT}" -C "${tree}" rev-parse HEAD OUTPUT_VARIABLE head
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(SUBSTRING "${head}" 0 12 short)

# expect_release_tree(<what> <refused name or "">): the release check of the
# tree as it stands.
function(expect_release_tree what refused)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DTREE=${tree}"
                          -P "${SOURCE}/cmake/SourceVersion.cmake"
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(refused STREQUAL "" AND NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: the release was refused: ${errors}")
  elseif(NOT refused STREQUAL "" AND (status EQUAL 0 OR NOT errors MATCHES "${refused}"))
    message(FATAL_ERROR "${what}: not refused naming ${refused} (${status}): ${errors}")
  endif()
endfunction()

file(MAKE_DIRECTORY "${tree}/build")
file(WRITE "${tree}/build/ignored.txt" "x")
expect_version(9.9.1-dev+g${short} -DVERSION=9.9.1 -DRELEASE=OFF -DCOMMIT= "-DSOURCE_DIR=${tree}")
expect_release_tree("a clean tree" "")
file(WRITE "${tree}/examples/untracked.txt" "u\n")
expect_version(9.9.1-dev+g${short}.dirty -DVERSION=9.9.1 -DRELEASE=OFF -DCOMMIT=
               "-DSOURCE_DIR=${tree}")
expect_release_tree("an untracked example" "examples/untracked.txt")
file(REMOVE "${tree}/examples/untracked.txt")
file(APPEND "${tree}/examples/a.txt" "changed\n")
expect_version(9.9.1-dev+g${short}.dirty -DVERSION=9.9.1 -DRELEASE=OFF -DCOMMIT=
               "-DSOURCE_DIR=${tree}")
expect_release_tree("a changed file" "examples/a.txt")
execute_process(COMMAND "${GIT}" -C "${tree}" add examples/a.txt)
expect_release_tree("a staged change" "examples/a.txt")
execute_process(COMMAND "${GIT}" -C "${tree}" reset -q --hard)
expect_release_tree("the tree reset" "")
file(REMOVE_RECURSE "${tree}/.git")
expect_release_tree("a copy without git, told no commit" "PLUGINS_SOURCE_COMMIT")

# The maker: every placeholder, an empty setting and a .invalid address are
# refused for any zip, naming the settings; a release also refuses the
# README's examples, blank texts and the domains reserved for examples, in
# any case. A test build keeps its fixtures; real values pass.
set(real_maker -DBREVOID_AUTHOR=Ann -DBREVOID_CONTACT=ann@ann.name -DTUNOK_AUTHOR=Ann
         -DTUNOK_CONTACT=ann@ann.name)
set(placeholders "-DBREVOID_AUTHOR=The Brevoid developers" -DBREVOID_CONTACT=brevoid@plugins.invalid
                 "-DTUNOK_AUTHOR=The Tunok developers" -DTUNOK_CONTACT=tunok@plugins.invalid)
# Each case: whether a release, whether a test build, takes it; the settings
# after the real maker.
set(cases
    "refused|refused|placeholders"
    "refused|refused|BREVOID_CONTACT="
    "refused|refused|TUNOK_CONTACT=x@y.invalid"
    "refused|refused|TUNOK_CONTACT=x@y.INVALID"
    "refused|taken|BREVOID_AUTHOR= "
    "refused|taken|BREVOID_AUTHOR=<your name>"
    "refused|taken|TUNOK_CONTACT=<your address>"
    "refused|taken|BREVOID_AUTHOR=Your Name"
    "refused|taken|BREVOID_CONTACT=you@example.org"
    "refused|taken|BREVOID_CONTACT=release-check@example.org"
    "refused|taken|TUNOK_CONTACT=Ann <ann@mail.EXAMPLE.COM>"
    "refused|taken|TUNOK_CONTACT=ann@example.net"
    "refused|taken|TUNOK_CONTACT=ann@host.test"
    "refused|taken|TUNOK_CONTACT=ann@host.Example"
    "taken|taken|TUNOK_CONTACT=ann@example.organic.name"
    "taken|taken|real")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(POP_FRONT case release_takes test_takes setting)
  if(setting STREQUAL "placeholders")
    set(settings ${placeholders})
  else()
    set(settings ${real_maker})
    if(NOT setting STREQUAL "real")
      list(APPEND settings "-D${setting}")
    endif()
  endif()
  foreach(build IN ITEMS release test)
    set(release ON)
    set(takes "${release_takes}")
    if(build STREQUAL "test")
      set(release OFF)
      set(takes "${test_takes}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" ${settings} -DRELEASE=${release}
                            -P "${SOURCE}/cmake/ReleaseMaker.cmake"
                    RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(takes STREQUAL "taken" AND NOT status EQUAL 0)
      message(FATAL_ERROR "${setting}: refused for a ${build} build: ${errors}")
    elseif(takes STREQUAL "refused" AND (status EQUAL 0 OR NOT errors MATCHES "the release names no maker"))
      message(FATAL_ERROR "${setting}: not refused for a ${build} build (${status}): ${errors}")
    endif()
  endforeach()
endforeach()
