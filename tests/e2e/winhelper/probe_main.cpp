// e2e_probe COMMAND ...   (run under wine64 by the end-to-end tests; prints UTF-8)
//
//   windows [--exe NAME]                      every top-level window, one JSON object a line
//   find [--exe NAME] [--class C] [--title-has TEXT] [--visible]
//                                             handle of the topmost match; exit 1 if none
//   dialog --exe NAME                         the #32770 box of that program as JSON:
//                                             caption, static texts, buttons; exit 1 if none
//   children HWND                             the window's controls, one JSON object a line: hwnd, id, class, text,
//                                             rect (screen)
//   state HWND                                exists, visible, foreground, rect as JSON
//   foreground                                the foreground window as JSON (null if none)
//   post HWND MESSAGE WPARAM LPARAM           PostMessageW; exit 1 if it failed
//   ping HWND TIMEOUT_MS                      exit 0 once the window's thread answers
//   send HWND MESSAGE WPARAM LPARAM TIMEOUT_MS
//                                             SendMessageTimeoutW; prints the answer; exit 1 if none came
//   register NAME                             RegisterWindowMessageW: prints the message's number
//   untray HWND ID                            Shell_NotifyIconW(NIM_DELETE) on that window's icon, as a
//                                             restarting shell loses it; exit 1 if there was none
//   codepage                                  the system's ANSI code page (GetACP)
//   clicks HWND X Y [X Y ...]                 left clicks posted the way Morvish posts them
//   sentinel LOGFILE [LEFT TOP]               decoy windows logging mouse messages
//   cover LEFT TOP WIDTH HEIGHT               a plain topmost window over that part of the screen;
//                                             prints "ready HWND", runs until closed
//   page LOGFILE LEFT TOP                     a browser-like window titled with the game's name, pictures
//                                             where the game's tiles would be, logging its mouse messages;
//                                             prints "ready HWND", runs until closed
//   move HWND LEFT TOP [WIDTH HEIGHT]         moves a window, and sizes it when given (stacking kept)
//   settext HWND TEXT                         WM_SETTEXT sent to a window or control; exit 1 if refused
//
// Numbers may be decimal or 0x hexadecimal; handles are printed in decimal.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "probe_cover.h"
#include "probe_page.h"
#include "probe_sentinel.h"
#include "probe_text.h"
#include "probe_windows.h"

namespace {

constexpr int kFound = 0;
constexpr int kNotFound = 1;
constexpr int kUsage = 2;

struct Filter {
    std::wstring exe;
    std::wstring className;
    std::wstring titleFragment;
    bool visibleOnly = false;

    bool matches(const WindowRecord& record) const {
        if (!exe.empty() && !sameText(exe, record.exeName)) return false;
        if (!className.empty() && className != record.className) return false;
        if (!titleFragment.empty() && record.title.find(titleFragment) == std::wstring::npos) return false;
        return !visibleOnly || record.visible;
    }
};

bool readFilter(const std::vector<std::wstring>& args, std::size_t from, Filter& filter) {
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::wstring& option = args[i];
        const bool hasValue = i + 1 < args.size();
        if (option == L"--visible") {
            filter.visibleOnly = true;
        } else if (option == L"--exe" && hasValue) {
            filter.exe = args[++i];
        } else if (option == L"--class" && hasValue) {
            filter.className = args[++i];
        } else if (option == L"--title-has" && hasValue) {
            filter.titleFragment = args[++i];
        } else {
            return false;
        }
    }
    return true;
}

bool readHandle(const std::wstring& text, HWND& window) {
    long long value = 0;
    if (!parseNumber(text, value)) return false;
    window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(value));
    return true;
}

int listWindows(const Filter& filter) {
    for (const WindowRecord& record : topLevelWindows()) {
        if (filter.matches(record)) writeOut(windowJson(record) + "\n");
    }
    return kFound;
}

int findWindow(const Filter& filter) {
    for (const WindowRecord& record : topLevelWindows()) {
        if (!filter.matches(record)) continue;
        writeOut(std::to_string(reinterpret_cast<std::intptr_t>(record.handle)) + "\n");
        return kFound;
    }
    return kNotFound;
}

int describeDialog(const Filter& owner) {
    Filter filter = owner;
    filter.className = L"#32770";
    for (const WindowRecord& record : topLevelWindows()) {
        if (!filter.matches(record)) continue;
        std::string statics;
        std::string buttons;
        for (const ChildRecord& child : childWindows(record.handle)) {
            std::string& list = sameText(child.className, L"Button") ? buttons : statics;
            if (!sameText(child.className, L"Button") && !sameText(child.className, L"Static")) continue;
            if (!list.empty()) list += ",";
            list += "{\"id\":" + std::to_string(child.controlId) + ",\"text\":" + jsonString(child.text) + "}";
        }
        writeOut("{\"window\":" + windowJson(record) + ",\"statics\":[" + statics + "],\"buttons\":[" +
                 buttons + "]}\n");
        return kFound;
    }
    return kNotFound;
}

int listChildren(HWND window) {
    for (const ChildRecord& child : childWindows(window)) {
        writeOut("{\"hwnd\":" + std::to_string(reinterpret_cast<std::intptr_t>(child.handle)) +
                 ",\"id\":" + std::to_string(child.controlId) + ",\"class\":" + jsonString(child.className) +
                 ",\"text\":" + jsonString(child.text) + ",\"rect\":" + rectJson(child.rect) + "}\n");
    }
    return kFound;
}

int windowState(HWND window) {
    const bool exists = IsWindow(window) != FALSE;
    const bool foreground = GetForegroundWindow() == window;
    std::string json = "{\"exists\":" + std::string(exists ? "true" : "false") +
                       ",\"foreground\":" + (foreground ? "true" : "false");
    if (exists) json += ",\"window\":" + windowJson(describeWindow(window));
    writeOut(json + "}\n");
    return kFound;
}

int foregroundWindow() {
    HWND window = GetForegroundWindow();
    writeOut((window ? windowJson(describeWindow(window)) : std::string("null")) + "\n");
    return kFound;
}

int postMessage(const std::vector<std::wstring>& args) {
    HWND window = nullptr;
    long long message = 0, wParam = 0, lParam = 0;
    if (!readHandle(args[2], window) || !parseNumber(args[3], message) || !parseNumber(args[4], wParam) ||
        !parseNumber(args[5], lParam)) {
        return kUsage;
    }
    const BOOL posted = PostMessageW(window, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                                     static_cast<LPARAM>(lParam));
    return posted ? kFound : kNotFound;
}

// Move, button down, button up at each client point, as Morvish's background clicks arrive.
int postClicks(const std::vector<std::wstring>& args) {
    HWND window = nullptr;
    if (!readHandle(args[2], window) || args.size() % 2 != 1) return kUsage;
    for (std::size_t i = 3; i + 1 < args.size(); i += 2) {
        long long x = 0, y = 0;
        if (!parseNumber(args[i], x) || !parseNumber(args[i + 1], y)) return kUsage;
        const LPARAM point = MAKELPARAM(x, y);
        PostMessageW(window, WM_MOUSEMOVE, MK_RBUTTON, point);
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
        PostMessageW(window, WM_LBUTTONUP, 0, point);
    }
    return kFound;
}

int pingWindow(HWND window, long long timeoutMs) {
    DWORD_PTR result = 0;
    const LRESULT answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                                 static_cast<UINT>(timeoutMs), &result);
    return answered ? kFound : kNotFound;
}

int sendMessage(const std::vector<std::wstring>& args) {
    HWND window = nullptr;
    long long message = 0, wParam = 0, lParam = 0, timeoutMs = 0;
    if (!readHandle(args[2], window) || !parseNumber(args[3], message) || !parseNumber(args[4], wParam) ||
        !parseNumber(args[5], lParam) || !parseNumber(args[6], timeoutMs)) {
        return kUsage;
    }
    DWORD_PTR result = 0;
    const LRESULT answered =
        SendMessageTimeoutW(window, static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                            static_cast<LPARAM>(lParam), SMTO_ABORTIFHUNG, static_cast<UINT>(timeoutMs), &result);
    if (!answered) return kNotFound;
    writeOut(std::to_string(static_cast<long long>(static_cast<LRESULT>(result))) + "\n");
    return kFound;
}

int registerMessage(const std::wstring& name) {
    writeOut(std::to_string(RegisterWindowMessageW(name.c_str())) + "\n");
    return kFound;
}

int removeTrayIcon(HWND window, long long id) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = static_cast<UINT>(id);
    return Shell_NotifyIconW(NIM_DELETE, &data) ? kFound : kNotFound;
}

int moveWindow(const std::vector<std::wstring>& args) {
    HWND window = nullptr;
    long long left = 0, top = 0, width = 0, height = 0;
    if (!readHandle(args[2], window) || !parseNumber(args[3], left) || !parseNumber(args[4], top)) return kUsage;
    const bool sized = args.size() == 7;
    if (sized && (!parseNumber(args[5], width) || !parseNumber(args[6], height))) return kUsage;
    const BOOL moved = SetWindowPos(window, nullptr, static_cast<int>(left), static_cast<int>(top),
                                    static_cast<int>(width), static_cast<int>(height),
                                    (sized ? 0 : SWP_NOSIZE) | SWP_NOZORDER | SWP_NOACTIVATE);
    return moved ? kFound : kNotFound;
}

int setText(HWND window, const std::wstring& text) {
    DWORD_PTR result = 0;
    const LRESULT answered = SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                                                 SMTO_ABORTIFHUNG, 5000, &result);
    return answered && result ? kFound : kNotFound;
}

int usage() {
    writeOut("usage: e2e_probe windows|find|dialog|children|state|foreground|post|clicks|ping|send|register|untray|codepage|"
             "sentinel|cover|page|move|settext ...\n");
    return kUsage;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::wstring> args(argv, argv + argc);
    if (args.size() < 2) return usage();
    const std::wstring& command = args[1];
    Filter filter;
    HWND window = nullptr;
    long long number = 0;

    if (command == L"windows" && readFilter(args, 2, filter)) return listWindows(filter);
    if (command == L"find" && readFilter(args, 2, filter)) return findWindow(filter);
    if (command == L"dialog" && readFilter(args, 2, filter)) return describeDialog(filter);
    if (command == L"children" && args.size() == 3 && readHandle(args[2], window)) return listChildren(window);
    if (command == L"state" && args.size() == 3 && readHandle(args[2], window)) return windowState(window);
    if (command == L"foreground" && args.size() == 2) return foregroundWindow();
    if (command == L"post" && args.size() == 6) return postMessage(args);
    if (command == L"clicks" && args.size() >= 5) return postClicks(args);
    if (command == L"ping" && args.size() == 4 && readHandle(args[2], window) && parseNumber(args[3], number)) {
        return pingWindow(window, number);
    }
    if (command == L"send" && args.size() == 7) return sendMessage(args);
    if (command == L"register" && args.size() == 3) return registerMessage(args[2]);
    if (command == L"untray" && args.size() == 4 && readHandle(args[2], window) && parseNumber(args[3], number)) {
        return removeTrayIcon(window, number);
    }
    if (command == L"codepage" && args.size() == 2) {
        writeOut(std::to_string(GetACP()) + "\n");
        return kFound;
    }
    if (command == L"sentinel" && (args.size() == 3 || args.size() == 5)) {
        long long left = 0, top = 0;
        if (args.size() == 5 && (!parseNumber(args[3], left) || !parseNumber(args[4], top))) return usage();
        return runSentinel(args[2], static_cast<int>(left), static_cast<int>(top));
    }
    if (command == L"cover" && args.size() == 6) {
        long long left = 0, top = 0, width = 0, height = 0;
        if (!parseNumber(args[2], left) || !parseNumber(args[3], top) || !parseNumber(args[4], width) ||
            !parseNumber(args[5], height)) {
            return usage();
        }
        return runCover(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                        static_cast<int>(height));
    }
    if (command == L"page" && args.size() == 5) {
        long long left = 0, top = 0;
        if (!parseNumber(args[3], left) || !parseNumber(args[4], top)) return usage();
        return runPage(args[2], static_cast<int>(left), static_cast<int>(top));
    }
    if (command == L"move" && (args.size() == 5 || args.size() == 7)) return moveWindow(args);
    if (command == L"settext" && args.size() == 4 && readHandle(args[2], window)) return setText(window, args[3]);
    return usage();
}
