/* fltused.cpp - the symbol the compiler asks for wherever floating point is
   used; the run time defines it, and the clang-cl build has none. */
extern "C" int _fltused = 0;
