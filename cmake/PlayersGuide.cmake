# The player's guide as a release gives it: docs/GUIDE.txt with each
# YEAR.MONTH.N, the form of a release's number, made this release's number,
# project()'s. The guide in the source tree, which readers online see,
# names the form alone, so that raising project()'s number changes no text
# of it. Written at configure time into the build folder as PLAYERS_GUIDE,
# again whenever the guide changes: the zip takes it, and the guide's tests
# read it.
include_guard(GLOBAL)

set(PLAYERS_GUIDE "${PROJECT_BINARY_DIR}/GUIDE.txt")
file(READ "${PROJECT_SOURCE_DIR}/docs/GUIDE.txt" players_guide)
string(REPLACE "YEAR.MONTH.N" "${PROJECT_VERSION}" players_guide "${players_guide}")
# Written only when it changes, so that nothing made from it is made again.
set(staged_guide "")
if(EXISTS "${PLAYERS_GUIDE}")
  file(READ "${PLAYERS_GUIDE}" staged_guide)
endif()
if(NOT staged_guide STREQUAL players_guide)
  file(WRITE "${PLAYERS_GUIDE}" "${players_guide}")
endif()
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/docs/GUIDE.txt")
