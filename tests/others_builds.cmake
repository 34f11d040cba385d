# Builds the two plug-ins as others build them (with one distribution's
# hardening or link flags, or with another compiler and linker) in WORK,
# shows that the build took the flags (a readelf pattern), and runs the
# example sessions through this build's plugin-host with those modules: the
# transcripts must be the default build's, byte for byte.
#
#   SOURCE       the project's source folder
#   WORK         a scratch folder for the build
#   GENERATOR, BUILD_TYPE   those of the build under test
#   CXX          the compiler
#   FLAGS        flags of every compile and link, joined by "|"
#   LINK_FLAGS   flags of every module's link besides, joined by "|"
#   READELF, READELF_OPTIONS, SHOWS   readelf with its options ("|"-joined)
#                must show SHOWS (a regular expression) for Brevoid
#   HOST         this build's plugin-host
#   EXAMPLES, GOLDEN   the example scripts and their transcripts
#   BREVOID_AUTHOR, BREVOID_CONTACT, TUNOK_AUTHOR, TUNOK_CONTACT
#                the Info settings of the build under test
string(REPLACE "|" " " flags "${FLAGS}")
string(REPLACE "|" " " link_flags "${LINK_FLAGS}")
string(REPLACE "|" ";" readelf_options "${READELF_OPTIONS}")
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}-settings.cmake"
  "set(CMAKE_CXX_FLAGS \"${flags}\" CACHE STRING \"\")\n"
  "set(CMAKE_MODULE_LINKER_FLAGS \"${flags} ${link_flags}\" CACHE STRING \"\")\n"
  "set(CMAKE_EXE_LINKER_FLAGS \"${flags} ${link_flags}\" CACHE STRING \"\")\n")
foreach(setting IN ITEMS BREVOID_AUTHOR BREVOID_CONTACT TUNOK_AUTHOR TUNOK_CONTACT)
  string(REPLACE "\\" "\\\\" value "${${setting}}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "$" "\\$" value "${value}")
  file(APPEND "${WORK}-settings.cmake" "set(${setting} \"${value}\" CACHE STRING \"\")\n")
endforeach()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -C "${WORK}-settings.cmake" -S "${SOURCE}" -B "${WORK}"
    -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
    -DPLUGINS_BUILD_TESTS=OFF -DPLUGINS_BUILD_BENCHMARKS=OFF
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring with ${flags} ${link_flags} failed:\n${out}${err}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${WORK}" --target host_plugins
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building with ${flags} ${link_flags} failed:\n${out}${err}")
endif()

execute_process(COMMAND "${READELF}" ${readelf_options} "${WORK}/plugins/Brevoid.so"
                OUTPUT_VARIABLE shown RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT shown MATCHES "${SHOWS}")
  message(FATAL_ERROR "readelf ${READELF_OPTIONS} of the build with ${flags} ${link_flags} shows "
                      "no \"${SHOWS}\":\n${shown}")
endif()

foreach(session IN ITEMS brevoid_session tunok_session)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DHOST=${HOST}" "-DPLUGINS=${WORK}/plugins"
      "-DSCRIPTS=${EXAMPLES}/${session}.txt" "-DEXPECTED=${GOLDEN}/${session}.expected"
      "-DACTUAL=${WORK}/${session}.actual"
      "-DBREVOID_AUTHOR=${BREVOID_AUTHOR}" "-DBREVOID_CONTACT=${BREVOID_CONTACT}"
      "-DTUNOK_AUTHOR=${TUNOK_AUTHOR}" "-DTUNOK_CONTACT=${TUNOK_CONTACT}"
      -P "${CMAKE_CURRENT_LIST_DIR}/run_golden.cmake"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${session} with the plug-ins built with ${flags} ${link_flags}:\n"
                        "${out}${err}")
  endif()
endforeach()
