# tolvane-doc twice, as tolvane-check is (tools/check/check.cmake): for this
# machine (tolvane_doc_host, which the tests run natively) and as a Windows
# program of this build, which goes into the release zip.
include(${CMAKE_CURRENT_LIST_DIR}/sources.cmake)
set(DOC_WINDOWS_SOURCES ${DOC_SOURCES} standin/seam_win32.cpp standin/system_message.cpp)
set(DOC_WINDOWS_INCLUDES ${DOC_INCLUDES})
list(TRANSFORM DOC_WINDOWS_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
list(TRANSFORM DOC_WINDOWS_INCLUDES PREPEND ${CMAKE_SOURCE_DIR}/)
add_executable(tolvane-doc ${DOC_WINDOWS_SOURCES})
target_include_directories(tolvane-doc PRIVATE ${DOC_WINDOWS_INCLUDES})
target_compile_options(tolvane-doc PRIVATE ${PROGRAM_COMPILE_OPTIONS})
target_link_options(tolvane-doc PRIVATE ${PROGRAM_LINK_OPTIONS})
set_target_properties(tolvane-doc PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
install(TARGETS tolvane-doc RUNTIME DESTINATION tools)

if(CMAKE_HOST_UNIX)
  include(ExternalProject)
  set(TOLVANE_DOC_HOST ${CMAKE_BINARY_DIR}/host/doc/tolvane-doc)
  ExternalProject_Add(tolvane_doc_host
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/host/doc
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=c++ -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
endif()
