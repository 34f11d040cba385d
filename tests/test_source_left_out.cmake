# Configures a copy of the project in WORK, then adds a test file that no
# test program names and builds: the build's new configure step must stop
# and name the file.
#
#   SOURCE    the project's source folder
#   WORK      a scratch folder
#   GENERATOR, CXX   the generator and C++ compiler of the build under test
file(REMOVE_RECURSE "${WORK}")
file(COPY "${SOURCE}/" DESTINATION "${WORK}/source" PATTERN build EXCLUDE PATTERN .git EXCLUDE)

execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${WORK}/source" -B "${WORK}/build" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CXX}" -DPLUGINS_BUILD_BENCHMARKS=OFF
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the project's copy did not configure:\n${output}")
endif()

set(left_out tests/item_id/left_out_test.cpp)
file(WRITE "${WORK}/source/${left_out}" "#include <gtest/gtest.h>\nTEST(LeftOut, Fails) { FAIL(); }\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} --build "${WORK}/build" --target judge
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "a test file in no target was built past without a word:\n${output}")
endif()
if(NOT output MATCHES "no target of the test suite builds these files:[ \n]*${left_out}[ \n]")
  message(FATAL_ERROR "the configure step did not name the left-out file:\n${output}")
endif()
file(REMOVE_RECURSE "${WORK}")
