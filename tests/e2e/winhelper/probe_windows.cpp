/*
 * Enumerates windows and describes them for the probe's JSON output. topLevelWindows gathers
 * handles through EnumWindows, describes each with describeWindow and fills in the executable name
 * from one Toolhelp process snapshot keyed by process id; childWindows does the same for
 * descendants through EnumChildWindows. The enumeration callbacks only collect handles into the
 * vector passed as LPARAM, so every query on a window happens after enumeration has ended.
 * windowJson and rectJson turn the records into single-line JSON.
 */
#include "probe_windows.h"

#include <tlhelp32.h>

#include <map>

#include "probe_text.h"

namespace {

std::map<DWORD, std::wstring> processNames() {
    std::map<DWORD, std::wstring> names;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // A failed snapshot yields an empty map, so every exeName stays empty.
    if (snapshot == INVALID_HANDLE_VALUE) return names;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // A process id seen twice keeps the later entry's name.
        names[entry.th32ProcessID] = entry.szExeFile;
    }
    CloseHandle(snapshot);
    return names;
}

std::wstring className(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

BOOL CALLBACK collectTopLevel(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    // Returning TRUE keeps the enumeration going to the last window.
    return TRUE;
}

BOOL CALLBACK collectChild(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

}  // namespace

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One extra unit for the terminating zero GetWindowTextW writes.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    // Trimmed to what was actually copied, since the reported length can exceed the text; a failed
    // copy (0) leaves an empty string.
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

bool sameText(const std::wstring& a, const std::wstring& b) {
    // Lengths of -1 compare up to the terminating zero; TRUE ignores case.
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

WindowRecord describeWindow(HWND window) {
    WindowRecord record;
    record.handle = window;
    GetWindowThreadProcessId(window, &record.processId);
    record.className = className(window);
    record.title = windowText(window);
    record.visible = IsWindowVisible(window) != FALSE;
    GetWindowRect(window, &record.rect);
    // clientOrigin starts at 0,0, so ClientToScreen turns it into the client area's top-left in
    // screen coordinates.
    ClientToScreen(window, &record.clientOrigin);
    GetClientRect(window, &record.client);
    return record;
}

std::vector<WindowRecord> topLevelWindows() {
    std::vector<HWND> handles;
    EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&handles));
    const auto names = processNames();
    std::vector<WindowRecord> records;
    for (HWND handle : handles) {
        WindowRecord record = describeWindow(handle);
        const auto name = names.find(record.processId);
        // A window whose process is not in the snapshot keeps an empty exeName.
        if (name != names.end()) record.exeName = name->second;
        records.push_back(record);
    }
    return records;
}

std::vector<ChildRecord> childWindows(HWND parent) {
    std::vector<HWND> handles;
    EnumChildWindows(parent, collectChild, reinterpret_cast<LPARAM>(&handles));
    std::vector<ChildRecord> children;
    for (HWND handle : handles) {
        // GetDlgCtrlID gives the control id, 0 for a child that has none.
        ChildRecord child{handle, GetDlgCtrlID(handle), className(handle), windowText(handle)};
        GetWindowRect(handle, &child.rect);
        children.push_back(child);
    }
    return children;
}

std::string rectJson(const RECT& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "]";
}

std::string windowJson(const WindowRecord& record) {
    const RECT& r = record.rect;
    // client is the client origin minus the window's top-left: a window at 100,50 whose client
    // area starts at 108,81 gives [8,31]; client_size uses right and bottom because
    // GetClientRect's left and top are 0.
    return "{\"hwnd\":" + std::to_string(reinterpret_cast<std::intptr_t>(record.handle)) +
           ",\"pid\":" + std::to_string(record.processId) + ",\"exe\":" + jsonString(record.exeName) +
           ",\"class\":" + jsonString(record.className) + ",\"title\":" + jsonString(record.title) +
           ",\"visible\":" + (record.visible ? "true" : "false") + ",\"rect\":" + rectJson(r) +
           ",\"client\":[" + std::to_string(record.clientOrigin.x - r.left) + "," +
           std::to_string(record.clientOrigin.y - r.top) + "],\"client_size\":[" +
           std::to_string(record.client.right) + "," + std::to_string(record.client.bottom) + "]}";
}
