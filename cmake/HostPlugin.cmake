include(DefExports)

# add_host_plugin(<Name> DEF <file.def> SOURCES ...)
#
# Builds a host plug-in module named exactly <Name> plus the platform's module
# suffix (no "lib" prefix) into PLUGIN_OUTPUT_DIR. The .def file is the one
# list of exports: on Windows the linker takes it as it is; elsewhere it is
# turned into a version script so that only those names are visible.
function(add_host_plugin name)
  cmake_parse_arguments(PLUGIN "" "DEF" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name} MODULE ${PLUGIN_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY "${PLUGIN_OUTPUT_DIR}"
    RUNTIME_OUTPUT_DIRECTORY "${PLUGIN_OUTPUT_DIR}")
  target_link_libraries(${name} PRIVATE ${PLUGIN_LIBRARIES})
  project_warnings(${name})
  set(def_file "${CMAKE_CURRENT_SOURCE_DIR}/${PLUGIN_DEF}")
  if(WIN32)
    target_sources(${name} PRIVATE "${def_file}")
    if(MINGW)
      # One self-contained file: the GCC runtime is linked in, unused sections
      # are dropped and, outside Debug, symbols stripped.
      target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/host_plugin/quiet_terminate.cpp"
                                     "${PROJECT_SOURCE_DIR}/host_plugin/unwind_tables.cpp"
                                     "${PROJECT_SOURCE_DIR}/host_plugin/exception_pool_release.cpp")
      target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++
                          "LINKER:--gc-sections" "$<$<NOT:$<CONFIG:Debug>>:-s>")
    endif()
  else()
    read_def_exports("${def_file}" names)
    set(exports "")
    foreach(export_name IN LISTS names)
      string(APPEND exports "    ${export_name};\n")
    endforeach()
    set(map_file "${CMAKE_CURRENT_BINARY_DIR}/${name}.map")
    file(WRITE "${map_file}" "{\n  global:\n${exports}  local: *;\n};\n")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${def_file}")
    target_link_options(${name} PRIVATE "LINKER:--version-script=${map_file}")
    if(NOT PLUGINS_SANITIZE)
      target_link_options(${name} PRIVATE "LINKER:--no-undefined")
    endif()
  endif()
endfunction()
