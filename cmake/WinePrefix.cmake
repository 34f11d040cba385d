# cmake -DWINEBOOT=... -DWINESERVER=... -DWINE=... -P WinePrefix.cmake,
# with WINEPREFIX set: makes the Wine prefix (or brings it up to date),
# turns off Wine's crash dialog in it, and keeps its wineserver up
# until the cleanup test stops it, so each test starts in a fraction of a
# second. The server gets no handle of ctest's output pipes, which ctest
# would otherwise wait on.
execute_process(COMMAND "${WINESERVER}" -p INPUT_FILE /dev/null OUTPUT_FILE /dev/null
                ERROR_FILE /dev/null)
# Also starts the prefix's system processes (services, the desktop
# window): started here, they hold no test's output pipe.
execute_process(COMMAND "${WINEBOOT}" --init RESULT_VARIABLE result
                INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "wineboot --init failed in $ENV{WINEPREFIX}")
endif()
execute_process(
  COMMAND "${WINE}" reg add "HKCU\\Software\\Wine\\WineDbg" /v ShowCrashDialog /t REG_DWORD /d 0 /f
  RESULT_VARIABLE result INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot turn off Wine's crash dialog in $ENV{WINEPREFIX}")
endif()
