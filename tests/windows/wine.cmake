# The cross-built QtTest suites run under Wine, in one session that every Windows test
# shares (an Xvfb and a Wine prefix in the build tree, tests/support/winesession.py), on Qt's
# offscreen platform.
set(WINE_STATE ${CMAKE_BINARY_DIR}/wine)

# The offscreen platform finds its fonts in one folder: the faces that stand in for Verdana,
# Arial and Tahoma on Linux, so that the windows' tests resolve them alike.
set(WINE_TEST_FONTS ${CMAKE_BINARY_DIR}/wine-test-fonts)
file(MAKE_DIRECTORY ${WINE_TEST_FONTS})
foreach(font /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf
             /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
             /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
             /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
             /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf)
    if(EXISTS ${font})
        file(COPY ${font} DESTINATION ${WINE_TEST_FONTS})
    endif()
endforeach()

function(run_under_wine name)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
                          "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/wine-qtest.sh;${WINE_STATE}")
    qt_import_plugins(${name}
        INCLUDE_BY_TYPE platforms Qt6::QOffscreenIntegrationPlugin
        INCLUDE_BY_TYPE imageformats Qt6::QJpegPlugin
        EXCLUDE_BY_TYPE styles)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT QT_QPA_FONTDIR=Z:${WINE_TEST_FONTS}
                 ${XSESSION_PYTHONPATH})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300)
endfunction()
