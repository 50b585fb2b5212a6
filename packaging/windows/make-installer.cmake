# Fills in the installer script (the executable's size goes into "Apps & features") and
# runs makensis on it, its warnings taken as errors. When SIGN_SETTINGS holds a certificate,
# makensis signs the uninstaller before it packs it and the installer once written, each with
# SIGN_SCRIPT.
file(SIZE "${EXE}" bytes)
math(EXPR SIZE_KB "(${bytes} + 1023) / 1024")
include("${SIGN_SETTINGS}")
if(SIGN_CERT STREQUAL "")
    set(SIGNING "; Unsigned: no certificate was given.")
else()
    set(sign "\"${CMAKE_COMMAND}\" \"-DSIGN_SETTINGS=${SIGN_SETTINGS}\" \"-DFILE=%1\"")
    string(CONCAT SIGNING "!uninstfinalize '${sign} -DNAME=uninstall.exe -P \"${SIGN_SCRIPT}\"' = 0\n"
                          "!finalize '${sign} -P \"${SIGN_SCRIPT}\"' = 0")
endif()
configure_file("${TEMPLATE}" "${SCRIPT}" @ONLY)
execute_process(COMMAND "${MAKENSIS}" -V2 -WX "${SCRIPT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "makensis failed on ${SCRIPT}")
endif()
