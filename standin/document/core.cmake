# The document core (model, RTF, pictures, text), included by
# standin/CMakeLists.txt and by the fuzz build (tests/fuzz): it builds on any
# host through seam.h; seam_win32.cpp is its Windows side, seam_host.cpp the
# others'.  Paths are from standin/.
set(DOCUMENT_CORE_SOURCES document/model.cpp document/format_table.cpp document/text_buffer.cpp document/code_pages.cpp
  document/rtf_words.cpp document/rtf_write.cpp document/rtf_read.cpp document/rtf_kept.cpp document/rtf_fallback.cpp
  document/picture.cpp document/standard_colours.cpp document/reading.cpp document/dump.cpp)
