/*
 * Gives the fake its scene and its recorded history: tests build windows, processes and module
 * paths through the public fields and the add methods, and each Platform entry point here appends
 * a RecordedCall to `calls` before it answers from that state. Windows live in a map keyed by
 * handle, with two orderings beside it: zOrder (top-level windows only, topmost first) drives
 * FindWindowA and GetWindow, while creationOrder_ (every window) drives FindWindowExA's walk over
 * children. addWindow and removeWindow keep all three in step. Snapshot handles come from the same
 * counter as GDI objects, and closeHandle frees either a snapshot or an open file. Posts are the
 * one exception to recording: they go to `posted` or `refusedPosts`, not `calls`.
 */
#include "fake/fake_platform.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "fake/fake_code_page.h"
#include "platform/win32_values.h"

namespace morvish::fake {

namespace {

// A null string is written as "<null>" in a call's text, so a test can tell a null argument from
// an empty one.
std::string textOf(const char* s) { return s ? std::string(s) : std::string("<null>"); }

// GetWindowTextA/GetClassNameA: at most maxCount - 1 bytes and a terminating zero.
int copyText(const std::string& text, char* buffer, int maxCount) {
    // Nothing is written for a null buffer or a non-positive size, and 0 comes back.
    if (buffer == nullptr || maxCount <= 0) return 0;
    // Longer text is cut: maxCount 4 with "Notepad" copies "Not" and returns 3.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(maxCount - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

}  // namespace

// Made first, so the stock bitmap and palette take handles 0x500 and 0x501 and last as long as the
// fake; the stock bitmap is 1x1 with one black pixel.
FakePlatform::FakePlatform() {
    stockBitmap_ = newGdiObject({GdiKind::Stock, 0, 0, 0, 1, 1, {0}});
    stockPalette_ = newGdiObject({GdiKind::Stock, 0, 0, 0, 0, 0, {}});
}

void FakePlatform::record(const std::string& name, std::vector<std::intptr_t> args, std::string text) {
    calls.push_back({name, std::move(args), std::move(text)});
}

// Handles step by 0x10 from 0x20000, so the first three windows get 0x20000, 0x20010 and 0x20020.
// Children stay out of zOrder; pushing to the back puts a new top-level window under all earlier
// ones.
WindowHandle FakePlatform::addWindow(FakeWindow window) {
    const WindowHandle handle = nextWindow_;
    nextWindow_ += 0x10;
    if (window.parent == 0) zOrder.push_back(handle);
    windows_[handle] = std::move(window);
    creationOrder_.push_back(handle);
    return handle;
}

// Only this window is removed; any children keep their entries and their parent handle.
void FakePlatform::removeWindow(WindowHandle handle) {
    windows_.erase(handle);
    zOrder.erase(std::remove(zOrder.begin(), zOrder.end(), handle), zOrder.end());
    creationOrder_.erase(std::remove(creationOrder_.begin(), creationOrder_.end(), handle),
                         creationOrder_.end());
}

// Throws for an unknown handle where find gives null; tests use it to edit a window after adding
// it.
FakeWindow& FakePlatform::window(WindowHandle handle) {
    auto it = windows_.find(handle);
    if (it == windows_.end()) throw std::out_of_range("no such fake window");
    return it->second;
}

const FakeWindow* FakePlatform::find(WindowHandle handle) const {
    auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : &it->second;
}

// Each level is a child of the one before, so FindWindowExA from Progman down reaches the list
// view; only Progman joins zOrder.
WindowHandle FakePlatform::addDesktopIconView() {
    FakeWindow progman;
    progman.className = "Progman";
    progman.title = "Program Manager";
    const WindowHandle shell = addWindow(progman);
    FakeWindow defView;
    defView.parent = shell;
    defView.className = "SHELLDLL_DefView";
    const WindowHandle view = addWindow(defView);
    FakeWindow list;
    list.parent = view;
    list.className = "SysListView32";
    list.title = "FolderView";
    return addWindow(list);
}

void FakePlatform::addProcess(std::uint32_t processId, std::uint32_t parentProcessId,
                              const std::string& exeFile) {
    ProcessEntry entry;
    entry.processId = processId;
    entry.parentProcessId = parentProcessId;
    // Names longer than the field are cut to its size, with no terminator.
    std::memcpy(entry.exeFile, exeFile.data(), std::min(exeFile.size(), sizeof entry.exeFile));
    processes.push_back(entry);
}

std::size_t FakePlatform::countCalls(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const RecordedCall& c) { return c.name == name; }));
}

std::vector<std::string> FakePlatform::callNames() const {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.name);
    return names;
}

std::size_t FakePlatform::openSnapshots() const { return snapshots_.size(); }

bool FakePlatform::timerRunning(WindowHandle window, std::uintptr_t id) const {
    // Timers are keyed by window and id together, so the same id on two windows makes two timers.
    return timers.count({window, id}) != 0;
}

// --- timers

std::uintptr_t FakePlatform::setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t elapseMs) {
    record("SetTimer", {window, static_cast<std::intptr_t>(id), static_cast<std::intptr_t>(elapseMs)});
    // Setting a running timer again replaces its interval; the id comes back unchanged.
    timers[{window, id}] = elapseMs;
    return id;
}

bool FakePlatform::killTimer(WindowHandle window, std::uintptr_t id) {
    record("KillTimer", {window, static_cast<std::intptr_t>(id)});
    // False when no such timer was running.
    return timers.erase({window, id}) != 0;
}

// --- input

PostResult FakePlatform::postMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam) {
    // Not put into `calls`: a burst posts thousands, and tests read them from `posted`.
    if (postRefusalError != 0 && posted.size() >= postsBeforeRefusal) {
        // Once refusal is armed and postsBeforeRefusal posts are in `posted`, every later post is
        // refused: with postsBeforeRefusal 2, two get through and the third on are refused.
        refusedPosts.push_back({window, message, wParam, lParam});
        return {false, postRefusalError};
    }
    posted.push_back({window, message, wParam, lParam});
    // A post to a missing window still lands in `posted`, and counts toward postsBeforeRefusal,
    // but fails with an invalid-handle error.
    if (find(window) == nullptr) return {false, win32::ERROR_INVALID_WINDOW_HANDLE};
    return {true, 0};
}

WindowHandle FakePlatform::findWindowA(const char* className, const char* title) {
    record("FindWindowA", {}, textOf(className) + "|" + textOf(title));
    // Only top-level windows are searched, topmost first, so of two matches the higher one wins; a
    // null class or title matches any.
    for (WindowHandle handle : zOrder) {
        const FakeWindow& w = windows_.at(handle);
        if (className && w.className != className) continue;
        if (title && w.title != title) continue;
        return handle;
    }
    return 0;
}

WindowHandle FakePlatform::findWindowExA(WindowHandle parent, WindowHandle childAfter, const char* className,
                                         const char* title) {
    record("FindWindowExA", {parent, childAfter}, textOf(className) + "|" + textOf(title));
    // A parent of 0 searches the top-level windows, as on Windows.
    bool started = childAfter == 0;
    // Children are visited in creation order; with childAfter set, matching starts after that
    // window, and a childAfter that is not a child of parent makes the search return 0.
    for (WindowHandle handle : creationOrder_) {
        const FakeWindow& w = windows_.at(handle);
        if (w.parent != parent) continue;
        if (!started) {
            started = handle == childAfter;
            continue;
        }
        if (className && w.className != className) continue;
        if (title && w.title != title) continue;
        return handle;
    }
    return 0;
}

bool FakePlatform::getCursorPos(Point& point) {
    record("GetCursorPos", {});
    point = cursor;
    return true;
}

bool FakePlatform::clientToScreen(WindowHandle window, Point& point) {
    record("ClientToScreen", {window, point.x, point.y});
    const FakeWindow* w = find(window);
    if (w == nullptr) return false;
    // The client origin is already in screen coordinates, so a client point just shifts by it:
    // origin (10, 30) turns (5, 5) into (15, 35).
    point.x += w->clientOrigin.x;
    point.y += w->clientOrigin.y;
    return true;
}

WindowHandle FakePlatform::getForegroundWindow() {
    record("GetForegroundWindow", {});
    return foreground;
}

// --- enumeration

WindowHandle FakePlatform::getDesktopWindow() {
    record("GetDesktopWindow", {});
    return kDesktop;
}

WindowHandle FakePlatform::getWindow(WindowHandle window, std::uint32_t command) {
    record("GetWindow", {window, static_cast<std::intptr_t>(command)});
    // The desktop's first child is the topmost window; GW_HWNDNEXT walks down the Z-order and
    // GW_HWNDPREV up, both giving 0 at the ends and for windows outside zOrder such as children.
    // Other commands give 0.
    if (window == kDesktop && command == win32::GW_CHILD) return zOrder.empty() ? 0 : zOrder.front();
    if (command == win32::GW_HWNDNEXT) {
        auto it = std::find(zOrder.begin(), zOrder.end(), window);
        if (it == zOrder.end() || ++it == zOrder.end()) return 0;
        return *it;
    }
    if (command == win32::GW_HWNDPREV) {
        auto it = std::find(zOrder.begin(), zOrder.end(), window);
        if (it == zOrder.end() || it == zOrder.begin()) return 0;
        return *--it;
    }
    return 0;
}

bool FakePlatform::isWindow(WindowHandle window) {
    record("IsWindow", {window});
    // The desktop handle counts as a window though it has no entry in windows_.
    return window == kDesktop || find(window) != nullptr;
}

bool FakePlatform::isWindowVisible(WindowHandle window) {
    record("IsWindowVisible", {window});
    const FakeWindow* w = find(window);
    return w != nullptr && w->visible;
}

int FakePlatform::getWindowTextA(WindowHandle window, char* buffer, int maxCount) {
    record("GetWindowTextA", {window, maxCount});
    const FakeWindow* w = find(window);
    if (w == nullptr) return copyText(std::string(), buffer, maxCount);
    // A wide title is converted with ansiCodePage, so the A and W readers of the same window can
    // be tested against each other.
    return copyText(w->wideTitle.empty() ? w->title : toAnsi(w->wideTitle, ansiCodePage), buffer, maxCount);
}

int FakePlatform::getWindowTextW(WindowHandle window, char16_t* buffer, int maxCount) {
    record("GetWindowTextW", {window, maxCount});
    const FakeWindow* w = find(window);
    if (buffer == nullptr || maxCount <= 0) return 0;
    // Without a wide title, the ANSI title is decoded with ansiCodePage; the text is cut to
    // maxCount - 1 units plus a terminator, as in copyText.
    const std::u16string text = w == nullptr ? std::u16string()
                                : w->wideTitle.empty() ? fromAnsi(w->title, ansiCodePage)
                                                       : w->wideTitle;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(maxCount - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = u'\0';
    return static_cast<int>(n);
}

int FakePlatform::getClassNameA(WindowHandle window, char* buffer, int maxCount) {
    record("GetClassNameA", {window, maxCount});
    const FakeWindow* w = find(window);
    return copyText(w ? w->className : std::string(), buffer, maxCount);
}

std::uint32_t FakePlatform::getWindowThreadProcessId(WindowHandle window, std::uint32_t* processId) {
    record("GetWindowThreadProcessId", {window});
    const FakeWindow* w = find(window);
    // processId may be null; an unknown window gives 0 for both the process and the thread.
    if (processId) *processId = w ? w->processId : 0;
    return w ? w->threadId : 0;
}

// --- tool-help snapshots

Handle FakePlatform::createToolhelp32Snapshot(std::uint32_t flags, std::uint32_t processId) {
    record("CreateToolhelp32Snapshot", {static_cast<std::intptr_t>(flags), static_cast<std::intptr_t>(processId)});
    // A module snapshot fails for any process without a modulePaths entry; other snapshots fail
    // only when processSnapshotFails is set. Failures give kInvalidHandle, not 0.
    if (flags == win32::TH32CS_SNAPMODULE && modulePaths.count(processId) == 0) return kInvalidHandle;
    if (flags != win32::TH32CS_SNAPMODULE && processSnapshotFails) return kInvalidHandle;
    const Handle handle = nextHandle_++;
    // Each snapshot keeps only its own cursor, so two open snapshots walk `processes`
    // independently and read the list as it is when walked.
    snapshots_[handle] = {flags, processId, 0};
    return handle;
}

bool FakePlatform::process32First(Handle snapshot, ProcessEntry& entry) {
    record("Process32First", {snapshot});
    auto it = snapshots_.find(snapshot);
    if (it == snapshots_.end()) return false;
    // First rewinds the cursor, so a snapshot can be walked again.
    it->second.next = 0;
    if (processes.empty()) return false;
    entry = processes[it->second.next++];
    return true;
}

bool FakePlatform::process32Next(Handle snapshot, ProcessEntry& entry) {
    record("Process32Next", {snapshot});
    auto it = snapshots_.find(snapshot);
    // Next past the end keeps returning false.
    if (it == snapshots_.end() || it->second.next >= processes.size()) return false;
    entry = processes[it->second.next++];
    return true;
}

bool FakePlatform::module32First(Handle snapshot, ModuleEntry& entry) {
    record("Module32First", {snapshot});
    auto it = snapshots_.find(snapshot);
    if (it == snapshots_.end()) return false;
    // The flags are not checked; modulePaths must still hold the process, or at() throws. A path
    // longer than exePath is cut to its size.
    const std::string& path = modulePaths.at(it->second.processId);
    std::memcpy(entry.exePath, path.data(), std::min(path.size(), sizeof entry.exePath));
    return true;
}

bool FakePlatform::closeHandle(Handle handle) {
    record("CloseHandle", {handle});
    // A snapshot is closed first, then an open file; any other handle, a GDI object included,
    // fails with ERROR_INVALID_HANDLE and returns false.
    if (snapshots_.erase(handle) != 0 || closeFile(handle)) return true;
    return failWith(win32::ERROR_INVALID_HANDLE);
}

}  // namespace morvish::fake
