# tolvane-check twice (cmake/tool_twice.cmake): for this machine
# (tolvane_check_host, which the tests run natively) and as a Windows
# program of this build, which goes into the release zip.
include(${CMAKE_CURRENT_LIST_DIR}/sources.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/tool_twice.cmake)
tool_twice(tolvane-check FOLDER ${CMAKE_CURRENT_LIST_DIR} HOST_TARGET tolvane_check_host HOST_PATH TOLVANE_CHECK_HOST
  SOURCES ${CHECK_SOURCES} INCLUDES ${CHECK_INCLUDES})
