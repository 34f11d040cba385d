# add_plugin_in_process(<name> <plugin>)
#
# Builds <plugin>'s own sources (its export layer) into the static library
# <name>, with the plug-in's compile settings and the libraries it links.
# Fuzz targets and benchmarks link it and call the exports as plain
# functions in their own process, so coverage instrumentation, sanitizers
# and counting allocators see the plug-in's code as they see their own.
# Asking twice for the same <name> gives the one library.
function(add_plugin_in_process name plugin)
  if(TARGET ${name})
    return()
  endif()
  get_target_property(sources ${plugin} SOURCES)
  get_target_property(source_dir ${plugin} SOURCE_DIR)
  set(absolute_sources "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.def$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")
    list(APPEND absolute_sources "${source}")
  endforeach()
  add_library(${name} STATIC ${absolute_sources})
  foreach(property IN ITEMS COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES)
    get_target_property(value ${plugin} ${property})
    if(value)
      set_property(TARGET ${name} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  get_target_property(libraries ${plugin} LINK_LIBRARIES)
  if(libraries)
    target_link_libraries(${name} PUBLIC ${libraries})
  endif()
endfunction()
