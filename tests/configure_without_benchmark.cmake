# Configures the project on its own, in WORK, as on a machine without Google
# Benchmark: the configure must succeed and say that the benchmarks are
# skipped.
#
#   SOURCE    the project's source folder
#   WORK      a scratch folder
#   GENERATOR, CXX   the generator and C++ compiler of the build under test
file(REMOVE_RECURSE "${WORK}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${WORK}" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CXX}" -DPLUGINS_BUILD_TESTS=OFF
          -DPLUGINS_BUILD_BENCHMARKS=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring without Google Benchmark failed:\n${output}")
endif()
if(NOT output MATCHES "Google Benchmark not found")
  message(FATAL_ERROR "configuring without Google Benchmark said nothing of the benchmarks:\n${output}")
endif()
file(REMOVE_RECURSE "${WORK}")
