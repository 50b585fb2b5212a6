# Fills in the installer script (the executable's size goes into "Apps & features") and
# runs makensis on it, its warnings taken as errors.
file(SIZE "${EXE}" bytes)
math(EXPR SIZE_KB "(${bytes} + 1023) / 1024")
configure_file("${TEMPLATE}" "${SCRIPT}" @ONLY)
execute_process(COMMAND "${MAKENSIS}" -V2 -WX "${SCRIPT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "makensis failed on ${SCRIPT}")
endif()
