#include "gamewin/window_list.h"

#include <array>
#include <utility>

#include "gamewin/fixed_text.h"
#include "platform/win32_values.h"

namespace morvish {

namespace {

// Texts are read into 256 spaces and a zero, asking for at most 255 characters,
// so the platform writes at most 254 bytes and its own terminating zero.
constexpr int kTextRequest = 255;
constexpr std::size_t kTextLimit = 254;

using TextBuffer = std::array<char, 257>;

TextBuffer blankTextBuffer() {
    TextBuffer buffer;
    buffer.fill(' ');
    buffer.back() = '\0';
    return buffer;
}

WindowInfo describeWindow(Platform& platform, WindowHandle window) {
    WindowInfo info;
    TextBuffer title = blankTextBuffer();
    platform.getWindowTextA(window, title.data(), kTextRequest);
    info.title = textOfField(title.data(), kTextLimit);
    TextBuffer className = blankTextBuffer();
    platform.getClassNameA(window, className.data(), kTextRequest);
    info.className = textOfField(className.data(), kTextLimit);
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
