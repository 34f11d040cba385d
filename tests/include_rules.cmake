# The rooms' include rules, read from the sources' #include lines:
# - host_abi/, the call's contract, includes only standard headers;
# - plugin-host (host_sim/) includes nothing of the plug-ins' code
#   (host_plugin/, item_id/, player_remote/), of the judge or the tests:
#   beneath host_abi/ only standard headers lie, so that holds of every
#   file it compiles;
# - the judge (judge/) includes only standard headers, its own and the
#   contract's: it is written apart from the code it judges;
# - nothing outside tests/ includes from tests/.
#
#   SOURCE   the project's source folder
function(check_includes folder pattern what)
  file(GLOB_RECURSE files "${SOURCE}/${folder}/*.h" "${SOURCE}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "${pattern}")
        file(RELATIVE_PATH name "${SOURCE}" "${file}")
        string(APPEND broken "\n  ${name}: ${line} (${what})")
      endif()
    endforeach()
  endforeach()
  set(broken "${broken}" PARENT_SCOPE)
endfunction()

set(broken "")
check_includes(host_abi "\"" "the contract includes only standard headers")
check_includes(host_sim "\"(host_plugin|item_id|player_remote|judge|tests)/"
               "plugin-host stands on host_abi/ alone")
check_includes(judge "\"(host_plugin|item_id|player_remote|host_sim|tests|bench|fuzz)/"
               "the judge is apart from what it judges")
foreach(folder IN ITEMS host_abi host_plugin item_id player_remote host_sim judge bench fuzz)
  check_includes(${folder} "\"tests/" "only tests/ includes from tests/")
endforeach()
if(broken)
  message(FATAL_ERROR "includes that break the rooms' rules:${broken}")
endif()
