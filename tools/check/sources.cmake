# tolvane-check's sources, for the host build (CMakeLists.txt beside) and
# the Windows one (the main build): its own, and the stand-in's reader and
# follower of expectation files and its journal line, with the tests'
# readers of text and JSON journal lines.  Paths from the top of the source
# tree.
set(CHECK_SOURCES
  tools/check/tolvane_check.cpp tools/check/check_report.cpp tools/check/check_accept.cpp tools/check/check_compare.cpp
  tools/check/journal_source.cpp tools/check/mask_paths.cpp
  standin/expect_file.cpp standin/expect_match.cpp standin/journal_line.cpp standin/function_table.cpp
  tests/support/journal_line_reader.cpp tests/support/json_reader.cpp)
set(CHECK_INCLUDES tools/check standin library tests/support)
