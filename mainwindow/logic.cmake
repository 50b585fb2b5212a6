# The main window's logic, without any window: field model, message sink, every message
# box, the field conversions, the key handlers and the character field's tooltip. The
# window's build (CMakeLists.txt here) and the fuzz build both include it.
add_library(mainwindow_logic STATIC
    ${CMAKE_CURRENT_LIST_DIR}/charactertip.cpp ${CMAKE_CURRENT_LIST_DIR}/charactertip.h
    ${CMAKE_CURRENT_LIST_DIR}/fieldconversions.cpp ${CMAKE_CURRENT_LIST_DIR}/fieldconversions.h
    ${CMAKE_CURRENT_LIST_DIR}/fieldmodel.h
    ${CMAKE_CURRENT_LIST_DIR}/keycodes.h
    ${CMAKE_CURRENT_LIST_DIR}/keyhandlers.cpp ${CMAKE_CURRENT_LIST_DIR}/keyhandlers.h
    ${CMAKE_CURRENT_LIST_DIR}/messages.cpp ${CMAKE_CURRENT_LIST_DIR}/messages.h
    ${CMAKE_CURRENT_LIST_DIR}/messagesink.h
)
target_include_directories(mainwindow_logic PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(mainwindow_logic PUBLIC core)
