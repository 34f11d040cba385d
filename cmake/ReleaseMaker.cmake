# Who made a release: the author and contact of each plug-in's Info text.
# Test and development builds carry the placeholders below, which name the
# project and a reserved .invalid domain; no zip is made while any of them is
# left, and a release also refuses the README's example values, blank texts
# and every domain reserved for examples, so that Info never sends a player
# to an address that does not exist.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
include_guard(GLOBAL)

set(RELEASE_MAKER_PLACEHOLDERS
    BREVOID_AUTHOR "The Brevoid developers"
    BREVOID_CONTACT "brevoid@plugins.invalid"
    TUNOK_AUTHOR "The Tunok developers"
    TUNOK_CONTACT "tunok@plugins.invalid")

# What the README's example and the refusal below show in place of the real
# values, and what earlier READMEs showed: a release that still holds one was
# pasted, not filled in.
set(RELEASE_MAKER_EXAMPLES "<your name>" "<your address>" "your name" "you@example.org")

# release_maker_fault(<out> <value> <placeholder> <release>)
#
# Sets <out> to why <value> names no maker, or to "" when it does. Any zip
# refuses the test builds' <placeholder>, an empty value and a .invalid
# address; a release (<release> true) also refuses a blank value, the
# examples above and a domain reserved for examples (example.org, .com and
# .net, and the .invalid, .test and .example names), in any case.
function(release_maker_fault out value placeholder release)
  string(TOLOWER "${value}" lower)
  string(STRIP "${lower}" stripped)
  set(fault "")
  if(value STREQUAL placeholder)
    set(fault "the placeholder of a test build")
  elseif(value STREQUAL "")
    set(fault "empty")
  elseif(lower MATCHES "\\.invalid$")
    set(fault "an address at a .invalid domain")
  elseif(release)
    string(REGEX MATCHALL "[a-z0-9-]+(\\.[a-z0-9-]+)+" domains "${stripped}")
    # list(FIND), not IN_LIST: cpack reads this file under no policy settings.
    list(FIND RELEASE_MAKER_EXAMPLES "${stripped}" example)
    if(stripped STREQUAL "")
      set(fault "blank")
    elseif(NOT example EQUAL -1)
      set(fault "the example of the README")
    else()
      foreach(domain IN LISTS domains)
        if(domain MATCHES "(^|\\.)example\\.(org|com|net)$" OR
           domain MATCHES "\\.(invalid|test|example)$")
          set(fault "at ${domain}, a domain reserved for examples")
        endif()
      endforeach()
    endif()
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

# check_release_maker(<release>)
#
# Stops, naming each setting and why, when a maker setting names no maker
# (release_maker_fault), and says how to set them.
function(check_release_maker release)
  set(left "")
  set(pairs ${RELEASE_MAKER_PLACEHOLDERS})
  while(pairs)
    list(POP_FRONT pairs setting placeholder)
    release_maker_fault(fault "${${setting}}" "${placeholder}" "${release}")
    if(fault)
      list(APPEND left "${setting} (${fault})")
    endif()
  endwhile()
  if(left)
    list(JOIN left ", " names)
    message(FATAL_ERROR
            "the release names no maker: ${names}. "
            "Configure the release with the real author and contact of each plug-in, in place "
            "of each <...> here:\n"
            "  cmake --preset win32 -DPLUGINS_RELEASE=ON -DBREVOID_AUTHOR=\"<your name>\" "
            "-DBREVOID_CONTACT=\"<your address>\" -DTUNOK_AUTHOR=\"<your name>\" "
            "-DTUNOK_CONTACT=\"<your address>\"")
  endif()
endfunction()

# Run as a script (cmake -D... [-DRELEASE=ON] -P ReleaseMaker.cmake), it
# checks the settings given on its command line.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  check_release_maker("${RELEASE}")
endif()
