/*
 * e2e_test.cpp - the real programs under Wine with the stand-in tolvane.dll,
 * driven from outside as a person would drive them.
 */
#include <windows.h>
#include <stdio.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "all_demos.h"
#include "demo_process.h"
#include "desktop.h"
#include "rtf_reader.h"
#include "scenario.h"
#include "tool_window.h"

/* A failed test may leave its program running; the next must not meet it. */
class EndDemosAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo &) override { EndAllDemos(); }
};
static const bool bListening =
    (testing::UnitTest::GetInstance()->listeners().Append(new EndDemosAfterEachTest), true);

static const DWORD msWindow = 15000;   /* a cold start of Wine can be slow */
static const DWORD msPress = 30000;
static const DWORD msExit = 15000;

static void PrintTo(const DemoDefinition *pDemo, std::ostream *pos)
{
    *pos << pDemo->szProgram;
}

static std::string ProgramName(const testing::TestParamInfo<const DemoDefinition *> &info)
{
    return info.param->szProgram;
}

/* ---- Every scenario of every demo, through the real program ---- */

struct DemoScenario {
    const DemoDefinition *pDemo;
    const Scenario *pScenario;
};

static void PrintTo(const DemoScenario &run, std::ostream *pos)
{
    *pos << run.pDemo->szProgram << " " << run.pScenario->szName;
}

static std::vector<DemoScenario> AllScenarios(void)
{
    std::vector<DemoScenario> runs;
    for (size_t i = 0; i < sizeof apDemos / sizeof apDemos[0]; i++)
        for (size_t j = 0; j < apDemos[i]->cScenarios; j++)
            runs.push_back(DemoScenario{ apDemos[i], &apDemos[i]->pScenarios[j] });
    return runs;
}

class ProgramScenario : public testing::TestWithParam<DemoScenario> {};

TEST_P(ProgramScenario, MakesTheCallsOfEachPressAndEnds)
{
    const DemoDefinition &demo = *GetParam().pDemo;
    const Scenario &scenario = *GetParam().pScenario;
    DemoProcess process;
    ASSERT_TRUE(StartDemo(demo.szProgram, scenario.szResults, &process)) << demo.szProgram;
    ASSERT_TRUE(WaitForDemoWindow(&process, msWindow)) << "no window with four buttons";

    size_t i;
    for (i = 0; scenario.pSteps[i].nButton != 0; i++) {
        const Step &step = scenario.pSteps[i];
        std::string strContext = StepContext(scenario, i);
        BoxWatcherStart(process.pi.dwProcessId);
        bool bHandled = PressButton(process.buttons[step.nButton - 1], msPress);
        std::vector<BoxSeen> boxes = BoxWatcherStop();
        EXPECT_TRUE(bHandled) << strContext << ": the press was not handled in time";
        ExpectBoxes(strContext, step.szAnswer, boxes);
        ExpectCalls(strContext.c_str(), step.pCalls, JournalTake(&process.journal));
    }
    ASSERT_EQ(4, scenario.pSteps[i - 1].nButton) << "a scenario ends with Quit";

    EXPECT_EQ(0u, WaitForDemoExit(&process, msExit)) << "exit code after Quit";
    static const ExpectedCall nothing[] = { END_OF_CALLS };
    ExpectCalls("after the program ended", nothing, JournalTake(&process.journal));
}

INSTANTIATE_TEST_SUITE_P(
    Run, ProgramScenario, testing::ValuesIn(AllScenarios()),
    [](const testing::TestParamInfo<DemoScenario> &info) {
        return std::string(info.param.pDemo->szProgram) + "_" + info.param.pScenario->szName;
    });

/* ---- The window, the buttons, the icon and the executable itself ---- */

class Program : public testing::TestWithParam<const DemoDefinition *> {};

/* The window as each build's WinMain made it; the shell's tests check the GNU
   build's shell in process against the same table. */
TEST_P(Program, ShowsItsToolWindowAndButtons)
{
    const DemoDefinition &demo = *GetParam();
    DemoProcess process;
    ASSERT_TRUE(StartDemo(demo.szProgram, NULL, &process));
    ASSERT_TRUE(WaitForDemoWindow(&process, msWindow));
    HWND hWnd = process.hMainWnd;

    ExpectToolWindow(hWnd);
    /* The class's brush and icon are not readable from another process under
       Wine; the shell's own tests check them in process. */
    for (int i = 0; i < 4; i++)
        ExpectToolButton(hWnd, process.buttons[i], i, demo.aszLabels[i]);

    EXPECT_TRUE(PressButton(process.buttons[3], msPress));
    EXPECT_EQ(0u, WaitForDemoExit(&process, msExit));
}

/* The DLLs a PE file imports from, as its import directory names them. */
static std::vector<std::string> ImportedDlls(const std::string &image, const IMAGE_NT_HEADERS32 *pNt)
{
    std::vector<std::string> dlls;
    const IMAGE_DATA_DIRECTORY &dir = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const IMAGE_SECTION_HEADER *pSections = IMAGE_FIRST_SECTION(pNt);
    auto FileOffset = [&](DWORD rva) -> size_t {
        for (int i = 0; i < pNt->FileHeader.NumberOfSections; i++) {
            const IMAGE_SECTION_HEADER &s = pSections[i];
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData)
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return 0;
    };
    size_t ofs = FileOffset(dir.VirtualAddress);
    for (; ofs != 0 && ofs + sizeof(IMAGE_IMPORT_DESCRIPTOR) <= image.size(); ofs += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const IMAGE_IMPORT_DESCRIPTOR *pImport = (const IMAGE_IMPORT_DESCRIPTOR *)&image[ofs];
        if (pImport->Name == 0)
            break;
        size_t ofsName = FileOffset(pImport->Name);
        if (ofsName == 0 || ofsName >= image.size())
            break;
        std::string strName(&image[ofsName]);
        CharLowerA(&strName[0]);
        dlls.push_back(strName);
    }
    return dlls;
}

TEST_P(Program, IsASmall32BitGuiProgramNeedingOnlyThePlatformAndTolvane)
{
    std::string image = ReadFileBytes(ProgramPath(GetParam()->szProgram));
    ASSERT_GT(image.size(), sizeof(IMAGE_DOS_HEADER));
    EXPECT_LE(image.size(), 32u * 1024) << "size budget";

    const IMAGE_DOS_HEADER *pDos = (const IMAGE_DOS_HEADER *)&image[0];
    ASSERT_EQ(IMAGE_DOS_SIGNATURE, pDos->e_magic);
    const IMAGE_NT_HEADERS32 *pNt = (const IMAGE_NT_HEADERS32 *)&image[pDos->e_lfanew];
    ASSERT_EQ(IMAGE_NT_SIGNATURE, pNt->Signature);
    EXPECT_EQ(IMAGE_FILE_MACHINE_I386, pNt->FileHeader.Machine);
    EXPECT_EQ(IMAGE_NT_OPTIONAL_HDR32_MAGIC, pNt->OptionalHeader.Magic);
    EXPECT_EQ(IMAGE_SUBSYSTEM_WINDOWS_GUI, pNt->OptionalHeader.Subsystem);

    std::vector<std::string> dlls = ImportedDlls(image, pNt);
    /* The C run time: msvcrt.dll, which the GNU build's start-up code always
       imports; another build's, named by TOLVANE_DEMO_RUNTIME (ucrtbase.dll in
       the clang-cl one), only where a demo calls a C function. */
    std::vector<std::string> expected = { "kernel32.dll", "msvcrt.dll", "tolvane.dll", "user32.dll" };
    char szRuntime[MAX_PATH];
    DWORD cch = GetEnvironmentVariableA("TOLVANE_DEMO_RUNTIME", szRuntime, sizeof szRuntime);
    if (cch > 0 && cch < sizeof szRuntime) {
        expected.erase(std::remove(expected.begin(), expected.end(), std::string("msvcrt.dll")), expected.end());
        dlls.erase(std::remove(dlls.begin(), dlls.end(), std::string(szRuntime)), dlls.end());
    }
    std::sort(dlls.begin(), dlls.end());
    EXPECT_EQ(expected, dlls);
}

#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE bWidth, bHeight, bColorCount, bReserved;
    WORD wPlanes, wBitCount;
    DWORD dwBytesInRes;
    WORD nId;
};
struct IconGroup {
    WORD idReserved, idType, idCount;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

TEST_P(Program, CarriesIcon710InSixteenStandardColours)
{
    static const RGBQUAD aStandard[16] = {
        { 0x00, 0x00, 0x00, 0 }, { 0x00, 0x00, 0x80, 0 }, { 0x00, 0x80, 0x00, 0 }, { 0x00, 0x80, 0x80, 0 },
        { 0x80, 0x00, 0x00, 0 }, { 0x80, 0x00, 0x80, 0 }, { 0x80, 0x80, 0x00, 0 }, { 0xc0, 0xc0, 0xc0, 0 },
        { 0x80, 0x80, 0x80, 0 }, { 0x00, 0x00, 0xff, 0 }, { 0x00, 0xff, 0x00, 0 }, { 0x00, 0xff, 0xff, 0 },
        { 0xff, 0x00, 0x00, 0 }, { 0xff, 0x00, 0xff, 0 }, { 0xff, 0xff, 0x00, 0 }, { 0xff, 0xff, 0xff, 0 },
    };  /* blue, green, red: the order a DIB keeps them in */
    const WORD wLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK);

    HMODULE hModule = LoadLibraryExA(ProgramPath(GetParam()->szProgram).c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(hModule != NULL);
    HRSRC hGroup = FindResourceExA(hModule, (LPCSTR)RT_GROUP_ICON, MAKEINTRESOURCEA(710), wLanguage);
    ASSERT_TRUE(hGroup != NULL) << "group icon 710 in English (United Kingdom)";
    const IconGroup *pGroup = (const IconGroup *)LockResource(LoadResource(hModule, hGroup));
    ASSERT_EQ(1, pGroup->idCount);
    EXPECT_EQ(32, pGroup->entries[0].bWidth);
    EXPECT_EQ(32, pGroup->entries[0].bHeight);
    EXPECT_EQ(16, pGroup->entries[0].bColorCount);
    EXPECT_EQ(4, pGroup->entries[0].wBitCount);

    HRSRC hImage = FindResourceExA(hModule, (LPCSTR)RT_ICON, MAKEINTRESOURCEA(pGroup->entries[0].nId), wLanguage);
    ASSERT_TRUE(hImage != NULL);
    const BITMAPINFOHEADER *pHeader = (const BITMAPINFOHEADER *)LockResource(LoadResource(hModule, hImage));
    EXPECT_EQ(32, pHeader->biWidth);
    EXPECT_EQ(64, pHeader->biHeight) << "colours and mask";
    EXPECT_EQ(4, pHeader->biBitCount);
    const RGBQUAD *pPalette = (const RGBQUAD *)(pHeader + 1);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(aStandard[i].rgbRed, pPalette[i].rgbRed) << "colour " << i;
        EXPECT_EQ(aStandard[i].rgbGreen, pPalette[i].rgbGreen) << "colour " << i;
        EXPECT_EQ(aStandard[i].rgbBlue, pPalette[i].rgbBlue) << "colour " << i;
    }
    FreeLibrary(hModule);
}

/* ---- One demo at a time ---- */

/* Any demo started while another runs says so and leaves with 1; the first
   goes on as before. */
TEST_P(Program, RefusesToStartBesideARunningDemo)
{
    DemoProcess first, second;
    ASSERT_TRUE(StartDemo("open_print_demo", NULL, &first));
    ASSERT_TRUE(WaitForDemoWindow(&first, msWindow));

    ASSERT_TRUE(StartDemo(GetParam()->szProgram, NULL, &second));
    HWND hBox = WaitForBox(second.pi.dwProcessId, msWindow);
    ASSERT_TRUE(hBox != NULL) << "no message box";
    BoxSeen box = ReadBox(hBox);
    EXPECT_EQ("Tolvane V1.0  -  Already Running!", box.strText);
    EXPECT_EQ("  Tolvane V1.0", box.strCaption);
    EXPECT_TRUE(WaitForMainWindow(second.pi.dwProcessId, 0) == NULL) << "the second one showed its window";
    DismissBox(hBox);
    EXPECT_EQ(1u, WaitForDemoExit(&second, msExit));
    static const ExpectedCall nothing[] = { END_OF_CALLS };
    ExpectCalls("the refused program", nothing, JournalTake(&second.journal));

    ExpectCalls("the first, meanwhile", nothing, JournalTake(&first.journal));
    EXPECT_TRUE(PressButton(first.buttons[1], msPress));
    ExpectCalls("the first, Print", open_print_print, JournalTake(&first.journal));
    EXPECT_TRUE(PressButton(first.buttons[3], msPress));
    EXPECT_EQ(0u, WaitForDemoExit(&first, msExit));
}

INSTANTIATE_TEST_SUITE_P(Each, Program, testing::ValuesIn(apDemos), ProgramName);

TEST(SingleInstance, NameHeldByAnotherKindOfObjectIsReported)
{
    HANDLE hEvent = CreateEventA(NULL, TRUE, FALSE, "tolvane");
    ASSERT_TRUE(hEvent != NULL);
    DemoProcess process;
    ASSERT_TRUE(StartDemo("open_print_demo", NULL, &process));
    HWND hBox = WaitForBox(process.pi.dwProcessId, msWindow);
    ASSERT_TRUE(hBox != NULL) << "no message box";
    BoxSeen box = ReadBox(hBox);
    EXPECT_EQ("Could Not CreateMutex()", box.strText);
    EXPECT_EQ("  Tolvane V1.0", box.strCaption);
    DismissBox(hBox);
    EXPECT_EQ(1u, WaitForDemoExit(&process, msExit));
    CloseHandle(hEvent);
}

TEST(SingleInstance, ADemoStartsAgainRightAfterQuit)
{
    for (int iRun = 0; iRun < 3; iRun++) {
        DemoProcess process;
        ASSERT_TRUE(StartDemo("open_print_demo", NULL, &process));
        ASSERT_TRUE(WaitForDemoWindow(&process, msWindow)) << "run " << iRun + 1;
        EXPECT_TRUE(FindBoxes(process.pi.dwProcessId).empty()) << "run " << iRun + 1;
        EXPECT_TRUE(PressButton(process.buttons[3], msPress));
        EXPECT_EQ(0u, WaitForDemoExit(&process, msExit)) << "run " << iRun + 1;
    }
}

/* ---- Messages that are not clicks ---- */

TEST(Notifications, OnlyAClickRunsACommand)
{
    static const WORD awCode[] = { BN_HILITE, BN_UNHILITE, BN_DOUBLECLICKED, BN_SETFOCUS, BN_KILLFOCUS };
    static const ExpectedCall nothing[] = { END_OF_CALLS };
    DemoProcess process;
    ASSERT_TRUE(StartDemo("open_print_demo", NULL, &process));
    ASSERT_TRUE(WaitForDemoWindow(&process, msWindow));
    for (size_t i = 0; i < sizeof awCode / sizeof awCode[0]; i++) {
        for (int iButton = 0; iButton < 4; iButton++)
            SendMessageA(process.hMainWnd, WM_COMMAND, MAKEWPARAM(0, awCode[i]), (LPARAM)process.buttons[iButton]);
        ExpectCalls(("notification " + std::to_string(awCode[i])).c_str(), nothing, JournalTake(&process.journal));
    }
    SendMessageA(process.hMainWnd, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), (LPARAM)process.buttons[1]);
    ExpectCalls("a click notification", open_print_print, JournalTake(&process.journal));
    EXPECT_TRUE(IsWindow(process.hMainWnd));
    EXPECT_TRUE(PressButton(process.buttons[3], msPress));
    EXPECT_EQ(0u, WaitForDemoExit(&process, msExit));
}

/* ---- A window that goes away without Quit ---- */

static const ExpectedCall closes_document[] = { { "WDOCUMENT_Close" }, END_OF_CALLS };
static const ExpectedCall closes_agent[] = { { "SPEECH_Close" }, END_OF_CALLS };
static const ExpectedCall closes_nothing[] = { END_OF_CALLS };

struct LostWindow {
    const char *szName;
    const char *szProgram;
    const char *szResults;
    int nButton;                /* pressed first, 0 for none */
    UINT uMessage;              /* WM_CLOSE, or WM_ENDSESSION for the session ending */
    const ExpectedCall *pCloses;
};

static void PrintTo(const LostWindow &lost, std::ostream *pos) { *pos << lost.szName; }

static const LostWindow lostWindows[] = {
    { "OpenPrintAfterOddOpen", "open_print_demo", "WDOCUMENT_Open=2", 1, WM_CLOSE, closes_document },
    { "OpenPrintAfterGoodOpen", "open_print_demo", NULL, 1, WM_CLOSE, closes_nothing },
    { "OpenPrintUntouched", "open_print_demo", NULL, 0, WM_CLOSE, closes_nothing },
    { "ShapesAfterOddOpen", "shapes_demo", "WDOCUMENT_Open=-1", 1, WM_CLOSE, closes_document },
    { "LetterAfterCompletedLetter", "letter_demo", NULL, 1, WM_CLOSE, closes_document },
    { "SpeechAfterAgentSpeak", "agent_speech_demo", NULL, 1, WM_CLOSE, closes_agent },
    { "QuestionAfterOddOpen", "agent_question_demo", "WDOCUMENT_Open=2", 1, WM_CLOSE, closes_document },
    { "LetterWhenTheSessionEnds", "letter_demo", NULL, 1, WM_ENDSESSION, closes_document },
};

class LostWindowTest : public testing::TestWithParam<LostWindow> {};

TEST_P(LostWindowTest, RunsTheDemosQuitAndEnds)
{
    const LostWindow &lost = GetParam();
    DemoProcess process;
    ASSERT_TRUE(StartDemo(lost.szProgram, lost.szResults, &process));
    ASSERT_TRUE(WaitForDemoWindow(&process, msWindow));
    if (lost.nButton != 0)
        EXPECT_TRUE(PressButton(process.buttons[lost.nButton - 1], msPress));
    JournalTake(&process.journal);

    DWORD_PTR dwResult;
    if (lost.uMessage == WM_ENDSESSION) {
        SendMessageTimeoutA(process.hMainWnd, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, msPress, &dwResult);
        SendMessageTimeoutA(process.hMainWnd, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, msPress, &dwResult);
    } else {
        SendMessageTimeoutA(process.hMainWnd, lost.uMessage, 0, 0, SMTO_NORMAL, msPress, &dwResult);
    }
    EXPECT_EQ(0u, WaitForDemoExit(&process, msExit));
    ExpectCalls(lost.szName, lost.pCloses, JournalTake(&process.journal));

    /* The mutex went with it: the next demo starts normally. */
    DemoProcess next;
    ASSERT_TRUE(StartDemo("open_print_demo", NULL, &next));
    EXPECT_TRUE(WaitForDemoWindow(&next, msWindow));
    if (!next.buttons.empty())
        PressButton(next.buttons[3], msPress);
    EXPECT_EQ(0u, WaitForDemoExit(&next, msExit));
}

INSTANTIATE_TEST_SUITE_P(Window, LostWindowTest, testing::ValuesIn(lostWindows),
                         [](const testing::TestParamInfo<LostWindow> &info) { return std::string(info.param.szName); });

/* ---- A question asked while an answer is still shown ---- */

static HWND WaitForAnotherBox(DWORD dwProcessId, HWND hKnown, DWORD msTimeout)
{
    DWORD msStart = GetTickCount();
    do {
        std::vector<HWND> boxes = FindBoxes(dwProcessId);
        for (size_t i = 0; i < boxes.size(); i++)
            if (boxes[i] != hKnown)
                return boxes[i];
        Sleep(5);
    } while (GetTickCount() - msStart < msTimeout);
    return NULL;
}

/* A box is gone once its window is; a sent message after that is taken only
   when the script behind it has run on to its next wait. */
static bool WaitUntilGone(HWND hWnd, DWORD msTimeout)
{
    DWORD msStart = GetTickCount();
    while (IsWindow(hWnd)) {
        if (GetTickCount() - msStart >= msTimeout)
            return false;
        Sleep(5);
    }
    return true;
}

/* The answer box has no owner, so the tool window's buttons still work: the
   second question runs inside the first one's box and ends before it. */
TEST(QuestionBox, ASecondQuestionRunsInsideTheFirstAnswer)
{
    static const ExpectedCall outer_asks[] = {
        { "WDOCUMENT_Open", { NUM(0), NUM(0), TXT("") } },
        { "WAGENT_SetUp", { TXT("{ul}{cf 2}What is your choice{ul 0}"), NUM(1), NUM(0), TXT("1 Red"), TXT("2 Green"),
                            TXT("3 Orange"), TXT("4 Yellow"), TXT("5 White"), NUM(100), NUM(100) } },
        END_OF_CALLS
    };
    static const ExpectedCall inner_asks_and_closes[] = {
        { "WDOCUMENT_Open", { NUM(0), NUM(0), TXT("") } },
        { "WAGENT_SetUp", { TXT("{ul}{cf 2}What is your choice{ul 0}"), NUM(1), NUM(0), TXT("1 Red"), TXT("2 Green"),
                            TXT("3 Orange"), TXT("4 Yellow"), TXT("5 White"), NUM(100), NUM(100) } },
        { "WDOCUMENT_Close" },
        END_OF_CALLS
    };
    static const ExpectedCall outer_closes[] = { { "WDOCUMENT_Close" }, END_OF_CALLS };
    static const ExpectedCall nothing[] = { END_OF_CALLS };

    DemoProcess process;
    ASSERT_TRUE(StartDemo("agent_question_demo", "WAGENT_SetUp=3,5", &process));
    ASSERT_TRUE(WaitForDemoWindow(&process, msWindow));
    DWORD dwProcessId = process.pi.dwProcessId;

    PostMessageA(process.buttons[0], BM_CLICK, 0, 0);
    HWND hOuter = WaitForBox(dwProcessId, msPress);
    ASSERT_TRUE(hOuter != NULL);
    EXPECT_EQ("3", ReadBox(hOuter).strText);
    ExpectCalls("the first question", outer_asks, JournalTake(&process.journal));

    PostMessageA(process.buttons[0], BM_CLICK, 0, 0);
    HWND hInner = WaitForAnotherBox(dwProcessId, hOuter, msPress);
    ASSERT_TRUE(hInner != NULL) << "the second question showed no box";
    EXPECT_EQ("5", ReadBox(hInner).strText);
    DismissBox(hInner);
    ASSERT_TRUE(WaitUntilGone(hInner, msPress));
    ASSERT_TRUE(PressButton(process.buttons[2], msPress)) << "the blank button, to let the script run on";
    ExpectCalls("the second question, inside", inner_asks_and_closes, JournalTake(&process.journal));
    EXPECT_TRUE(IsWindow(hOuter)) << "the first answer is still shown";

    DismissBox(hOuter);
    ASSERT_TRUE(WaitUntilGone(hOuter, msPress));
    ASSERT_TRUE(PressButton(process.buttons[2], msPress));
    ExpectCalls("the first question, ending", outer_closes, JournalTake(&process.journal));

    EXPECT_TRUE(PressButton(process.buttons[3], msPress));
    EXPECT_EQ(0u, WaitForDemoExit(&process, msExit));
    ExpectCalls("Quit after both", nothing, JournalTake(&process.journal));
}
