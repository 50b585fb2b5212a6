# Fails when a C++ source in the tree differs from what .clang-format makes of it.
file(GLOB_RECURSE sources
     ${ROOT}/core/*.cpp ${ROOT}/core/*.h ${ROOT}/fields/*.cpp ${ROOT}/fields/*.h
     ${ROOT}/mainwindow/*.cpp ${ROOT}/mainwindow/*.h ${ROOT}/app/*.cpp ${ROOT}/app/*.h
     ${ROOT}/info/*.cpp ${ROOT}/info/*.h ${ROOT}/table/*.cpp ${ROOT}/table/*.h
     ${ROOT}/ui/*.cpp ${ROOT}/ui/*.h ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
     ${ROOT}/assets/*.cpp ${ROOT}/tools/*.cpp ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h
     ${ROOT}/characters/*.cpp ${ROOT}/characters/*.h ${ROOT}/fuzz/*.cpp)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Formatting differs; run clang-format -i on the files above")
endif()
