# tool_twice(name FOLDER dir HOST_TARGET target HOST_PATH var SOURCES ... INCLUDES ...):
# a tool of ours (tools/check, tools/doc) built twice: as a Windows program
# of this build, into build/tools/ and the release zip's tools/, and for
# this machine with the host's own compiler through ExternalProject, from
# the tool's folder (its CMakeLists.txt, with host_tool.cmake), into
# build/host/<folder's name>/; var names that program for the tests that
# run it natively.  Sources and include folders are from the top of the
# source tree.
function(tool_twice name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;HOST_TARGET;HOST_PATH" "SOURCES;INCLUDES")
  list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
  list(TRANSFORM arg_INCLUDES PREPEND ${CMAKE_SOURCE_DIR}/)
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${arg_INCLUDES})
  target_compile_options(${name} PRIVATE ${PROGRAM_COMPILE_OPTIONS})
  target_link_options(${name} PRIVATE ${PROGRAM_LINK_OPTIONS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  install(TARGETS ${name} RUNTIME DESTINATION tools)
  if(CMAKE_HOST_UNIX)
    include(ExternalProject)
    get_filename_component(folder_name ${arg_FOLDER} NAME)
    ExternalProject_Add(${arg_HOST_TARGET}
      SOURCE_DIR ${arg_FOLDER}
      BINARY_DIR ${CMAKE_BINARY_DIR}/host/${folder_name}
      CMAKE_ARGS -DCMAKE_CXX_COMPILER=c++ -DCMAKE_BUILD_TYPE=Release
      INSTALL_COMMAND ""
      BUILD_ALWAYS ON)
    set(${arg_HOST_PATH} ${CMAKE_BINARY_DIR}/host/${folder_name}/${name} PARENT_SCOPE)
  endif()
endfunction()
