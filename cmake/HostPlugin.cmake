include(DefExports)
include(ExternalProject)

# The build settings that reach the plug-ins' code. A build of the shipped
# DLLs inside another build (below) gets the values of the build around it.
set(HOST_PLUGIN_SETTINGS HOST_REPLY_CAPACITY BREVOID_AUTHOR BREVOID_CONTACT TUNOK_AUTHOR
                         TUNOK_CONTACT)

# plugin_code(<target>)
#
# Marks a target whose code goes into the plug-ins: outside Debug it is
# built -O3, whatever the build type asks for. Measured on the identify
# cycle, -O3 is about 5% faster than -O2 natively and 10% through the DLL
# under Wine; -Os (MinSizeRel) takes half as long again as -O2.
function(plugin_code target)
  if(NOT MSVC)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O3>)
  endif()
endfunction()

# add_plugin_code(<name> <source>...)
#
# A plug-in's code, core and exports, as the OBJECT library <name>, built as
# plugin_code() with the project's warnings. The plug-in module links it, and
# so do its unit tests, the fuzz targets and the benchmarks, which call the
# exports as plain functions in their own process (where coverage
# instrumentation, sanitizers and counting allocators see the plug-in's code
# as they see their own). CallbackAddress (host_plugin/host_callback.cpp)
# comes with it.
function(add_plugin_code name)
  add_library(${name} OBJECT ${ARGN})
  target_link_libraries(${name} PUBLIC host_plugin)
  target_sources(${name} INTERFACE $<TARGET_OBJECTS:host_callback>)
  project_warnings(${name})
  plugin_code(${name})
endfunction()

# add_host_plugin(<Name> [TEST_ONLY] DEF <file.def> [SOURCES ...] [LIBRARIES ...])
#
# Builds a host plug-in module named exactly <Name> plus the platform's module
# suffix (no "lib" prefix) into PLUGIN_OUTPUT_DIR, from SOURCES and the
# LIBRARIES it links (a plug-in's code of add_plugin_code()). The .def file
# is the one list of exports: on Windows the linker takes it as it is;
# elsewhere it is turned into a version script so that only those names are
# visible. Every plug-in but a TEST_ONLY one is part of the target
# `host_plugins`.
#
# When the toolchain names SHIPPED_PLUGINS_TOOLCHAIN_FILE (the win32 preset),
# the plug-ins that ship are not compiled by this build's compiler: a build
# of this same source tree with that toolchain, in the binary folder
# `shipped_plugins`, makes them, and they are copied into PLUGIN_OUTPUT_DIR.
# <Name> is then an imported target for that file, so the tests load the
# very DLLs that ship. TEST_ONLY plug-ins are still built here.
function(add_host_plugin name)
  cmake_parse_arguments(PLUGIN "TEST_ONLY" "DEF" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT PLUGIN_TEST_ONLY AND DEFINED SHIPPED_PLUGINS_TOOLCHAIN_FILE)
    _shipped_plugins_build()
    add_library(${name} MODULE IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES
      IMPORTED_LOCATION "${PLUGIN_OUTPUT_DIR}/${name}${CMAKE_SHARED_MODULE_SUFFIX}")
    add_dependencies(${name} shipped_plugins)
    return()
  endif()

  add_library(${name} MODULE ${PLUGIN_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY "${PLUGIN_OUTPUT_DIR}"
    RUNTIME_OUTPUT_DIRECTORY "${PLUGIN_OUTPUT_DIR}")
  target_link_libraries(${name} PRIVATE ${PLUGIN_LIBRARIES})
  project_warnings(${name})
  plugin_code(${name})
  if(NOT PLUGIN_TEST_ONLY)
    if(NOT TARGET host_plugins)
      add_custom_target(host_plugins)
    endif()
    add_dependencies(host_plugins ${name})
  endif()
  set(def_file "${CMAKE_CURRENT_SOURCE_DIR}/${PLUGIN_DEF}")
  if(WIN32)
    target_sources(${name} PRIVATE "${def_file}")
    if(MINGW)
      # One self-contained file: the GCC runtime is linked in, unused sections
      # are dropped and, outside Debug, symbols stripped.
      target_link_libraries(${name} PRIVATE mingw_plugin_runtime)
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

# Sets up, once, the build of the shipped plug-ins with
# SHIPPED_PLUGINS_TOOLCHAIN_FILE. Its compiler comes from that file and its
# optimisation level from plugin_code(); the build type is fixed, and the
# environment's CFLAGS, CXXFLAGS and LDFLAGS are kept out, so nothing at
# configure time changes the DLLs but the settings of HOST_PLUGIN_SETTINGS,
# passed on from this build. The project's own compile and link options
# apply there as here: it is the same CMakeLists.txt.
function(_shipped_plugins_build)
  if(TARGET shipped_plugins)
    return()
  endif()
  set(binary_dir "${CMAKE_BINARY_DIR}/shipped_plugins")
  # An initial cache with each value in a bracket argument, taken as it is
  # whatever bytes it holds.
  set(cache "set(CMAKE_BUILD_TYPE Release CACHE STRING \"\" FORCE)\n")
  string(APPEND cache "set(PLUGINS_BUILD_TESTS OFF CACHE BOOL \"\" FORCE)\n")
  string(APPEND cache "set(PLUGINS_BUILD_BENCHMARKS OFF CACHE BOOL \"\" FORCE)\n")
  foreach(setting IN LISTS HOST_PLUGIN_SETTINGS)
    set(equals "=")
    while("${${setting}}" MATCHES "]${equals}]")
      string(APPEND equals "=")
    endwhile()
    string(APPEND cache "set(${setting} [${equals}[${${setting}}]${equals}] CACHE STRING \"\" FORCE)\n")
  endforeach()
  file(WRITE "${binary_dir}-cache.cmake.new" "${cache}")
  # Rewritten only when a value changes, which then configures it again.
  configure_file("${binary_dir}-cache.cmake.new" "${binary_dir}-cache.cmake" COPYONLY)

  if(CMAKE_GENERATOR MATCHES "Makefiles")
    # $(MAKE) shares this build's job slots.
    set(build_command "$(MAKE)" host_plugins)
  else()
    set(build_command "${CMAKE_COMMAND}" --build <BINARY_DIR> --target host_plugins)
  endif()
  ExternalProject_Add(shipped_plugins
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${binary_dir}"
    PREFIX "${binary_dir}-steps"
    CONFIGURE_COMMAND
      "${CMAKE_COMMAND}" -E env --unset=CFLAGS --unset=CXXFLAGS --unset=LDFLAGS
      "${CMAKE_COMMAND}" -G "${CMAKE_GENERATOR}" "-DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}"
      "-DCMAKE_TOOLCHAIN_FILE=${SHIPPED_PLUGINS_TOOLCHAIN_FILE}" -C "${binary_dir}-cache.cmake"
      -S <SOURCE_DIR> -B <BINARY_DIR>
    BUILD_COMMAND ${build_command}
    BUILD_ALWAYS TRUE
    INSTALL_COMMAND "${CMAKE_COMMAND}" -E copy_directory <BINARY_DIR>/plugins "${PLUGIN_OUTPUT_DIR}")
  ExternalProject_Add_StepDependencies(shipped_plugins configure "${binary_dir}-cache.cmake")
endfunction()
