# Included after project() in the clang-cl build: every program and DLL made
# after this links the start-up code of startup_exe.cpp or startup_dll.cpp,
# fltused.cpp where it uses floats and chkstk.cpp where a function's frame is
# larger than a page (the linker takes only what is named).
add_library(clang_cl_startup STATIC ${CMAKE_CURRENT_LIST_DIR}/startup_exe.cpp
            ${CMAKE_CURRENT_LIST_DIR}/startup_dll.cpp ${CMAKE_CURRENT_LIST_DIR}/fltused.cpp
            ${CMAKE_CURRENT_LIST_DIR}/chkstk.cpp)
link_libraries(clang_cl_startup)
