# Whether and how the Windows files are signed, from the environment at configure time:
#
#   ASCII_TABLICA_SIGN_CERT           the code-signing certificate (PEM or DER), with any
#                                     intermediate certificates after it
#   ASCII_TABLICA_SIGN_KEY            its private key (PEM or DER)
#   ASCII_TABLICA_SIGN_PASSWORD_FILE  a file holding the key's password, when it has one
#   ASCII_TABLICA_SIGN_TIMESTAMP_URL  an RFC 3161 time-stamp server; without it the
#                                     signatures carry no time stamp
#
# Writes the file SIGN_SETTINGS, which sign.cmake reads (paths and the address only, never a
# password), and says whether the build is signed. Without a certificate and key nothing is
# signed. Included by CMakeLists.txt; `cmake -DSIGN_SETTINGS=FILE -P signing.cmake` runs the
# same on its own.

set(SIGN_CERT "$ENV{ASCII_TABLICA_SIGN_CERT}")
set(SIGN_KEY "$ENV{ASCII_TABLICA_SIGN_KEY}")
set(SIGN_PASSWORD_FILE "$ENV{ASCII_TABLICA_SIGN_PASSWORD_FILE}")
set(SIGN_TIMESTAMP_URL "$ENV{ASCII_TABLICA_SIGN_TIMESTAMP_URL}")

if(SIGN_CERT STREQUAL "" AND SIGN_KEY STREQUAL "")
    if(NOT SIGN_PASSWORD_FILE STREQUAL "" OR NOT SIGN_TIMESTAMP_URL STREQUAL "")
        message(FATAL_ERROR "ASCII_TABLICA_SIGN_PASSWORD_FILE or ASCII_TABLICA_SIGN_TIMESTAMP_URL "
                            "is set, but no certificate: set ASCII_TABLICA_SIGN_CERT and "
                            "ASCII_TABLICA_SIGN_KEY too")
    endif()
    message(NOTICE "Building unsigned: ascii-tablica.exe, its uninstaller and the installer carry "
                   "no signature (ASCII_TABLICA_SIGN_CERT and ASCII_TABLICA_SIGN_KEY are not set)")
else()
    if(SIGN_CERT STREQUAL "" OR SIGN_KEY STREQUAL "")
        message(FATAL_ERROR "ASCII_TABLICA_SIGN_CERT and ASCII_TABLICA_SIGN_KEY go together")
    endif()
    foreach(variable SIGN_CERT SIGN_KEY SIGN_PASSWORD_FILE)
        if(NOT ${variable} STREQUAL "")
            get_filename_component(${variable} "${${variable}}" ABSOLUTE)
            if(NOT EXISTS "${${variable}}" OR IS_DIRECTORY "${${variable}}")
                message(FATAL_ERROR "ASCII_TABLICA_${variable}: no file ${${variable}}")
            endif()
        endif()
    endforeach()
    find_program(OSSLSIGNCODE osslsigncode NO_CACHE)
    if(NOT OSSLSIGNCODE)
        message(FATAL_ERROR "A certificate is given, but osslsigncode is not installed")
    endif()
    if(SIGN_TIMESTAMP_URL STREQUAL "")
        set(stamp "without a time stamp (ASCII_TABLICA_SIGN_TIMESTAMP_URL is not set)")
    else()
        set(stamp "time-stamped by ${SIGN_TIMESTAMP_URL}")
    endif()
    message(NOTICE "Signing ascii-tablica.exe, its uninstaller and the installer with "
                   "${SIGN_CERT}, ${stamp}")
endif()

file(CONFIGURE OUTPUT "${SIGN_SETTINGS}" CONTENT [==[
set(SIGN_CERT [[@SIGN_CERT@]])
set(SIGN_KEY [[@SIGN_KEY@]])
set(SIGN_PASSWORD_FILE [[@SIGN_PASSWORD_FILE@]])
set(SIGN_TIMESTAMP_URL [[@SIGN_TIMESTAMP_URL@]])
set(OSSLSIGNCODE [[@OSSLSIGNCODE@]])
]==] @ONLY)
