if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
include_guard(GLOBAL)

# source_tree_state(<commit out> <changes out> <source dir>)
#
# Asks git about the work tree whose top is <source dir>. Sets <commit out>
# to the full hex name of its HEAD, and <changes out> to the paths that
# differ from it: each file changed, added, removed or renamed, staged or
# not, and each untracked file that .gitignore does not name, as
# "<status> <path>" in git's short form. Both are empty for a tree without
# git, or one that only lies inside another work tree (whose HEAD is not
# its own).
function(source_tree_state commit_out changes_out source_dir)
  set(commit "")
  set(changes "")
  find_program(SOURCE_VERSION_GIT git)
  if(SOURCE_VERSION_GIT)
    execute_process(COMMAND "${SOURCE_VERSION_GIT}" -C "${source_dir}" rev-parse --show-toplevel HEAD
                    OUTPUT_VARIABLE answer ERROR_QUIET RESULT_VARIABLE status
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(status EQUAL 0)
      string(REPLACE "\n" ";" answer "${answer}")
      list(GET answer 0 top)
      list(GET answer 1 head)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${source_dir}" real_source_dir)
      if(top STREQUAL real_source_dir)
        set(commit "${head}")
        execute_process(COMMAND "${SOURCE_VERSION_GIT}" -C "${source_dir}" status --porcelain
                                --untracked-files=all
                        OUTPUT_VARIABLE status_lines ERROR_QUIET
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT status_lines STREQUAL "")
          string(REPLACE "\n" ";" changes "${status_lines}")
        endif()
      endif()
    endif()
  endif()
  set(${commit_out} "${commit}" PARENT_SCOPE)
  set(${changes_out} "${changes}" PARENT_SCOPE)
endfunction()

# source_version(<out> <version> <release> <commit> <source dir>)
#
# Sets <out> to the version that a build names: <version> itself for a
# release; else <version>-dev+g<12 hex digits of the commit>, with ".dirty"
# behind it when the tree differs from that commit (source_tree_state). The
# commit is <commit> when it is not empty (a copy of a tree without its git
# folder is told it, ".dirty" included where the copy's tree was), else the
# HEAD of the git work tree whose top is <source dir>; without either the
# version is <version>-dev+unknown.
function(source_version out version release commit source_dir)
  if(release)
    set(${out} "${version}" PARENT_SCOPE)
    return()
  endif()
  set(dirty "")
  if(commit STREQUAL "")
    source_tree_state(commit changes "${source_dir}")
    if(changes)
      set(dirty ".dirty")
    endif()
  elseif(commit MATCHES "^(.*)\\.dirty$")
    set(commit "${CMAKE_MATCH_1}")
    set(dirty ".dirty")
  endif()
  string(TOLOWER "${commit}" commit)
  if(commit MATCHES "^[0-9a-f]+$" AND NOT commit MATCHES "^.?.?.?.?.?.?.?.?.?.?.?$")
    string(SUBSTRING "${commit}" 0 12 short)
    set(${out} "${version}-dev+g${short}${dirty}" PARENT_SCOPE)
  elseif(commit STREQUAL "")
    set(${out} "${version}-dev+unknown" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "PLUGINS_SOURCE_COMMIT must be a commit's hex name of at least 12 "
                        "digits, with .dirty behind it for a tree that differs from it, not "
                        "\"${commit}${dirty}\"")
  endif()
endfunction()

# check_release_tree(<source dir> <commit>)
#
# Stops a release that is not built from one commit as it stands: a git work
# tree with changes or untracked files (named, with the commands that clear
# them), and a tree without git that is not told its commit (<commit>, from
# PLUGINS_SOURCE_COMMIT, which then vouches for the copy).
function(check_release_tree source_dir commit)
  source_tree_state(head changes "${source_dir}")
  if(head STREQUAL "" AND commit STREQUAL "")
    message(FATAL_ERROR
            "a release is built from a git checkout of its commit, and ${source_dir} is none: "
            "build it from one, or name the commit that this copy holds unchanged with "
            "-DPLUGINS_SOURCE_COMMIT=<commit>")
  endif()
  if(changes)
    list(JOIN changes "\n  " listed)
    message(FATAL_ERROR
            "a release is built from its commit as it stands, and ${source_dir} differs from it:\n"
            "  ${listed}\n"
            "Commit or remove these (git status shows them), then configure the release again.")
  endif()
endfunction()

# Run as a script (cmake -DTREE=<dir> [-DCOMMIT=<commit>] -P SourceVersion.cmake),
# it makes the release's check of the tree TREE.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  check_release_tree("${TREE}" "${COMMIT}")
endif()
