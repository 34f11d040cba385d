# Every .cpp file under tests/ is a source of some target of the suite, in
# this build or in another: a test file that no target names would otherwise
# be left out without a word, and the tests would still pass.
#
# add_test_program(<name> [ONLY_IF <condition>...] SOURCES <source>...)
#   An executable of the suite. With ONLY_IF it is made only in a build where
#   <condition> holds, as if() reads it (`WIN32`, `NOT CMAKE_CROSSCOMPILING`);
#   in any other build its sources count as another build's.
#
# test_sources_of_other_builds(<source>...)
#   Sources of targets that only other builds make.
#
# check_every_test_source_built(<directory>...)
#   Fails the configure step, naming the files, when a .cpp file under the
#   current source folder is no source of a target in the given folders
#   (alternatives of a generator expression included), nor of a program
#   that another build makes. The search for files is made again at every
#   build, so a file added later stops the build that follows.
include_guard(GLOBAL)

set_property(GLOBAL PROPERTY TEST_SOURCES_OF_OTHER_BUILDS "")

function(add_test_program name)
  cmake_parse_arguments(PROGRAM "" "" "ONLY_IF;SOURCES" ${ARGN})
  if(PROGRAM_ONLY_IF)
    if(NOT (${PROGRAM_ONLY_IF}))
      # A file inside a generator expression counts whichever way it goes.
      string(REGEX MATCHALL "[^;:<>,$]+\\.cpp" files "${PROGRAM_SOURCES}")
      foreach(source IN LISTS files)
        get_filename_component(source "${source}" ABSOLUTE)
        set_property(GLOBAL APPEND PROPERTY TEST_SOURCES_OF_OTHER_BUILDS "${source}")
      endforeach()
      return()
    endif()
  endif()
  add_executable(${name} ${PROGRAM_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  project_warnings(${name})
endfunction()

function(test_sources_of_other_builds)
  foreach(source IN LISTS ARGN)
    get_filename_component(source "${source}" ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY TEST_SOURCES_OF_OTHER_BUILDS "${source}")
  endforeach()
endfunction()

function(check_every_test_source_built)
  file(GLOB_RECURSE left_out CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  get_property(built GLOBAL PROPERTY TEST_SOURCES_OF_OTHER_BUILDS)
  foreach(directory IN LISTS ARGN)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(sources ${target} SOURCES)
      get_target_property(target_directory ${target} SOURCE_DIR)
      # A file inside a generator expression counts whichever way it goes.
      string(REGEX MATCHALL "[^;:<>,$]+\\.cpp" files "${sources}")
      foreach(file IN LISTS files)
        get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${target_directory}")
        list(APPEND built "${file}")
      endforeach()
    endforeach()
  endforeach()
  if(built)
    list(REMOVE_ITEM left_out ${built})
  endif()
  if(left_out)
    file(RELATIVE_PATH base "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    set(names "")
    foreach(file IN LISTS left_out)
      file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}" "${file}")
      string(APPEND names "\n  ${name}")
    endforeach()
    message(FATAL_ERROR "no target of the test suite builds these files:${names}\n"
                        "Add each to a test program in ${base}/CMakeLists.txt.")
  endif()
endfunction()
