# Signs FILE in place with osslsigncode (Authenticode, SHA-256) as SIGN_SETTINGS says
# (written by signing.cmake); does nothing when no certificate is given there.
#
#   cmake -DSIGN_SETTINGS=FILE -DFILE=program.exe [-DNAME=name-to-report] -P sign.cmake
#
# The key's password is read by osslsigncode from its file, so that it never shows on a
# command line.
include("${SIGN_SETTINGS}")
if(SIGN_CERT STREQUAL "")
    return()
endif()

set(command "${OSSLSIGNCODE}" sign -certs "${SIGN_CERT}" -key "${SIGN_KEY}" -h sha256
            -n "ASCII tablica" -in "${FILE}" -out "${FILE}.signed")
if(NOT SIGN_PASSWORD_FILE STREQUAL "")
    list(APPEND command -readpass "${SIGN_PASSWORD_FILE}")
endif()
if(NOT SIGN_TIMESTAMP_URL STREQUAL "")
    list(APPEND command -ts "${SIGN_TIMESTAMP_URL}")
endif()
file(REMOVE "${FILE}.signed")
execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    file(REMOVE "${FILE}.signed")
    message(FATAL_ERROR "osslsigncode could not sign ${FILE}:\n${output}")
endif()
file(RENAME "${FILE}.signed" "${FILE}")
if(NOT NAME)
    get_filename_component(NAME "${FILE}" NAME)
endif()
message(STATUS "Signed ${NAME}")
