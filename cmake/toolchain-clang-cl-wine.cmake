# The Visual Studio build, tried on Linux: Debian's clang-cl and lld-link make
# 32-bit programs as cl and link do, against the Windows and C run-time
# headers and the i386 import libraries of Debian's Wine (libwine-dev:i386).
# That package has headers of C only, and no start-up code: see clang-cl/.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)

set(CMAKE_C_COMPILER clang-cl-14)
set(CMAKE_CXX_COMPILER clang-cl-14)
set(CMAKE_C_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_RC_COMPILER llvm-rc-14)
set(CMAKE_LINKER lld-link-14)
set(CMAKE_AR llvm-lib-14)
set(CMAKE_MT llvm-mt-14)
# llvm-lib 14 has no /def: LLVM's dlltool makes the same import library.
set(CMAKE_DLLTOOL llvm-dlltool-14)

set(WINE_INCLUDE /usr/include/wine/wine)
set(WINE_LIBRARIES /usr/lib/i386-linux-gnu/wine/i386-windows)
set(CLANG_CL_DIR ${CMAKE_CURRENT_LIST_DIR}/clang-cl)

# /Zl /GS-: no default run-time library and no security cookie, since nothing
# here provides them; the C functions come from ucrtbase.dll, the C run time
# that Visual Studio builds share (the GNU build uses msvcrt.dll).
set(CMAKE_C_FLAGS_INIT "-imsvc ${WINE_INCLUDE}/msvcrt -imsvc ${WINE_INCLUDE}/windows /Zl /GS-")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT} /FI${CLANG_CL_DIR}/wine_intrinsics.h")
set(CMAKE_RC_FLAGS_INIT "/I${WINE_INCLUDE}/windows /I${WINE_INCLUDE}/msvcrt")
# lld-link wants NAME.lib; Wine's import libraries are libNAME.a, and they
# carry no safe exception handler tables.
set(WINE_LIB_LINKS ${CMAKE_BINARY_DIR}/wine-lib)
file(MAKE_DIRECTORY ${WINE_LIB_LINKS})
file(GLOB wine_libraries RELATIVE ${WINE_LIBRARIES} ${WINE_LIBRARIES}/lib*.a)
foreach(library IN LISTS wine_libraries)
  string(REGEX REPLACE "^lib(.*)\\.a$" "\\1.lib" name ${library})
  file(CREATE_LINK ${WINE_LIBRARIES}/${library} ${WINE_LIB_LINKS}/${name} SYMBOLIC)
endforeach()
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "/libpath:${WINE_LIB_LINKS} /defaultlib:ucrtbase.lib /safeseh:no /manifest:no")
endforeach()
# Without start-up code nothing links on its own: the compiler checks make
# libraries instead.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The start-up code this build adds to every program and DLL (Visual Studio
# links its own run time's), and no C++ library for the tests and helpers.
set(CMAKE_PROJECT_tolvane_demos_INCLUDE ${CLANG_CL_DIR}/startup.cmake)
set(TOLVANE_PROGRAMS_ONLY ON)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
