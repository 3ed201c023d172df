/*
 * agent_frame_test.cpp - the character's frames drawn into a memory bitmap,
 * every pose of every animation and every face and effect: the drawing
 * leaves no GDI object behind.  What it makes and frees is watched through
 * this program's import table, the way the calls reach GDI.
 */
#include <windows.h>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "agent/animations.h"
#include "agent/frame.h"

/* ---- A watch on the GDI objects made and freed ---- */

static std::map<HGDIOBJ, std::string> liveObjects;     /* each with what made it */
// Off until the test's own bitmap and DC are made, so those never enter liveObjects. It holds back
// recording alone: the Watched deletes erase whether it is set or not.
static bool bWatching;

static void Made(HGDIOBJ h, const char *szMaker)
{
    // A maker that fails returns NULL and leaves nothing to free. An entry for it could not be
    // erased again and would count as a leak.
    if (bWatching && h != NULL)
        liveObjects[h] = szMaker;
}

// The real functions, filled in by WATCH before a Watched function can be reached by a call. WATCH
// builds each name from pfn and the function's name, so the spelling has to match.
static decltype(&CreatePen) pfnCreatePen;
static decltype(&CreateSolidBrush) pfnCreateSolidBrush;
static decltype(&CreateFontA) pfnCreateFontA;
static decltype(&CreateCompatibleDC) pfnCreateCompatibleDC;
static decltype(&CreateCompatibleBitmap) pfnCreateCompatibleBitmap;
static decltype(&CreateRectRgn) pfnCreateRectRgn;
static decltype(&DeleteObject) pfnDeleteObject;
static decltype(&DeleteDC) pfnDeleteDC;
static decltype(&GetDC) pfnGetDC;
static decltype(&ReleaseDC) pfnReleaseDC;

static HPEN WINAPI WatchedCreatePen(int iStyle, int cx, COLORREF cr)
{
    HPEN h = pfnCreatePen(iStyle, cx, cr);
    Made(h, "CreatePen");
    return h;
}
static HBRUSH WINAPI WatchedCreateSolidBrush(COLORREF cr)
{
    HBRUSH h = pfnCreateSolidBrush(cr);
    Made(h, "CreateSolidBrush");
    return h;
}
static HFONT WINAPI WatchedCreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                                       DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                                       DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                                       DWORD iPitchAndFamily, LPCSTR szFace)
{
    HFONT h = pfnCreateFontA(cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline, bStrikeOut,
                             iCharSet, iOutPrecision, iClipPrecision, iQuality, iPitchAndFamily, szFace);
    Made(h, "CreateFontA");
    return h;
}
static HDC WINAPI WatchedCreateCompatibleDC(HDC hdc)
{
    HDC h = pfnCreateCompatibleDC(hdc);
    Made(h, "CreateCompatibleDC");
    return h;
}
static HBITMAP WINAPI WatchedCreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    HBITMAP h = pfnCreateCompatibleBitmap(hdc, cx, cy);
    Made(h, "CreateCompatibleBitmap");
    return h;
}
static HRGN WINAPI WatchedCreateRectRgn(int x1, int y1, int x2, int y2)
{
    HRGN h = pfnCreateRectRgn(x1, y1, x2, y2);
    Made(h, "CreateRectRgn");
    return h;
}
// An entry goes only when GDI says the delete worked, so an object that could not be deleted goes
// on being counted. Erasing a handle that was made before the watch began does nothing.
static BOOL WINAPI WatchedDeleteObject(HGDIOBJ h)
{
    BOOL b = pfnDeleteObject(h);
    if (b)
        liveObjects.erase(h);
    return b;
}
static BOOL WINAPI WatchedDeleteDC(HDC h)
{
    BOOL b = pfnDeleteDC(h);
    if (b)
        liveObjects.erase(h);
    return b;
}
// A DC from GetDC is borrowed, not created, but one that is not given back stays in use, so it is
// counted until ReleaseDC succeeds.
static HDC WINAPI WatchedGetDC(HWND hWnd)
{
    HDC h = pfnGetDC(hWnd);
    Made(h, "GetDC");
    return h;
}
static int WINAPI WatchedReleaseDC(HWND hWnd, HDC hdc)
{
    int n = pfnReleaseDC(hWnd, hdc);
    if (n)
        liveObjects.erase(hdc);
    return n;
}

/* Points this program's import of szModule!szName at pfnWatched; answers
   the function it called before, NULL if it imports no such function. */
static void *Redirect(const char *szModule, const char *szName, void *pfnWatched)
{
    // The program's own module, so calls made from other DLLs are not redirected. The positions in
    // its headers are offsets from this base, hence the additions below.
    BYTE *pbBase = (BYTE *)GetModuleHandleA(NULL);
    void *pfnReal = (void *)GetProcAddress(GetModuleHandleA(szModule), szName);
    IMAGE_NT_HEADERS *pNt = (IMAGE_NT_HEADERS *)(pbBase + ((IMAGE_DOS_HEADER *)pbBase)->e_lfanew);
    IMAGE_DATA_DIRECTORY dir = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The import descriptors end with one whose Name is 0. If szModule has no function szName,
    // pfnReal is NULL, the loop does not run and the answer is NULL.
    for (IMAGE_IMPORT_DESCRIPTOR *pImport = (IMAGE_IMPORT_DESCRIPTOR *)(pbBase + dir.VirtualAddress);
         pfnReal != NULL && pImport->Name != 0; pImport++) {
        if (lstrcmpiA((const char *)(pbBase + pImport->Name), szModule) != 0)
            continue;
        // The loader has put the functions' addresses in this array, so the slot is found by
        // comparing addresses, not names. A zero entry ends the array.
        for (IMAGE_THUNK_DATA *pThunk = (IMAGE_THUNK_DATA *)(pbBase + pImport->FirstThunk); pThunk->u1.Function != 0;
             pThunk++) {
            if ((void *)pThunk->u1.Function != pfnReal)
                continue;
            DWORD dwOld;
            // The import table may be read-only once the program is loaded, so its protection is
            // lifted for the one write and then put back.
            VirtualProtect(&pThunk->u1.Function, sizeof pThunk->u1.Function, PAGE_READWRITE, &dwOld);
            pThunk->u1.Function = (ULONG_PTR)pfnWatched;
            VirtualProtect(&pThunk->u1.Function, sizeof pThunk->u1.Function, dwOld, &dwOld);
            return pfnReal;
        }
    }
    return NULL;
}

// WATCH("gdi32.dll", CreatePen) redirects CreatePen to WatchedCreatePen, keeps the real function
// in pfnCreatePen, and is true if the import was found.
#define WATCH(module, name) (pfn##name = (decltype(pfn##name))Redirect(module, #name, (void *)Watched##name)) != NULL

static bool WatchGdi(void)
{
    // A static initialiser runs once, which matters: a second Redirect would look for the real
    // address, find the watched one in its slot and answer NULL. The first function not imported
    // ends the chain and makes the whole false.
    static bool bRedirected = WATCH("gdi32.dll", CreatePen) && WATCH("gdi32.dll", CreateSolidBrush) &&
                              WATCH("gdi32.dll", CreateFontA) && WATCH("gdi32.dll", CreateCompatibleDC) &&
                              WATCH("gdi32.dll", CreateCompatibleBitmap) && WATCH("gdi32.dll", CreateRectRgn) &&
                              WATCH("gdi32.dll", DeleteObject) && WATCH("gdi32.dll", DeleteDC) &&
                              WATCH("user32.dll", GetDC) && WATCH("user32.dll", ReleaseDC);
    return bRedirected;
}

// The makers' names, one for each live object and each after a space, so two pens left over read "
// CreatePen CreatePen".
static std::string Leftovers(void)
{
    std::string str;
    for (const auto &object : liveObjects)
        str += " " + object.second;
    return str;
}

/* ---- The frames ---- */

TEST(AgentFrame, EveryPoseDrawnLeavesNoGdiObjectBehind)
{
    ASSERT_TRUE(WatchGdi()) << "the program does not reach GDI through its import table";
    HDC hdc = CreateCompatibleDC(NULL);
    // Made to match the screen's DC: a bitmap made to match a new memory DC would be monochrome,
    // and the colour checks at the end need colours.
    HBITMAP hbm = CreateCompatibleBitmap(GetDC(NULL), CHARACTER_WIDTH, CHARACTER_HEIGHT);
    HGDIOBJ hbmOld = SelectObject(hdc, hbm);

    liveObjects.clear();
    bWatching = true;
    ASSERT_TRUE(FrameToolsMake());
    // The tools live from frame to frame, so their number is the level to which each frame has to
    // return.
    size_t cTools = liveObjects.size();
    std::string strTools = Leftovers();

    int cFrames = 0, cLeaking = 0;
    std::string strFirstLeak;
    auto draw = [&](const Pose &pose, const std::string &strWhat) {
        DrawFrame(hdc, &pose);
        cFrames++;
        // cTools stays fixed, so an object left by frame 10 makes frame 11 and those after it
        // count as leaking too, until it is freed. That is why the first one alone is described.
        if (liveObjects.size() != cTools && cLeaking++ == 0)
            strFirstLeak = strWhat + " left" + Leftovers() + " beside the tools'" + strTools;
    };
    /* 0 and one past the last play the neutral gesture. */
    for (int nAnimation = 0; nAnimation <= ANIMATION_COUNT + 1; nAnimation++) {
        // Goes past the end on purpose: an animation of 100 ms is drawn at 0, 20 and so on up to
        // 140 ms.
        for (int ms = 0; ms <= AnimationLength(nAnimation) + 40; ms += 20) {
            Pose pose;
            AnimationPose(nAnimation, ms, &pose);
            draw(pose, "animation " + std::to_string(nAnimation) + " at " + std::to_string(ms) + " ms");
        }
    }
    /* Every face and effect, at times that show each effect's every phase. */
    for (int nEffect = EFFECT_NONE; nEffect <= EFFECT_CLAP; nEffect++) {
        // Runs as long as the longer of the two lists; once the shorter is used up, its part of
        // the face stays at the open eyes or the smile.
        for (int i = 0; i <= EYES_ANGRY || i <= MOUTH_GRIN; i++) {
            Pose pose;
            RestPose(&pose);
            pose.nEffect = nEffect;
            pose.nEyes = i <= EYES_ANGRY ? i : EYES_OPEN;
            pose.nMouth = i <= MOUTH_GRIN ? i : MOUTH_SMILE;
            pose.msEffect = i * 137;
            draw(pose, "effect " + std::to_string(nEffect) + ", face " + std::to_string(i));
        }
    }
    EXPECT_EQ(0, cLeaking) << cLeaking << " of " << cFrames << " frames; the first: " << strFirstLeak;

    /* It drew: key colour round the robot, something else in its middle. */
    EXPECT_EQ(KEY_COLOUR, GetPixel(hdc, 0, 0));
    EXPECT_NE(KEY_COLOUR, GetPixel(hdc, CHARACTER_WIDTH / 2, CHARACTER_HEIGHT * 2 / 3));

    // The watch is still on here, so whatever is left in liveObjects afterwards is a tool that was
    // not freed.
    FrameToolsFree();
    bWatching = false;
    EXPECT_TRUE(liveObjects.empty()) << "left after FrameToolsFree:" << Leftovers();

    // The DC's first bitmap goes back in before hbm is deleted, as a bitmap should not be deleted
    // while it is selected into a DC.
    SelectObject(hdc, hbmOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
}
