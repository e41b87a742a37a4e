// skin_probe: loads SkinH_EL.dll from its own directory the way the program
// does, attaches skin files to small windows and reports what it sees.
//
//   skin_probe [--show MS] [--message-box MS] [--other-thread] [--password TEXT] [SKIN_FILE ...]
//
// Skin files default to "china.she" and are attached in order; relative names
// resolve against the probe's directory, which it makes the working directory.
// The first window is an ANSI one made before attaching, like the program's,
// whose label is then subclassed with SetWindowLongPtrA as the program does;
// the second is a Unicode one made after attaching (the creation hook's case),
// with its label inside the group box. --message-box shows a message box for
// that long at the end; --other-thread attaches china.she once more from a
// second thread, which the engine refuses while it serves this one. Prints one line per attach and the colours sampled from
// the windows. Exit code: 0 when every attach succeeded, 1 when one failed,
// 2 when the library or its entry could not be bound or a window failed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "skinh_el.h"

namespace {

struct Options {
    DWORD showMilliseconds = 0;
    DWORD messageBoxMilliseconds = 0;
    bool otherThread = false;
    std::string password;
    std::vector<std::string> skinFiles;
};

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument == "--show" && hasValue) {
            options.showMilliseconds = static_cast<DWORD>(std::strtoul(argv[++index], nullptr, 10));
        } else if (argument == "--message-box" && hasValue) {
            options.messageBoxMilliseconds = static_cast<DWORD>(std::strtoul(argv[++index], nullptr, 10));
        } else if (argument == "--other-thread") {
            options.otherThread = true;
        } else if (argument == "--password" && hasValue) {
            options.password = argv[++index];
        } else {
            options.skinFiles.push_back(argument);
        }
    }
    if (options.skinFiles.empty()) options.skinFiles.push_back("china.she");
    return options;
}

std::string programDirectory()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string directory(path, length);
    const std::size_t slash = directory.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : directory.substr(0, slash);
}

// Places follow the program's main window: a 256 x 81 group box at 8, 7 and
// a 136 x 33 label at 64, 24 within it.
constexpr int kWindowWidth = 279;
constexpr int kWindowHeight = 143;
constexpr RECT kGroupBox{8, 7, 8 + 256, 7 + 81};
constexpr RECT kLabelInBox{64, 24, 64 + 136, 24 + 33};
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE;

struct ProbeWindow {
    HWND window = nullptr;
    HWND groupBox = nullptr;
    HWND label = nullptr;
};

RECT offset(RECT rect, LONG dx, LONG dy)
{
    OffsetRect(&rect, dx, dy);
    return rect;
}

void useGuiFont(const ProbeWindow& probe)
{
    const auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageW(probe.groupBox, WM_SETFONT, font, FALSE);
    SendMessageW(probe.label, WM_SETFONT, font, FALSE);
}

HWND createAnsi(const char* className, const char* text, DWORD style, RECT place, HWND parent)
{
    return CreateWindowExA(0, className, text, style, place.left, place.top, place.right - place.left,
                           place.bottom - place.top, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

HWND createWide(const wchar_t* className, const wchar_t* text, DWORD style, RECT place, HWND parent)
{
    return CreateWindowExW(0, className, text, style, place.left, place.top, place.right - place.left,
                           place.bottom - place.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// ANSI throughout, the label a sibling of the group box.
ProbeWindow createAnsiWindow(int x, int y)
{
    ProbeWindow probe;
    probe.window = createAnsi("SkinProbeAnsi", "Skin probe", kWindowStyle, RECT{x, y, x + kWindowWidth, y + kWindowHeight},
                              nullptr);
    probe.groupBox = createAnsi("BUTTON", "Usage:", kChildStyle | BS_GROUPBOX, kGroupBox, probe.window);
    probe.label = createAnsi("STATIC", "Press Home in the game", kChildStyle | SS_LEFT,
                             offset(kLabelInBox, kGroupBox.left, kGroupBox.top), probe.window);
    useGuiFont(probe);
    ShowWindow(probe.window, SW_SHOW);
    return probe;
}

// Unicode throughout, the label a child of the group box.
ProbeWindow createWideWindow(int x, int y)
{
    ProbeWindow probe;
    probe.window = createWide(L"SkinProbeWide", L"Created after attaching", kWindowStyle,
                              RECT{x, y, x + kWindowWidth, y + kWindowHeight}, nullptr);
    probe.groupBox = createWide(L"BUTTON", L"Later:", kChildStyle | BS_GROUPBOX, kGroupBox, probe.window);
    probe.label = createWide(L"STATIC", L"Made after the skin", kChildStyle | SS_LEFT, kLabelInBox, probe.groupBox);
    useGuiFont(probe);
    ShowWindow(probe.window, SW_SHOW);
    return probe;
}

bool registerClasses()
{
    WNDCLASSA ansiClass{};
    ansiClass.lpfnWndProc = DefWindowProcA;
    ansiClass.hInstance = GetModuleHandleA(nullptr);
    ansiClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    ansiClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    ansiClass.lpszClassName = "SkinProbeAnsi";
    WNDCLASSW wideClass{};
    wideClass.lpfnWndProc = DefWindowProcW;
    wideClass.hInstance = GetModuleHandleW(nullptr);
    wideClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wideClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wideClass.lpszClassName = L"SkinProbeWide";
    return RegisterClassA(&ansiClass) != 0 && RegisterClassW(&wideClass) != 0;
}

void pumpMessages(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= milliseconds) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
    }
}

std::string pixelAt(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    if (colour == CLR_INVALID) return "invalid";
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

void reportColours(const char* name, const ProbeWindow& probe)
{
    RedrawWindow(probe.window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
    // Background: a corner of the client area. Frame: the middle of the group
    // box's left edge. Label: its bottom-right corner, below and beside its text.
    // Font: whether the label still shows the font the probe gave it.
    const bool programFont = SendMessageW(probe.label, WM_GETFONT, 0, 0) ==
                             reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT));
    std::printf("%s background=%s frame=%s label=%s font=%s\n", name, pixelAt(probe.window, 3, 3).c_str(),
                pixelAt(probe.groupBox, 0, 40).c_str(),
                pixelAt(probe.label, kLabelInBox.right - kLabelInBox.left - 2, kLabelInBox.bottom - kLabelInBox.top - 2)
                    .c_str(),
                programFont ? "program" : "skin");
}

// The program forwards messages from its label through a procedure set with
// SetWindowLongA after the skin is attached; that chain must keep working.
constexpr UINT kForwardedMessage = 0x8075;
constexpr LRESULT kForwardedAnswer = 0x75;
WNDPROC labelPreviousProc = nullptr;

LRESULT CALLBACK forwardingLabelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kForwardedMessage) return kForwardedAnswer;
    return CallWindowProcA(labelPreviousProc, window, message, wParam, lParam);
}

void reportAnsiChain(HWND label)
{
    labelPreviousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&forwardingLabelProc)));
    const bool forwarded = SendMessageA(label, kForwardedMessage, 0, 0) == kForwardedAnswer;
    const std::string text = "Press Home in the game";
    SetWindowTextA(label, text.c_str());
    char readBack[64] = {};
    GetWindowTextA(label, readBack, sizeof readBack);
    std::printf("ansi label chain: forwarded=%s text=%s\n", forwarded ? "yes" : "no",
                text == readBack ? "intact" : "changed");
}

// Samples the message box's background, then closes it.
void CALLBACK closeMessageBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND box = FindWindowW(L"#32770", L"Skin probe message");
    if (box == nullptr) return;
    std::printf("message box background=%s\n", pixelAt(box, 3, 3).c_str());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

void showMessageBox(DWORD milliseconds)
{
    SetTimer(nullptr, 0, milliseconds, &closeMessageBox);
    MessageBoxW(nullptr, L"A message box made after attaching.", L"Skin probe message", MB_OK);
}

SkinAttachExEntry attachFromOtherThread = nullptr;

DWORD WINAPI attachOnOtherThread(LPVOID)
{
    return static_cast<DWORD>(attachFromOtherThread("china.she", ""));
}

void reportOtherThreadAttach(SkinAttachExEntry attach)
{
    attachFromOtherThread = attach;
    HANDLE thread = CreateThread(nullptr, 0, &attachOnOtherThread, nullptr, 0, nullptr);
    if (thread == nullptr) return;
    WaitForSingleObject(thread, INFINITE);
    DWORD result = 0;
    GetExitCodeThread(thread, &result);
    CloseHandle(thread);
    std::printf("attach from another thread: %lu\n", result);
}

}  // namespace

int main(int argc, char** argv)
{
    // Unbuffered, so that a watcher sees each line while the windows are up.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const Options options = parseOptions(argc, argv);
    const std::string directory = programDirectory();
    SetCurrentDirectoryA(directory.c_str());

    const std::string libraryPath = directory + "\\" + SKINH_EL_LIBRARY_NAME;
    HMODULE library = LoadLibraryA(libraryPath.c_str());
    if (library == nullptr) {
        std::printf("load %s: failed (error %lu)\n", libraryPath.c_str(), GetLastError());
        return 2;
    }
    const auto attach = reinterpret_cast<SkinAttachExEntry>(
        reinterpret_cast<void*>(GetProcAddress(library, SKINH_EL_ATTACH_EX_NAME)));
    if (attach == nullptr) {
        std::printf("entry %s: not found\n", SKINH_EL_ATTACH_EX_NAME);
        return 2;
    }
    if (!registerClasses()) return 2;

    const ProbeWindow before = createAnsiWindow(100, 100);
    if (before.window == nullptr || before.groupBox == nullptr || before.label == nullptr) return 2;
    pumpMessages(100);
    reportColours("unskinned", before);

    bool allAttached = true;
    for (const std::string& skinFile : options.skinFiles) {
        const int result = attach(skinFile.c_str(), options.password.c_str());
        std::printf("attach \"%s\" password \"%s\": %d\n", skinFile.c_str(), options.password.c_str(), result);
        allAttached = allAttached && result != 0;
    }
    if (options.otherThread) reportOtherThreadAttach(attach);
    reportAnsiChain(before.label);
    const ProbeWindow later = createWideWindow(100, 300);
    if (later.window == nullptr || later.groupBox == nullptr || later.label == nullptr) return 2;
    pumpMessages(100);
    reportColours("before", before);
    reportColours("later", later);

    // The program unloads the library at exit while its window still exists;
    // the windows must go on answering messages.
    FreeLibrary(library);
    reportColours("freed", before);
    pumpMessages(options.showMilliseconds);
    if (options.messageBoxMilliseconds > 0) showMessageBox(options.messageBoxMilliseconds);

    DestroyWindow(later.window);
    DestroyWindow(before.window);
    std::printf("result: %s\n", allAttached ? "skinned" : "failed");
    return allAttached ? 0 : 1;
}
