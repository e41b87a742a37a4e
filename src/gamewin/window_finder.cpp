/*
 * Matches top-level windows against up to three filters, each cut at its first zero byte, and
 * skips any filter that is empty. The visible window list is read once, topmost first, and the
 * process list only when a process name is given; the first window that passes every filter wins.
 * findText supplies the title test, a byte scan that steps over two-byte characters.
 */
#include "gamewin/window_finder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gamewin/process_list.h"
#include "gamewin/window_list.h"
#include "platform/literal_steps.h"

namespace morvish {

namespace {

// Our texts end at their first zero byte.
std::string beforeZero(const std::string& text) { return text.substr(0, text.find('\0')); }

bool belongsToProcessNamed(const std::vector<ProcessInfo>& processes, const WindowInfo& window,
                           const std::string& processName) {
    // A window passes when some process has both exactly this name, with case counting, and the
    // window's process id.
    return std::any_of(processes.begin(), processes.end(), [&](const ProcessInfo& process) {
        return process.exeName == processName && process.processId == window.processId;
    });
}

}  // namespace

WindowHandle findWindowHandle(Platform& platform, const std::string& processName, const std::string& className,
                              const std::string& titleFragment) {
    const std::string process = beforeZero(processName);
    const std::string windowClass = beforeZero(className);
    const std::string fragment = beforeZero(titleFragment);
    if (process.empty() && windowClass.empty() && fragment.empty()) return kNoWindow;

    // The process list is only read to match a process name.
    std::vector<ProcessInfo> processes;
    if (!process.empty() || kListProcessesAlways) listProcesses(platform, processes);
    std::vector<WindowInfo> windows;
    listWindows(platform, windows);

    for (const WindowInfo& window : windows) {
        if (!process.empty() && !belongsToProcessNamed(processes, window, process)) continue;
        if (!windowClass.empty() && window.className != windowClass) continue;
        if (!fragment.empty() && findText(window.title, fragment) == -1) continue;
        return window.handle;
    }
    return kNoWindow;
}

std::int32_t findText(const std::string& text, const std::string& fragment) {
    const std::size_t n = text.size();
    const std::size_t m = fragment.size();
    // An empty fragment is found at position 1 in any non-empty text and nowhere in an empty one.
    if (m == 0) return n > 0 ? 1 : -1;

    std::size_t p = 0;
    // p never passes n, because a lead byte in the last place returns first, so n - p never wraps
    // below zero.
    while (n - p >= m) {
        if (std::memcmp(text.data() + p, fragment.data(), m) == 0) return static_cast<std::int32_t>(p + 1);
        // For the bytes 0xB0 0x62, the fragment 0x62 is not found: the match at 0 fails, p jumps
        // from 0 to 2, the loop ends and the result is -1.
        if (static_cast<unsigned char>(text[p]) >= 0x80) {
            if (p + 1 == n) return -1;  // a lead byte with its second half cut off
            p += 2;
        } else {
            p += 1;
        }
    }
    return -1;
}

}  // namespace morvish
