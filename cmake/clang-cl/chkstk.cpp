/* chkstk.cpp - the stack probe the compiler calls before a frame larger than
   a page, with the frame's size in EAX.  It touches each page from the top
   down, so the guard page below the stack grows it a page at a time, then
   moves ESP down by the size and returns.  The run time defines it, and the
   clang-cl build has none. */
extern "C" __declspec(naked) void _chkstk(void)
{
    __asm {
        push ecx
        lea ecx, [esp + 8]              // the caller's ESP before the call
        cmp eax, 1000h
        jb last
    probe:
        sub ecx, 1000h
        test dword ptr [ecx], ecx
        sub eax, 1000h
        cmp eax, 1000h
        ja probe
    last:
        sub ecx, eax
        test dword ptr [ecx], ecx
        lea eax, [esp + 4]              // where the return address is
        mov esp, ecx                    // the new top of the stack
        mov ecx, dword ptr [eax - 4]    // ECX as it came
        push dword ptr [eax]            // the return address, on the new top
        sub eax, esp                    // EAX as it came: the size
        ret
    }
}
