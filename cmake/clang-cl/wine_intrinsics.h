/*
 * wine_intrinsics.h - included before everything in the clang-cl build.
 *
 * Wine's winnt.h defines these intrinsics as inline functions; clang has them
 * built in and refuses the definitions in C++. Renamed, Wine's own are used.
 */
#define _InterlockedAnd64 wine_InterlockedAnd64
#define _InterlockedOr64 wine_InterlockedOr64
#define _InterlockedXor64 wine_InterlockedXor64
#define _InterlockedIncrement64 wine_InterlockedIncrement64
#define _InterlockedDecrement64 wine_InterlockedDecrement64
#define _InterlockedExchangeAdd64 wine_InterlockedExchangeAdd64
#define _InterlockedExchangePointer wine_InterlockedExchangePointer
#define _InterlockedCompareExchangePointer wine_InterlockedCompareExchangePointer
