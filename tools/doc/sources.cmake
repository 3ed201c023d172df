# tolvane-doc's sources, for the host build (CMakeLists.txt beside) and the
# Windows one (doc.cmake): its own and the stand-in's document core, with
# the seam of the platform it is built for.  Paths from the top of the
# source tree.
include(${CMAKE_CURRENT_LIST_DIR}/../../standin/document/core.cmake)
set(DOC_SOURCES tools/doc/tolvane_doc.cpp ${DOCUMENT_CORE_SOURCES})
list(TRANSFORM DOC_SOURCES REPLACE "^document/" "standin/document/")
set(DOC_INCLUDES standin standin/document library)
