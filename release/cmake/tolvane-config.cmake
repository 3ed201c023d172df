# find_package(tolvane): the library's header and import library as the
# imported target tolvane::tolvane, and tolvane_add_test(), which runs a
# program on the stand-in tolvane.dll and checks its journal.  Found in the
# release zip unpacked or an install tree (cmake --install), both laid out
# alike: library/, standin/, tools/, and this file in lib/cmake/tolvane/.
get_filename_component(_tolvane_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)

# The library is a 32-bit DLL: a 64-bit program could not load it.
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(tolvane_FOUND FALSE)
  set(tolvane_NOT_FOUND_MESSAGE "tolvane.dll is a 32-bit library; this project makes "
    "${CMAKE_SIZEOF_VOID_P}-byte pointers. Configure for 32-bit x86 (i686 mingw-w64, or Win32).")
  return()
endif()

set(TOLVANE_INCLUDE_DIR ${_tolvane_prefix}/library)
# Visual Studio links tolvane.lib, mingw-w64 libtolvane.a; both name the same
# functions of tolvane.dll.
if(MSVC)
  set(TOLVANE_IMPORT_LIBRARY ${_tolvane_prefix}/library/tolvane.lib)
else()
  set(TOLVANE_IMPORT_LIBRARY ${_tolvane_prefix}/library/libtolvane.a)
endif()
set(TOLVANE_STANDIN_DLL ${_tolvane_prefix}/standin/tolvane.dll)
foreach(_tolvane_file ${TOLVANE_INCLUDE_DIR}/tolvane.h ${TOLVANE_IMPORT_LIBRARY} ${TOLVANE_STANDIN_DLL})
  if(NOT EXISTS ${_tolvane_file})
    set(tolvane_FOUND FALSE)
    set(tolvane_NOT_FOUND_MESSAGE "the package in ${_tolvane_prefix} lacks ${_tolvane_file}")
    return()
  endif()
endforeach()

if(NOT TARGET tolvane::tolvane)
  add_library(tolvane::tolvane UNKNOWN IMPORTED)
  set_target_properties(tolvane::tolvane PROPERTIES
    IMPORTED_LOCATION ${TOLVANE_IMPORT_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${TOLVANE_INCLUDE_DIR})
endif()

# The checker: TOLVANE_CHECK names another (one built for this machine, say);
# otherwise the package's Windows one, run as the programs are.
set(TOLVANE_CHECK "${_tolvane_prefix}/tools/tolvane-check.exe" CACHE FILEPATH
  "tolvane-check that tolvane_add_test runs on each journal (a .exe runs under Wine off Windows)")

# The reader of documents that DUMP asserts with: TOLVANE_DOC names another
# (one built for this machine, say); otherwise the package's Windows one.
set(TOLVANE_DOC "${_tolvane_prefix}/tools/tolvane-doc.exe" CACHE FILEPATH
  "tolvane-doc that tolvane_add_test's DUMP runs on the saved document (a .exe runs under Wine off Windows)")

# Off Windows the programs run under Wine, in a prefix of this build's own.
if(NOT CMAKE_HOST_WIN32)
  find_program(TOLVANE_WINE NAMES wine wine-stable)
  set(TOLVANE_WINEPREFIX ${CMAKE_BINARY_DIR}/tolvane-wine CACHE PATH
    "Wine prefix of tolvane_add_test's runs: made by the first, kept for the next")
endif()

set(_tolvane_run_test ${CMAKE_CURRENT_LIST_DIR}/tolvane-run-test.cmake)

# tolvane_add_test(NAME name PROGRAM target-or-path EXPECT file
#                  [DUMP file [DOCUMENT title]]
#                  [RESULTS "NAME=V;..."] [EXITCODE code] [TIMEOUT seconds] [ARGS ...])
# Each run has its folder, <build>/tolvane-tests/<name>, made afresh: the
# journal, the program's output, its documents.  The program is to end with
# EXITCODE, 0 unless given.  With DUMP, the document it saved as
# <title>.rtf (DOCUMENT, Document1 unless given) must also hold what the
# file says, in tolvane-doc's words: the run's own is dump.txt.
function(tolvane_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;PROGRAM;EXPECT;DUMP;DOCUMENT;TIMEOUT;EXITCODE" "RESULTS;ARGS")
  foreach(required NAME PROGRAM EXPECT)
    if(NOT arg_${required})
      message(FATAL_ERROR "tolvane_add_test: ${required} is missing")
    endif()
  endforeach()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tolvane_add_test(${arg_NAME}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(TARGET ${arg_PROGRAM})
    set(program $<TARGET_FILE:${arg_PROGRAM}>)
  else()
    get_filename_component(program ${arg_PROGRAM} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  get_filename_component(expect ${arg_EXPECT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(dump)
  if(arg_DUMP)
    get_filename_component(dump ${arg_DUMP} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  elseif(arg_DOCUMENT)
    message(FATAL_ERROR "tolvane_add_test(${arg_NAME}): DOCUMENT names the document that DUMP asserts; DUMP is missing")
  endif()
  if(NOT arg_DOCUMENT)
    set(arg_DOCUMENT Document1)
  endif()
  if(NOT CMAKE_HOST_WIN32 AND NOT TOLVANE_WINE)
    message(FATAL_ERROR "tolvane_add_test(${arg_NAME}): no Wine to run the program with (set TOLVANE_WINE)")
  endif()
  # Lists go through as |-separated, so that ';' in RESULTS stays one argument.
  string(REPLACE ";" "|" results "${arg_RESULTS}")
  string(REPLACE ";" "|" args "${arg_ARGS}")
  add_test(NAME ${arg_NAME} COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=${program} -DEXPECT=${expect} -DDLL=${TOLVANE_STANDIN_DLL} -DCHECK=${TOLVANE_CHECK}
    -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/tolvane-tests/${arg_NAME}
    -DWINE=${TOLVANE_WINE} -DWINEPREFIX=${TOLVANE_WINEPREFIX}
    "-DRESULTS=${results}" "-DARGS=${args}" "-DEXITCODE=${arg_EXITCODE}"
    -DDUMP=${dump} -DDOC=${TOLVANE_DOC} "-DDOCUMENT=${arg_DOCUMENT}"
    -P ${_tolvane_run_test})
  if(arg_TIMEOUT)
    set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()
