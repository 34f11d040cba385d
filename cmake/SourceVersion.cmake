# source_version(<out> <version> <release> <commit> <source dir>)
#
# Sets <out> to the version that a build names: <version> itself for a
# release; else <version>-dev+g<12 hex digits of the commit>, the commit
# being <commit> when it is not empty, else the HEAD of the git work tree
# whose top is <source dir>, else -dev+unknown (a tree without git, or one
# that only lies inside another work tree).
function(source_version out version release commit source_dir)
  if(release)
    set(${out} "${version}" PARENT_SCOPE)
    return()
  endif()
  if(commit STREQUAL "")
    find_program(SOURCE_VERSION_GIT git)
    if(SOURCE_VERSION_GIT)
      execute_process(COMMAND "${SOURCE_VERSION_GIT}" -C "${source_dir}" rev-parse --show-toplevel HEAD
                      OUTPUT_VARIABLE answer ERROR_QUIET RESULT_VARIABLE status
                      OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(status EQUAL 0)
        string(REPLACE "\n" ";" answer "${answer}")
        list(GET answer 0 top)
        list(GET answer 1 commit)
        file(REAL_PATH "${top}" top)
        file(REAL_PATH "${source_dir}" source_dir)
        if(NOT top STREQUAL source_dir)
          set(commit "")
        endif()
      endif()
    endif()
  endif()
  string(TOLOWER "${commit}" commit)
  if(commit MATCHES "^[0-9a-f]+$" AND NOT commit MATCHES "^.?.?.?.?.?.?.?.?.?.?.?$")
    string(SUBSTRING "${commit}" 0 12 short)
    set(${out} "${version}-dev+g${short}" PARENT_SCOPE)
  elseif(commit STREQUAL "")
    set(${out} "${version}-dev+unknown" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "PLUGINS_SOURCE_COMMIT must be a commit's hex name of at least 12 "
                        "digits, not \"${commit}\"")
  endif()
endfunction()
