# The version this build names, for plugin-host -V, the tests and the
# release zip's name: project()'s number for a build marked as a release
# (PLUGINS_RELEASE), else that number with -dev+g and the commit. The commit
# is read at every build, not only when configuring, so that a rebuild after
# a new commit names it (cmake/WriteSourceVersion.cmake).
include_guard(GLOBAL)

set(PLUGINS_VERSION_DIR "${PROJECT_BINARY_DIR}/build_version")
set(PLUGINS_VERSION_TEXT "${PLUGINS_VERSION_DIR}/build_version.txt")
add_custom_target(build_version
  COMMAND "${CMAKE_COMMAND}" "-DVERSION=${PROJECT_VERSION}" "-DRELEASE=${PLUGINS_RELEASE}"
          "-DCOMMIT=${PLUGINS_SOURCE_COMMIT}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
          "-DOUTPUT_HEADER=${PLUGINS_VERSION_DIR}/build_version.h"
          "-DOUTPUT_TEXT=${PLUGINS_VERSION_TEXT}"
          -P "${CMAKE_CURRENT_LIST_DIR}/WriteSourceVersion.cmake"
  BYPRODUCTS "${PLUGINS_VERSION_DIR}/build_version.h" "${PLUGINS_VERSION_TEXT}"
  VERBATIM)

# use_build_version(<target>): <target> includes "build_version.h" and is
# built after it.
function(use_build_version target)
  target_include_directories(${target} PRIVATE "${PLUGINS_VERSION_DIR}")
  add_dependencies(${target} build_version)
endfunction()
