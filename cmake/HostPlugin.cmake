include(DefExports)

# Link-time optimisation of the DLLs (PLUGINS_LTO), with MinGW-w64's GCC. A
# core function that one export alone calls is inlined into it only where
# the compiler sees every caller, which for functions the tests call too
# only the link shows. The identify cycle through the DLL under Wine is
# faster for it, and the DLL smaller.
set(PLUGINS_MODULE_LTO OFF)
if(PLUGINS_LTO AND MINGW AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT PLUGINS_SANITIZE)
  set(PLUGINS_MODULE_LTO ON)
endif()

# plugin_code(<target>)
#
# Marks a target whose code goes into the plug-ins, in every build (native,
# sanitize, fuzz and Windows alike, so that the tests run the code that
# ships):
# - without exceptions and RTTI, and without the locks of thread-safe
#   statics: the plug-ins link none of the C++ runtime's exception,
#   thread-local or thread parts, and so leave nothing of it behind at
#   unload. UBSan's vptr check needs RTTI and is left out of this code.
# - outside Debug, -O3 whatever the build type asks for (the win32 preset
#   builds Release, which asks for the same): the identify cycle is faster
#   at -O3 than at -O2, natively and through the DLL under Wine, and much
#   slower at -Os.
# - for the DLLs outside Debug, when PLUGINS_LTO is on, also as link-time
#   (LTO) code, which add_host_plugin() modules optimise across their files;
#   the objects keep their plain code too, which every other program that
#   links them (the tests, the benchmarks) takes.
function(plugin_code target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /GR- /EHs-c- /Zc:threadSafeInit-)
    target_compile_definitions(${target} PRIVATE _HAS_EXCEPTIONS=0)
  else()
    target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti -fno-threadsafe-statics
                           $<$<NOT:$<CONFIG:Debug>>:-O3>)
    if(PLUGINS_MODULE_LTO)
      target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-flto=auto -ffat-lto-objects>)
      # A program that links these objects and is no plug-in module (a
      # test, a benchmark) takes their plain code: the linker plugin would
      # take their link-time code instead, and the MinGW linker then meets
      # each inline function twice.
      target_link_options(${target} INTERFACE
        $<$<AND:$<NOT:$<CONFIG:Debug>>,$<NOT:$<BOOL:$<TARGET_PROPERTY:HOST_PLUGIN_MODULE>>>>:-fno-use-linker-plugin>)
    endif()
    if(PLUGINS_SANITIZE)
      target_compile_options(${target} PRIVATE -fno-sanitize=vptr)
    endif()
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
# `host_plugins`. A MinGW build writes the linker's map of the module beside
# it (<Name>.map), from which a test tells what the link took from the
# compiler's runtime.
function(add_host_plugin name)
  cmake_parse_arguments(PLUGIN "TEST_ONLY" "DEF" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name} MODULE ${PLUGIN_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY "${PLUGIN_OUTPUT_DIR}"
    RUNTIME_OUTPUT_DIRECTORY "${PLUGIN_OUTPUT_DIR}")
  target_link_libraries(${name} PRIVATE ${PLUGIN_LIBRARIES})
  project_warnings(${name})
  plugin_code(${name})
  set_target_properties(${name} PROPERTIES HOST_PLUGIN_MODULE ON)
  if(PLUGINS_MODULE_LTO)
    # The whole module is optimised as one, at the level of its code.
    target_link_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-flto=auto -O3>)
  endif()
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
      # One self-contained file: what the module needs of the C runtime's
      # startup code and libgcc is linked in, unused sections are dropped
      # and, outside Debug, symbols stripped.
      set(map_file "${CMAKE_CURRENT_BINARY_DIR}/${name}.map")
      target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++
                          "LINKER:--gc-sections" "$<$<NOT:$<CONFIG:Debug>>:-s>"
                          "LINKER:-Map=${map_file}")
      set_target_properties(${name} PROPERTIES LINKER_MAP "${map_file}")
    endif()
  else()
    read_def_exports("${def_file}" names)
    set(exports "")
    foreach(export_name IN LISTS names)
      string(APPEND exports "    ${export_name};\n")
    endforeach()
    set(map_file "${CMAKE_CURRENT_BINARY_DIR}/${name}.map")
    file(WRITE "${map_file}" "{\n  global:\n${exports}  local: *;\n};\n")
    # The version script is written here, from the .def: a changed .def
    # configures the build again.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${def_file}")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${def_file}")
    # Only the libraries the module calls are named in it (the compiler's
    # driver adds its own runtime to every link).
    target_link_options(${name} PRIVATE "LINKER:--version-script=${map_file}"
                        "LINKER:--as-needed")
    if(NOT PLUGINS_SANITIZE)
      target_link_options(${name} PRIVATE "LINKER:--no-undefined")
    endif()
    # The version script hides an export that the .def lacks, so the build
    # stops at once on either mismatch, naming the export, rather than on
    # the Windows build's check at the end.
    set(objects "$<TARGET_OBJECTS:${name}>")
    foreach(library IN LISTS PLUGIN_LIBRARIES)
      get_target_property(type ${library} TYPE)
      if(type STREQUAL "OBJECT_LIBRARY")
        list(APPEND objects "$<TARGET_OBJECTS:${library}>"
             "$<TARGET_PROPERTY:${library},INTERFACE_SOURCES>")
      endif()
    endforeach()
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND "${CMAKE_COMMAND}" "-DNM=${CMAKE_NM}" "-DREADELF=${CMAKE_READELF}"
              "-DMODULE=$<TARGET_FILE:${name}>" "-DDEF=${def_file}"
              "-DOBJECTS=$<JOIN:${objects},|>"
              -P "${PROJECT_SOURCE_DIR}/cmake/CheckModuleExports.cmake"
      VERBATIM)
  endif()
endfunction()
