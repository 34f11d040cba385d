# Run at every build (cmake -P), so that a rebuild after a new commit names
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
# that commit: writes the version of this build as a C header (OUTPUT_HEADER,
# the macro PLUGINS_BUILD_VERSION) and as plain text for cpack
# (OUTPUT_TEXT), each only when its text changed, so that nothing is built
# again for nothing.
#
# A release (RELEASE true) is VERSION as it stands. Any other build is
# VERSION-dev+g<the commit's first 12 hex digits>: the commit named by
# COMMIT when it is set (a copy of the tree without its git folder is told
# it), else the HEAD of the git work tree at SOURCE_DIR, else "unknown".
include("${CMAKE_CURRENT_LIST_DIR}/SourceVersion.cmake")

source_version(version "${VERSION}" "${RELEASE}" "${COMMIT}" "${SOURCE_DIR}")

function(write_if_changed path text)
  file(WRITE "${path}.new" "${text}")
  file(COPY_FILE "${path}.new" "${path}" ONLY_IF_DIFFERENT)
  file(REMOVE "${path}.new")
endfunction()

write_if_changed("${OUTPUT_HEADER}" "// The version of this build, written by the build.
#define PLUGINS_BUILD_VERSION \"${version}\"
")
write_if_changed("${OUTPUT_TEXT}" "${version}")
