# One tolvane_add_test run, by ctest: cmake -DPROGRAM=... -P tolvane-run-test.cmake
# The program runs beside the stand-in, quiet, with its journal, output and
# documents in FOLDER (made afresh); then the checker reads the journal
# against EXPECT, and its report is the test's verdict.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/documents)
# Wine and the program start in the test's folder.
set(cwd ${FOLDER})
get_filename_component(dll_folder ${DLL} DIRECTORY)
string(REPLACE "|" ";" results "${RESULTS}")
string(REPLACE "|" ";" args "${ARGS}")

# What the stand-in reads is named as the program sees it: Wine's Z: is /.
function(as_windows out path)
  if(WINE)
    string(REPLACE "/" "\\" path "Z:${path}")
  else()
    file(TO_NATIVE_PATH "${path}" path)
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# run(LOG command...): runs a program, natively or under Wine, its output
# into LOG (under Wine, through a file: Wine's helper processes outlive the
# program and would hold ctest's pipes open), and prints that output.
function(run log)
  if(WINE)
    set(command ${WINE} ${ARGN})
    set(input INPUT_FILE /dev/null)
  else()
    set(command ${ARGN})
    set(input)
  endif()
  execute_process(COMMAND ${command} ${input} WORKING_DIRECTORY ${cwd} OUTPUT_FILE ${log} ERROR_FILE ${log}.err RESULT_VARIABLE status)
  file(READ ${log} out)
  file(READ ${log}.err err)
  file(WRITE ${log} "${out}${err}")
  file(REMOVE ${log}.err)
  message("${out}${err}")
  set(status ${status} PARENT_SCOPE)
endfunction()

if(WINE)
  set(ENV{WINEPREFIX} ${WINEPREFIX})
  set(ENV{WINEDEBUG} -all)
  # No offers to install Mono or Gecko, which nobody could answer.
  set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")
  # Made by the first test of the build, under a lock: tests may run side by side.
  file(MAKE_DIRECTORY ${WINEPREFIX}.lock)
  file(LOCK ${WINEPREFIX}.lock/lock GUARD PROCESS TIMEOUT 300)
  # The registry's files come only as the wineserver ends: a mark of our own
  # says that wineboot made the prefix whole.
  if(NOT EXISTS ${WINEPREFIX}.lock/made)
    message("making the Wine prefix ${WINEPREFIX}")
    run(${FOLDER}/wineboot.txt wineboot --init)
    if(NOT status EQUAL 0 OR NOT EXISTS ${WINEPREFIX}/drive_c)
      message(FATAL_ERROR "wineboot made no Wine prefix in ${WINEPREFIX} (exit ${status})")
    endif()
    file(WRITE ${WINEPREFIX}.lock/made "")
  endif()
  file(LOCK ${WINEPREFIX}.lock/lock RELEASE)
  as_windows(dll_path ${dll_folder})
  set(ENV{WINEPATH} "${dll_path}")
else()
  set(ENV{PATH} "${dll_folder};$ENV{PATH}")
endif()

set(journal ${FOLDER}/journal.txt)
file(WRITE ${journal} "")
as_windows(journal_path ${journal})
as_windows(expect_path ${EXPECT})
as_windows(output_path ${FOLDER}/documents)
set(ENV{TOLVANE_QUIET} 1)
set(ENV{TOLVANE_JOURNAL} "${journal_path}")
set(ENV{TOLVANE_JOURNAL_FORMAT} text)
set(ENV{TOLVANE_EXPECT} "${expect_path}")
set(ENV{TOLVANE_OUTPUT} "${output_path}")
set(ENV{TOLVANE_RESULTS} "${results}")
foreach(setting TOLVANE_EXPECT_EXITCODE TOLVANE_SNAPSHOTS)
  unset(ENV{${setting}})
endforeach()

run(${FOLDER}/output.txt ${PROGRAM} ${args})
set(program_status ${status})
set(program_wine ${WINE})     # the checker's part below may clear WINE

# The checker: a Windows one runs as the program did, a host one natively
# on the files' own paths.  It starts beside the expectation file, so that
# its report names the file's lines by the file's own name.
get_filename_component(cwd ${EXPECT} DIRECTORY)
get_filename_component(check_expect ${EXPECT} NAME)
if(WINE AND CHECK MATCHES "\\.[Ee][Xx][Ee]$")
  set(check_journal ${journal_path})
else()
  set(check_journal ${journal})
  if(NOT CHECK MATCHES "\\.[Ee][Xx][Ee]$")
    set(WINE)
  endif()
endif()
run(${FOLDER}/check.txt ${CHECK} ${check_expect} ${check_journal})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the calls were not as ${EXPECT} expects (tolvane-check exit ${status}); "
    "the journal is ${journal}")
endif()
if(NOT EXITCODE)
  set(EXITCODE 0)
endif()
if(NOT program_status EQUAL EXITCODE)
  message(FATAL_ERROR "${PROGRAM} ended with exit code ${program_status}, not ${EXITCODE}; "
    "its output is ${FOLDER}/output.txt")
endif()

# DUMP: the saved document in words, by tolvane-doc as the checker runs,
# against the file; a miss names the file's first line that differs.
if(NOT DUMP)
  return()
endif()
set(document ${FOLDER}/documents/${DOCUMENT}.rtf)
if(NOT EXISTS ${document})
  message(FATAL_ERROR "${PROGRAM} saved no ${DOCUMENT}.rtf for ${DUMP} to assert (in ${FOLDER}/documents)")
endif()
set(doc_command ${DOC})
if(program_wine AND DOC MATCHES "\\.[Ee][Xx][Ee]$")
  set(WINE ${program_wine})
  as_windows(document ${document})
  set(doc_command ${WINE} ${DOC})
endif()
set(dumped ${FOLDER}/dump.txt)
execute_process(COMMAND ${doc_command} ${document} INPUT_FILE /dev/null OUTPUT_FILE ${dumped} ERROR_VARIABLE err
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tolvane-doc could not read ${document} (exit ${status}): ${err}")
endif()
file(READ ${DUMP} want)
file(READ ${dumped} got)
string(REPLACE "\r\n" "\n" want "${want}")
if(NOT want STREQUAL got)
  # The first line that differs, counted from 1.
  set(line 1)
  set(same_so_far 1)
  while(same_so_far)
    string(FIND "${want}" "\n" want_end)
    string(FIND "${got}" "\n" got_end)
    string(SUBSTRING "${want}" 0 ${want_end} want_line)
    string(SUBSTRING "${got}" 0 ${got_end} got_line)
    if(NOT want_line STREQUAL got_line OR want_end EQUAL -1 OR got_end EQUAL -1)
      set(same_so_far 0)
      break()
    endif()
    math(EXPR want_end "${want_end} + 1")
    math(EXPR got_end "${got_end} + 1")
    string(SUBSTRING "${want}" ${want_end} -1 want)
    string(SUBSTRING "${got}" ${got_end} -1 got)
    math(EXPR line "${line} + 1")
  endwhile()
  get_filename_component(dump_name ${DUMP} NAME)
  message(FATAL_ERROR "${dump_name}:${line}: the saved ${DOCUMENT}.rtf differs\n"
    "  expected: ${want_line}\n  got:      ${got_line}\n"
    "The whole dump is ${dumped}: copy it over ${DUMP} to take the document as it is.")
endif()
