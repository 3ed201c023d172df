# host_tool(name SOURCES ... INCLUDES ...): a tool's build for this machine,
# the other half of tool_twice.cmake, in the tool's own CMakeLists.txt.
# Paths are from the top of the source tree; the portable sources build as
# the fuzzers do, with the few names of the Windows C library they use
# spelled as the host's (tests/fuzz/host_compat.h).
set(_host_tool_top ${CMAKE_CURRENT_LIST_DIR}/..)
function(host_tool name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;INCLUDES")
  list(TRANSFORM arg_SOURCES PREPEND ${_host_tool_top}/)
  list(TRANSFORM arg_INCLUDES PREPEND ${_host_tool_top}/)
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${arg_INCLUDES})
  target_compile_options(${name} PRIVATE -O2 -Wall -Wextra -fno-exceptions -fno-rtti
    -include ${_host_tool_top}/tests/fuzz/host_compat.h)
endfunction()
