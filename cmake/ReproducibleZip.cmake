# Run by cpack after it has made the zip (CPACK_POST_BUILD_SCRIPTS): packs
# the staged files again with cmake/reproducible_zip.py, so that the zip holds
# nothing of when, where or by whom it was built, then writes SHA256SUMS,
# naming the zip, into the folder that cpack copies the zip to.
if(NOT CPACK_REPRODUCIBLE_ZIP_PYTHON)
  message(FATAL_ERROR "the release zip is packed with Python 3, which the configure "
                      "did not find (Debian: python3)")
endif()
set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(REMOVE "${package}")
  execute_process(
    COMMAND "${CPACK_REPRODUCIBLE_ZIP_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/reproducible_zip.py"
            "${CPACK_TEMPORARY_DIRECTORY}" "${package}" "${CPACK_REPRODUCIBLE_ZIP_DATE}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not pack ${package}")
  endif()
  file(SHA256 "${package}" hash)
  get_filename_component(name "${package}" NAME)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS" "${sums}")
