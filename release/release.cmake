# The release zip, tolvane-demos-<version>-win32.zip, made by CPack
# ("cmake --build --preset <preset> --target package"): the five demos at the
# top, where the real tolvane.dll goes beside them; the library's interface
# and import libraries in library/; our stand-in in a folder of its own, so
# that nobody takes it for the real one; in lib/cmake/tolvane/ what
# find_package(tolvane) reads.
install(TARGETS ${DEMOS} RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/README-windows.txt DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/library/tolvane.h ${TOLVANE_DEF} ${TOLVANE_IMPLIB} DESTINATION library)
install(FILES $<TARGET_FILE:tolvane> DESTINATION standin)
# find_package(tolvane) in other projects, from the zip unpacked or an install
# tree alike (see examples/own_document).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/cmake/tolvane-config.cmake ${CMAKE_CURRENT_LIST_DIR}/cmake/tolvane-run-test.cmake
        DESTINATION lib/cmake/tolvane)

# The GNU build adds the import library Visual Studio links, when LLVM's
# dlltool is there to make it (the GNU one makes only its own kind).
if(NOT MSVC)
  find_program(LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14)
  if(LLVM_DLLTOOL)
    set(TOLVANE_MSVC_IMPLIB ${CMAKE_BINARY_DIR}/library/tolvane.lib)
    add_import_library(${TOLVANE_MSVC_IMPLIB} ${LLVM_DLLTOOL})
    add_custom_target(tolvane_msvc_import_lib ALL DEPENDS ${TOLVANE_MSVC_IMPLIB})
    install(FILES ${TOLVANE_MSVC_IMPLIB} DESTINATION library)
  else()
    message(STATUS "No llvm-dlltool: the zip holds no tolvane.lib for Visual Studio")
  endif()
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tolvane-demos)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME tolvane-demos-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
