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
