/*
 * Lists the desktop's top-level windows in Z-order, only the visible ones by default, recording
 * each one's ANSI title, class name, thread and process. The list is built locally and then
 * replaces the caller's list.
 */
#include "gamewin/window_list.h"

#include <array>
#include <utility>

#include "gamewin/fixed_text.h"
#include "platform/win32_values.h"

namespace morvish {

namespace {

using TextBuffer = std::array<char, kWindowTextBufferSize>;

// Spaces with one closing zero: if a call writes nothing, the kept text is 254 spaces rather than
// an empty text.
TextBuffer blankTextBuffer() {
    TextBuffer buffer;
    buffer.fill(' ');
    buffer.back() = '\0';
    return buffer;
}

WindowInfo describeWindow(Platform& platform, WindowHandle window) {
    WindowInfo info;
    TextBuffer title = blankTextBuffer();
    platform.getWindowTextA(window, title.data(), kWindowTextRequest);
    info.title = textOfField(title.data(), kWindowTextLimit);
    TextBuffer className = blankTextBuffer();
    platform.getClassNameA(window, className.data(), kWindowTextRequest);
    info.className = textOfField(className.data(), kWindowTextLimit);
    // The call returns the thread id and writes the process id through the pointer.
    info.threadId = platform.getWindowThreadProcessId(window, &info.processId);
    info.handle = window;
    return info;
}

}  // namespace

std::size_t listWindows(Platform& platform, std::vector<WindowInfo>& list, bool visibleOnly) {
    std::vector<WindowInfo> windows;
    for (WindowHandle window = platform.getWindow(platform.getDesktopWindow(), win32::GW_CHILD); window != 0;
         window = platform.getWindow(window, win32::GW_HWNDNEXT)) {
        if (!visibleOnly || platform.isWindowVisible(window)) windows.push_back(describeWindow(platform, window));
    }
    list = std::move(windows);
    return list.size();
}

}  // namespace morvish
