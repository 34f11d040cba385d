# Who made a release: the author and contact of each plug-in's Info text.
# Test and development builds carry the placeholders below, which name the
# project and a reserved .invalid domain; a release zip is refused while any
# of them is left, so that Info never sends a player to an address that
# does not exist.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
include_guard(GLOBAL)

set(RELEASE_MAKER_PLACEHOLDERS
    BREVOID_AUTHOR "The Brevoid developers"
    BREVOID_CONTACT "brevoid@plugins.invalid"
    TUNOK_AUTHOR "The Tunok developers"
    TUNOK_CONTACT "tunok@plugins.invalid")

# Stops with the settings still at their placeholder (or empty, or at a
# .invalid address), and how to set them.
function(check_release_maker)
  set(left "")
  set(pairs ${RELEASE_MAKER_PLACEHOLDERS})
  while(pairs)
    list(POP_FRONT pairs setting placeholder)
    if("${${setting}}" STREQUAL "${placeholder}" OR "${${setting}}" STREQUAL ""
       OR "${${setting}}" MATCHES "\\.invalid$")
      list(APPEND left "${setting}")
    endif()
  endwhile()
  if(left)
    list(JOIN left ", " names)
    message(FATAL_ERROR
            "the release names no maker: ${names} still hold the placeholders of a test build. "
            "Configure the release with the real author and contact, for example\n"
            "  cmake --preset win32 -DPLUGINS_RELEASE=ON -DBREVOID_AUTHOR=\"Your Name\" "
            "-DBREVOID_CONTACT=you@example.org -DTUNOK_AUTHOR=\"Your Name\" "
            "-DTUNOK_CONTACT=you@example.org")
  endif()
endfunction()

# Run as a script (cmake -D... -P ReleaseMaker.cmake), it checks the
# settings given on its command line.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  check_release_maker()
endif()
