# Stops the build prefix's wineserver after the last test under Wine, and
# waits until it is gone. The server leaves on its own a few seconds after
# its last client, so finding none to stop is no failure.
#
#   WINESERVER   the wineserver program (WINEPREFIX comes from the test)
execute_process(COMMAND "${WINESERVER}" -k RESULT_VARIABLE ignored)
execute_process(COMMAND "${WINESERVER}" -w RESULT_VARIABLE ignored)
