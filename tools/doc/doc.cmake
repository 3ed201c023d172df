# tolvane-doc twice (cmake/tool_twice.cmake), as tolvane-check is: for this
# machine (tolvane_doc_host, which the tests run natively) and as a Windows
# program of this build, which goes into the release zip.
include(${CMAKE_CURRENT_LIST_DIR}/sources.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/tool_twice.cmake)
tool_twice(tolvane-doc FOLDER ${CMAKE_CURRENT_LIST_DIR} HOST_TARGET tolvane_doc_host HOST_PATH TOLVANE_DOC_HOST
  SOURCES ${DOC_SOURCES} standin/seam_win32.cpp standin/system_message.cpp INCLUDES ${DOC_INCLUDES})
