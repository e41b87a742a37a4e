// The fake's windows, hotkeys, notification area, menus and process services:
// enough state to follow the program's shell through start-up, the tray and
// its end, and a record of every call.
#include <algorithm>
#include <cstring>
#include <new>

#include "fake/fake_platform.h"
#include "platform/utf16.h"
#include "platform/win32_values.h"
#include "shell/program_end.h"

namespace morvish::fake {

namespace {

// Message number put into the message that getMessageW makes up once the queue is empty.
constexpr std::uint32_t kWmQuit = 0x0012;
// A resource handle is this base plus the resource id, so resource id 7 becomes 0x30007.
// sizeofResource and lockResource get the id back by subtracting the base.
constexpr Handle kResourceBase = 0x30000;
// An export of a loadable library is this base plus its index in the export list. The first export
// of every such library therefore shares the address 0x6F000000.
constexpr ProcAddress kExportBase = 0x6F000000;

// A null pointer is recorded as "<null>", so a test can tell a missing text from an empty one.
std::string utf8Of(const char16_t* text) {
    return text ? toUtf8(std::u16string_view(text)) : std::string("<null>");
}

std::string textOf(const char* s) { return s ? std::string(s) : std::string("<null>"); }

// An ANSI path as the fake's path keys take it: the tests' paths are ASCII.
std::u16string widened(const std::string& path) { return std::u16string(path.begin(), path.end()); }

std::intptr_t asArg(std::uintptr_t value) { return static_cast<std::intptr_t>(value); }

}  // namespace

// Every faked call except ExitProcess comes through here. The call is recorded before the injected
// failure, so the record ends with the call that threw. Only an exact name match in badAllocIn
// fails, and an empty badAllocIn turns the failure off.
void FakePlatform::shellCall(const std::string& name, std::vector<std::intptr_t> args, std::string text) {
    record(name, std::move(args), std::move(text));
    if (!badAllocIn.empty() && badAllocIn == name) {
        noteFailedAllocation(badAllocBytes);
        throw std::bad_alloc();
    }
}

ProcedureHandle FakePlatform::procedureAddress(WindowProcedure procedure) {
    // Procedures are encoded as addresses: an installed one is 0x60000000 plus its value, and a
    // window's first procedure is 0x70000000 plus the window handle. A test can then tell from a
    // returned value which procedure it was.
    return 0x60000000 + static_cast<ProcedureHandle>(procedure);
}

ProcedureHandle FakePlatform::originalProcedure(WindowHandle window) { return 0x70000000 + window; }

// Matches on the class and text given to CreateWindowExW, not on a title changed later by
// setWindowTextW. Returns the first match in createdWindows' order, or 0 when nothing matches.
WindowHandle FakePlatform::createdWindow(const std::string& className, const std::string& text) const {
    for (const auto& [handle, created] : createdWindows) {
        if (created.className == className && created.text == text) return handle;
    }
    return 0;
}

// Returns calls.size() when no call with that name appears at or after from. Searching again from
// a found index plus one finds the next such call.
std::size_t FakePlatform::indexOfCall(const std::string& name, std::size_t from) const {
    for (std::size_t i = from; i < calls.size(); ++i) {
        if (calls[i].name == name) return i;
    }
    return calls.size();
}

// --- windows

Handle FakePlatform::getModuleHandleW(const char16_t* moduleName) {
    shellCall("GetModuleHandleW", {}, utf8Of(moduleName));
    // A named lookup only finds system modules, so a library loaded by loadLibraryA is not found
    // this way and gets 0. A null name gives the program's own instance.
    if (moduleName != nullptr) return systemModuleHandle(utf8Of(moduleName));
    return kProgramInstance;
}

Handle FakePlatform::loadIconW(Handle instance, std::int32_t resourceId) {
    shellCall("LoadIconW", {instance, resourceId});
    // The handle depends only on the resource id, so the same id always gives the same handle,
    // whatever the instance.
    return 0x41000 + resourceId;
}

Handle FakePlatform::loadCursorW(Handle instance, std::int32_t resourceId) {
    shellCall("LoadCursorW", {instance, resourceId});
    return 0x42000 + resourceId;
}

std::uint16_t FakePlatform::registerClassExW(const WindowClass& windowClass) {
    shellCall("RegisterClassExW", {static_cast<std::intptr_t>(windowClass.procedure)},
              utf8Of(windowClass.className));
    registeredClasses.push_back({utf8Of(windowClass.className), windowClass.procedure, windowClass.instance,
                                 windowClass.icon, windowClass.cursor, windowClass.background});
    // The atom counts registrations: the first class gets 0xC001. Registering the same class again
    // is not refused and gives a new atom.
    return static_cast<std::uint16_t>(0xC000 + registeredClasses.size());
}

WindowHandle FakePlatform::createWindowExW(std::uint32_t exStyle, const char16_t* className,
                                           const char16_t* windowName, std::uint32_t style, int x, int y,
                                           int width, int height, WindowHandle parent, std::uintptr_t id,
                                           Handle instance) {
    const std::string classText = utf8Of(className);
    // A null window name is recorded as empty text, while a null class name becomes "<null>".
    const std::string text = windowName ? toUtf8(windowName) : std::string();
    shellCall("CreateWindowExW",
              {asArg(exStyle), asArg(style), x, y, width, height, parent, asArg(id), instance},
              classText + "|" + text);
    // A class listed in failingWindowClasses makes creation fail after the call is recorded, and
    // no window is added.
    if (std::find(failingWindowClasses.begin(), failingWindowClasses.end(), classText) !=
        failingWindowClasses.end()) {
        return 0;
    }
    FakeWindow created;
    created.parent = parent;
    created.className = classText;
    created.title = text;
    created.visible = (style & win32::WS_VISIBLE) != 0;
    // A child is placed relative to its parent's client origin. For example, a child at (5, 10) in
    // a parent whose origin is (100, 200) gets a rectangle starting at (105, 210). An unknown
    // parent is treated as sitting at (0, 0).
    const Point origin = parent != 0 && find(parent) != nullptr ? find(parent)->clientOrigin : Point{};
    created.rect = {origin.x + x, origin.y + y, origin.x + x + width, origin.y + y + height};
    created.clientOrigin = {origin.x + x, origin.y + y};
    const WindowHandle handle = addWindow(created);
    // Keeps the arguments as they were passed, with coordinates relative to the parent, for tests
    // and for createdWindow.
    createdWindows[handle] = {exStyle, classText, text, style, x, y, width, height, parent, id};
    return handle;
}

bool FakePlatform::destroyWindow(WindowHandle window) {
    shellCall("DestroyWindow", {window});
    if (find(window) == nullptr) return false;
    removeWindow(window);
    return true;
}

bool FakePlatform::showWindow(WindowHandle window, int command) {
    shellCall("ShowWindow", {window, command});
    auto it = windows_.find(window);
    if (it == windows_.end()) return false;
    const bool wasVisible = it->second.visible;
    // Any command other than SW_HIDE shows the window. The result is the visibility before the
    // call, as ShowWindow reports it.
    it->second.visible = command != win32::SW_HIDE;
    return wasVisible;
}

bool FakePlatform::setWindowTextW(WindowHandle window, const char16_t* text) {
    const std::string utf8 = text ? toUtf8(text) : std::string();
    shellCall("SetWindowTextW", {window}, utf8);
    auto it = windows_.find(window);
    if (it == windows_.end()) return false;
    it->second.title = utf8;  // created windows keep their texts in UTF-8, as createWindowExW does
    return true;
}

std::uint32_t FakePlatform::registerWindowMessageW(const char16_t* name) {
    const std::string utf8 = utf8Of(name);
    shellCall("RegisterWindowMessageW", {}, utf8);
    // When registerWindowMessageFails is set, every registration fails with 0, but the call is
    // still recorded.
    if (registerWindowMessageFails) return 0;
    // Registered messages lie in 0xC000..0xFFFF; one name, one number.
    const auto found = registeredMessages.emplace(utf8, 0xC100 + static_cast<std::uint32_t>(registeredMessages.size()));
    return found.first->second;
}

bool FakePlatform::setForegroundWindow(WindowHandle window) {
    shellCall("SetForegroundWindow", {window});
    // Always succeeds, even for a window the fake does not know.
    foreground = window;
    return true;
}

std::intptr_t FakePlatform::sendMessageA(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    shellCall("SendMessageA", {window, asArg(message), asArg(wParam), lParam});
    // Sends from the A and W forms go into the same sent list; only the call record tells them
    // apart. Nothing is delivered, and the answer is always 0.
    sent.push_back({window, message, wParam, lParam});
    return 0;
}

std::intptr_t FakePlatform::sendMessageW(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    shellCall("SendMessageW", {window, asArg(message), asArg(wParam), lParam});
    sent.push_back({window, message, wParam, lParam});
    return 0;
}

ProcedureHandle FakePlatform::setWindowLongPtrA(WindowHandle window, WindowProcedure procedure) {
    shellCall("SetWindowLongPtrA", {window, static_cast<std::intptr_t>(procedure)});
    const auto it = windowProcedures.find(window);
    // The first replacement returns the window's original encoding; each later one returns the
    // procedure installed before it. The A and W forms share windowProcedures, so a chain mixing
    // them still links up.
    const ProcedureHandle previous = it != windowProcedures.end() ? it->second : originalProcedure(window);
    windowProcedures[window] = procedureAddress(procedure);
    return previous;
}

ProcedureHandle FakePlatform::setWindowLongPtrW(WindowHandle window, WindowProcedure procedure) {
    shellCall("SetWindowLongPtrW", {window, static_cast<std::intptr_t>(procedure)});
    const auto it = windowProcedures.find(window);
    const ProcedureHandle previous = it != windowProcedures.end() ? it->second : originalProcedure(window);
    windowProcedures[window] = procedureAddress(procedure);
    return previous;
}

std::intptr_t FakePlatform::callWindowProcA(ProcedureHandle procedure, WindowHandle window, std::uint32_t message,
                                            std::uintptr_t wParam, std::intptr_t lParam) {
    shellCall("CallWindowProcA", {procedure, window, asArg(message), asArg(wParam), lParam});
    // Returns previousProcedureAnswer whatever procedure is passed, so a test decides what the
    // chained procedure answers.
    return previousProcedureAnswer;
}

std::intptr_t FakePlatform::callWindowProcW(ProcedureHandle procedure, WindowHandle window, std::uint32_t message,
                                            std::uintptr_t wParam, std::intptr_t lParam) {
    shellCall("CallWindowProcW", {procedure, window, asArg(message), asArg(wParam), lParam});
    return previousProcedureAnswer;
}

int FakePlatform::getMessageW(Message& message) {
    shellCall("GetMessageW", {});
    // An empty queue ends the loop: the call returns 0 with a quit message whose wParam is
    // quitCode. A message loop run on the fake therefore ends once the queued messages are used
    // up.
    if (messageQueue.empty()) {
        message = Message{};
        message.message = kWmQuit;
        message.wParam = quitCode;
        return 0;
    }
    message = messageQueue.front();
    messageQueue.pop_front();
    return 1;
}

bool FakePlatform::translateMessage(const Message& message) {
    shellCall("TranslateMessage", {message.window, asArg(message.message), asArg(message.wParam)});
    // No character messages are made; the call only records.
    return false;
}

std::intptr_t FakePlatform::dispatchMessageW(const Message& message) {
    shellCall("DispatchMessageW", {message.window, asArg(message.message), asArg(message.wParam)});
    // The message is stored, but no window procedure is run.
    dispatched.push_back(message);
    return 0;
}

// --- hotkeys, notification area, icons, menus

bool FakePlatform::registerHotKey(WindowHandle window, std::int32_t id, std::uint32_t modifiers,
                                  std::uint32_t virtualKey) {
    shellCall("RegisterHotKey", {window, id, asArg(modifiers), asArg(virtualKey)});
    // hotkeyRefused refuses every registration. noRepeatRefused refuses only those that ask for
    // MOD_NOREPEAT.
    if (hotkeyRefused) return false;
    if (noRepeatRefused && (modifiers & win32::MOD_NOREPEAT) != 0) return false;
    hotkeys.push_back({window, id, modifiers, virtualKey});
    return true;
}

bool FakePlatform::shell_NotifyIconA(std::uint32_t message, const NotifyIconData& data) {
    // The tip is read up to its first NUL within the array, so a full tip with no terminator stays
    // in bounds.
    shellCall("Shell_NotifyIconA", {asArg(message), data.icon}, std::string(data.tip, std::find(data.tip, data.tip + sizeof data.tip, '\0')));
    notifyIconCalls.push_back({message, data});
    const auto key = std::make_pair(data.window, data.id);
    // Icons are keyed by window and id. Adding one that exists fails, and so do modifying or
    // deleting one that is missing. Every call is kept in notifyIconCalls, whatever its result.
    const bool present = trayIcons.count(key) != 0;
    switch (message) {
        case win32::NIM_ADD:
            if (present) return false;
            trayIcons[key] = data;
            return true;
        case win32::NIM_MODIFY:
            if (!present) return false;
            trayIcons[key] = data;
            return true;
        case win32::NIM_DELETE:
            return trayIcons.erase(key) != 0;
        default:
            return false;
    }
}

Handle FakePlatform::createIconFromResourceEx(const std::uint8_t* bits, std::uint32_t size, bool icon,
                                              std::uint32_t version, int width, int height, std::uint32_t flags) {
    shellCall("CreateIconFromResourceEx", {asArg(size), icon, asArg(version), width, height, asArg(flags)},
              std::string(reinterpret_cast<const char*>(bits), std::min<std::uint32_t>(size, 8)));
    if (bits == nullptr || size == 0) return 0;
    // A width listed in refusedIconWidths fails, so a test can make a single size fail while the
    // others load.
    if (std::find(refusedIconWidths.begin(), refusedIconWidths.end(), width) != refusedIconWidths.end()) return 0;
    // Icons, menus, libraries and browsers all draw from nextHandle_, so their handles never
    // collide with each other.
    const Handle handle = nextHandle_++;
    liveIcons.insert(handle);
    return handle;
}

bool FakePlatform::destroyIcon(Handle icon) {
    shellCall("DestroyIcon", {icon});
    // Fails for an unknown or already destroyed icon. Whatever stays in liveIcons was never
    // destroyed.
    return liveIcons.erase(icon) != 0;
}

Handle FakePlatform::createPopupMenu() {
    shellCall("CreatePopupMenu", {});
    const Handle handle = nextHandle_++;
    // operator[] creates the menu's empty item list.
    liveMenus[handle];
    return handle;
}

bool FakePlatform::appendMenuW(Handle menu, std::uint32_t flags, std::uintptr_t id, const char16_t* text) {
    const std::string itemText = text ? toUtf8(text) : std::string();
    shellCall("AppendMenuW", {menu, asArg(flags), asArg(id)}, itemText);
    auto it = liveMenus.find(menu);
    if (it == liveMenus.end()) return false;
    it->second.push_back({flags, id, itemText});
    return true;
}

int FakePlatform::trackPopupMenu(Handle menu, std::uint32_t flags, int x, int y, WindowHandle owner) {
    shellCall("TrackPopupMenu", {menu, asArg(flags), x, y, owner});
    auto it = liveMenus.find(menu);
    if (it == liveMenus.end()) return 0;
    // The items are copied as they stand at tracking time. The result is 1 without any item being
    // chosen.
    trackedMenu = it->second;
    return 1;
}

bool FakePlatform::destroyMenu(Handle menu) {
    shellCall("DestroyMenu", {menu});
    return liveMenus.erase(menu) != 0;
}

int FakePlatform::messageBoxW(WindowHandle owner, const char16_t* text, const char16_t* caption,
                              std::uint32_t type) {
    shellCall("MessageBoxW", {owner, asArg(type)}, utf8Of(text) + "|" + utf8Of(caption));
    messageBoxes.push_back({owner, utf8Of(text), utf8Of(caption), type});
    // Runs the test's hook at the point where the box would be open, before the call returns.
    if (whileMessageBoxShown) whileMessageBoxShown();
    return 1;  // IDOK
}

// --- resources

Handle FakePlatform::findResourceW(Handle instance, std::int32_t resourceId, std::int32_t type) {
    shellCall("FindResourceW", {instance, resourceId, type});
    // Only RCDATA resources of the program's own instance are found.
    if (instance != kProgramInstance || type != win32::RT_RCDATA) return 0;
    return rcdataResources.count(resourceId) != 0 ? kResourceBase + resourceId : 0;
}

std::uint32_t FakePlatform::sizeofResource(Handle instance, Handle resource) {
    shellCall("SizeofResource", {instance, resource});
    // A handle that did not come from findResourceW maps to no id and gives size 0.
    const auto it = rcdataResources.find(static_cast<std::int32_t>(resource - kResourceBase));
    return it == rcdataResources.end() ? 0 : static_cast<std::uint32_t>(it->second.size());
}

Handle FakePlatform::loadResource(Handle instance, Handle resource) {
    shellCall("LoadResource", {instance, resource});
    // Loading hands back the same handle, so lockResource can still find the id from it.
    return resource;
}

const std::uint8_t* FakePlatform::lockResource(Handle loaded) {
    shellCall("LockResource", {loaded});
    const auto it = rcdataResources.find(static_cast<std::int32_t>(loaded - kResourceBase));
    // The pointer points into the stored bytes and stays valid only while that entry in
    // rcdataResources is left unchanged.
    return it == rcdataResources.end() ? nullptr : it->second.data();
}

// --- process

std::uint32_t FakePlatform::getModuleFileNameA(char* buffer, std::uint32_t size) {
    shellCall("GetModuleFileNameA", {asArg(size)});
    if (buffer == nullptr || size == 0) return 0;
    // Like the real call: a path that does not fit is cut to the buffer, unterminated.
    const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(moduleFileName.size(), size));
    std::memcpy(buffer, moduleFileName.data(), length);
    // With a buffer of 10 and a 12-character path, 10 bytes are copied with no NUL and the call
    // returns 10. With a 5-character path, a NUL goes at index 5 and it returns 5.
    if (length < size) buffer[length] = '\0';
    return length;
}

bool FakePlatform::setCurrentDirectoryA(const char* path) {
    shellCall("SetCurrentDirectoryA", {}, textOf(path));
    // A null or empty path is refused, and currentDirectory keeps its old value.
    if (path == nullptr || *path == '\0') return false;
    currentDirectory = path;
    return true;
}

std::int32_t FakePlatform::oleInitialize() {
    shellCall("OleInitialize", {});
    // Only a non-negative result is counted. Because oleUninitialize always decrements, a test can
    // check that the two calls balance at zero.
    if (oleInitializeResult >= 0) ++oleInitializations;
    return oleInitializeResult;
}

void FakePlatform::oleUninitialize() {
    shellCall("OleUninitialize", {});
    --oleInitializations;
}

Handle FakePlatform::loadLibraryA(const char* fileName) {
    shellCall("LoadLibraryA", {}, textOf(fileName));
    if (fileName == nullptr) return 0;
    // A module of the system has one handle, and comes only by its full path in
    // the system folder (compared as Windows compares paths): a bare name is
    // looked for beside the program first, where a planted copy would be found,
    // so the fake gives it only what loadableLibraries holds under that name.
    const std::string path = fileName;
    // When the path has no separator, npos plus one wraps to 0, so the whole string is taken as
    // the file name.
    const std::size_t nameAt = path.find_last_of("\\/") + 1;
    // Only when the folder part matches systemDirectory and the file name is a known system module
    // does the load get that module's fixed handle, the one systemModuleHandle gives.
    if (parentKey(widened(path)) == pathKey(widened(systemDirectory))) {
        if (const Handle system = systemModuleHandle(path.substr(nameAt))) {
            loadedLibraries[system] = path;
            return system;
        }
    }
    // Any other path must appear exactly as a key in loadableLibraries. Each load hands out a new
    // handle, even for a path already loaded.
    if (loadableLibraries.count(path) == 0) return 0;
    const Handle handle = nextHandle_++;
    loadedLibraries[handle] = path;
    return handle;
}

ProcAddress FakePlatform::getProcAddress(Handle module, const char* procName) {
    shellCall("GetProcAddress", {module}, textOf(procName));
    // System exports are tried first. GetProcAddress on a system module therefore binds the entry
    // that the window message filter calls later check.
    if (const ProcAddress entry = systemExport(module, procName)) return entry;
    const auto library = loadedLibraries.find(module);
    if (library == loadedLibraries.end() || procName == nullptr) return 0;
    // Exports are looked up under the path recorded when the library was loaded.
    const auto loadable = loadableLibraries.find(library->second);
    if (loadable == loadableLibraries.end()) return 0;
    const std::vector<std::string>& exports = loadable->second;
    const auto entry = std::find(exports.begin(), exports.end(), procName);
    if (entry == exports.end()) return 0;
    return kExportBase + static_cast<ProcAddress>(entry - exports.begin());
}

bool FakePlatform::freeLibrary(Handle module) {
    shellCall("FreeLibrary", {module});
    // System module handles are removed in the same way. A second free of the same handle fails.
    return loadedLibraries.erase(module) != 0;
}

int FakePlatform::skinH_Attach_Ex(ProcAddress entry, const char* skinFile, const char* password) {
    // The password is kept in the call text, and the call always reports 1.
    shellCall("SkinH_Attach_Ex", {asArg(entry)}, textOf(skinFile) + "|" + textOf(password));
    return 1;
}

void FakePlatform::exitProcess(std::uint32_t code) {
    // Recorded directly rather than through shellCall, so badAllocIn cannot turn the exit into
    // bad_alloc. Throwing ProcessExited lets the test catch the exit instead of the process
    // ending.
    record("ExitProcess", {asArg(code)});
    exitCode = code;
    throw ProcessExited{code};
}

// --- the web browser control

Handle FakePlatform::createWebBrowser(WindowHandle host) {
    shellCall("CreateWebBrowser", {host});
    // Fails when browserControlAvailable is off or the host window is unknown.
    if (!browserControlAvailable || find(host) == nullptr) return 0;
    const Handle handle = nextHandle_++;
    liveBrowsers.insert(handle);
    return handle;
}

std::int32_t FakePlatform::webBrowserPutOffline(Handle browser, bool offline) {
    shellCall("IWebBrowser2::put_Offline", {browser, offline});
    // These browser calls only record their arguments and return 0, whatever the handle.
    return 0;
}

std::int32_t FakePlatform::webBrowserPutSilent(Handle browser, bool silent) {
    shellCall("IWebBrowser2::put_Silent", {browser, silent});
    return 0;
}

std::int32_t FakePlatform::webBrowserExecWB(Handle browser, std::uint32_t command, std::uint32_t option,
                                            std::int32_t value) {
    shellCall("IWebBrowser2::ExecWB", {browser, asArg(command), asArg(option), value});
    return 0;
}

std::int32_t FakePlatform::webBrowserNavigate(Handle browser, const char16_t* url) {
    shellCall("IWebBrowser2::Navigate", {browser}, utf8Of(url));
    return 0;
}

void FakePlatform::releaseWebBrowser(Handle browser) {
    shellCall("ReleaseWebBrowser", {browser});
    // Releasing takes the browser out of liveBrowsers, so any browser left there was never
    // released.
    liveBrowsers.erase(browser);
}

}  // namespace morvish::fake
