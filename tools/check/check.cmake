# tolvane-check twice: for this machine (tolvane_check_host, with the host's
# own compiler through ExternalProject, which the tests run natively) and as
# a Windows program of this build, which goes into the release zip.
include(${CMAKE_CURRENT_LIST_DIR}/sources.cmake)
set(CHECK_WINDOWS_SOURCES ${CHECK_SOURCES})
set(CHECK_WINDOWS_INCLUDES ${CHECK_INCLUDES})
list(TRANSFORM CHECK_WINDOWS_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
list(TRANSFORM CHECK_WINDOWS_INCLUDES PREPEND ${CMAKE_SOURCE_DIR}/)
add_executable(tolvane-check ${CHECK_WINDOWS_SOURCES})
target_include_directories(tolvane-check PRIVATE ${CHECK_WINDOWS_INCLUDES})
target_compile_options(tolvane-check PRIVATE ${PROGRAM_COMPILE_OPTIONS})
target_link_options(tolvane-check PRIVATE ${PROGRAM_LINK_OPTIONS})
set_target_properties(tolvane-check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
install(TARGETS tolvane-check RUNTIME DESTINATION tools)

if(CMAKE_HOST_UNIX)
  include(ExternalProject)
  set(TOLVANE_CHECK_HOST ${CMAKE_BINARY_DIR}/host/check/tolvane-check)
  ExternalProject_Add(tolvane_check_host
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/host/check
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=c++ -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
endif()
