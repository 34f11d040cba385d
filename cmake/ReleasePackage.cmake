# The release zip for players (`cpack --preset win32`): the two DLLs and
# INSTALL.txt at the top of the archive, nothing else.
include_guard(GLOBAL)

# The DLLs that the build left in its plugins/ folder, the ones the tests load.
install(FILES $<TARGET_FILE:Brevoid> $<TARGET_FILE:Tunok> DESTINATION . COMPONENT plugins)
# With Windows line ends, for every text editor there.
configure_file("${CMAKE_CURRENT_LIST_DIR}/release_install.txt" "${CMAKE_BINARY_DIR}/INSTALL.txt"
               @ONLY NEWLINE_STYLE CRLF)
install(FILES "${CMAKE_BINARY_DIR}/INSTALL.txt" DESTINATION . COMPONENT plugins)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME "gloamery-plugins")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "gloamery-plugins-${PROJECT_VERSION}-win32")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_COMPONENTS_ALL plugins)
include(CPack)
