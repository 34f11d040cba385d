# The release zip for players (`cpack --preset win32`): the two DLLs and
# plugin-host.exe at the top of the archive, with the player's guide, LICENSE
# and the example scripts; SHA256SUMS beside it. Two builds of one commit
# give the same zip byte for byte (cmake/ReproducibleZip.cmake).
include_guard(GLOBAL)

# The DLLs that the build left in its plugins/ folder, the ones the tests load.
install(FILES $<TARGET_FILE:Brevoid> $<TARGET_FILE:Tunok> DESTINATION . COMPONENT plugins)
install(TARGETS plugin-host RUNTIME DESTINATION . COMPONENT plugins)
# What the player runs needs no symbols; the DLLs are stripped where they are linked.
target_link_options(plugin-host PRIVATE "$<$<NOT:$<CONFIG:Debug>>:-s>")

# Copies a text into the release with Windows line ends, so that every text
# editor there shows its lines, and nothing else changed: `source` is a file
# of the source tree, or of the build (an absolute path).
function(install_release_text source destination)
  get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
  file(READ "${source}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  set(staged "${PROJECT_BINARY_DIR}/release/${destination}")
  file(WRITE "${staged}" "${text}")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${source}")
  get_filename_component(destination_dir "${destination}" DIRECTORY)
  if(destination_dir STREQUAL "")
    set(destination_dir .)
  endif()
  install(FILES "${staged}" DESTINATION "${destination_dir}" COMPONENT plugins)
endfunction()

install_release_text("${PLAYERS_GUIDE}" GUIDE.txt)
install_release_text(LICENSE LICENSE.txt)
file(GLOB example_scripts RELATIVE "${PROJECT_SOURCE_DIR}" CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/examples/*.txt")
foreach(script IN LISTS example_scripts)
  install_release_text("${script}" "${script}")
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME "gloamery-plugins")
# The zip is named at packing time after the version that the build wrote,
# so that it names the commit the files were built from; a zip without its
# maker is refused there (cmake/ReleaseMaker.cmake), and so is a release from
# a tree that differs from its commit (cmake/SourceVersion.cmake).
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "gloamery-plugins-${PROJECT_VERSION}-win32")
set(release_settings "")
foreach(setting IN ITEMS BREVOID_AUTHOR BREVOID_CONTACT TUNOK_AUTHOR TUNOK_CONTACT
                         PLUGINS_RELEASE PLUGINS_SOURCE_COMMIT PROJECT_SOURCE_DIR
                         PLUGINS_VERSION_TEXT)
  string(REPLACE "\\" "\\\\" value "${${setting}}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "$" "\\$" value "${value}")
  string(APPEND release_settings "set(${setting} \"${value}\")\n")
endforeach()
file(WRITE "${PROJECT_BINARY_DIR}/ReleaseNaming.cmake"
     "# Read by cpack as it packs the release: written by the configure.\n"
     "${release_settings}"
     "include(\"${CMAKE_CURRENT_LIST_DIR}/ReleaseMaker.cmake\")\n"
     "include(\"${CMAKE_CURRENT_LIST_DIR}/SourceVersion.cmake\")\n"
     "check_release_maker(\"\${PLUGINS_RELEASE}\")\n"
     "if(PLUGINS_RELEASE)\n"
     "  check_release_tree(\"\${PROJECT_SOURCE_DIR}\" \"\${PLUGINS_SOURCE_COMMIT}\")\n"
     "endif()\n"
     "file(READ \"\${PLUGINS_VERSION_TEXT}\" CPACK_PACKAGE_VERSION)\n"
     "set(CPACK_PACKAGE_FILE_NAME \"gloamery-plugins-\${CPACK_PACKAGE_VERSION}-win32\")\n")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/ReleaseNaming.cmake")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_COMPONENTS_ALL plugins)
# The zip's entries all carry the first day of the release's month, and
# nothing else of when or where the build ran.
find_program(CPACK_REPRODUCIBLE_ZIP_PYTHON NAMES python3 python)
# The month is written as it is counted (YEAR.1.N for January), and padded
# to two digits for the date.
set(release_month 0)
if(PROJECT_VERSION MATCHES "^([0-9][0-9][0-9][0-9])\\.([0-9][0-9]?)\\.[0-9]+$")
  set(release_year "${CMAKE_MATCH_1}")
  math(EXPR release_month "${CMAKE_MATCH_2}")
endif()
if(release_month LESS 1 OR release_month GREATER 12)
  message(FATAL_ERROR "the project version must be YEAR.MONTH.N, not ${PROJECT_VERSION}")
endif()
if(release_month LESS 10)
  set(release_month "0${release_month}")
endif()
set(CPACK_REPRODUCIBLE_ZIP_DATE "${release_year}-${release_month}-01")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/ReproducibleZip.cmake")
include(CPack)
