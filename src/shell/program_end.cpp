#include "shell/program_end.h"

#include <cstdlib>
#include <utility>

#include "platform/utf16.h"
#include "platform/win32_values.h"
#include "shell/home_watch.h"
#include "shell/skin_binding.h"
#include "solver/burst.h"

namespace morvish {

namespace {

std::size_t failedAllocationBytes = 0;

void releaseBrowser(ProcessState& state) {
    if (state.main.browser == 0) return;
    state.platform.releaseWebBrowser(std::exchange(state.main.browser, 0));
}

}  // namespace

void endProgram(ProcessState& state, std::int32_t exitCode) {
    if (ExitCleanup cleanup = std::exchange(state.exitCleanup, nullptr)) cleanup(state);
    unloadSkinEngine(state);
    releaseBrowser(state);
    if (std::exchange(state.oleInitialized, false)) state.platform.oleUninitialize();
    state.platform.exitProcess(static_cast<std::uint32_t>(exitCode));
    std::abort();  // not reached: the compiler cannot see through the virtual call that exitProcess ends the process
}

std::string fatalErrorText(const std::string& message) {
    return "运行时出错!\r\n\r\n错误信息：" + message + "\r\n";
}

void fatalError(ProcessState& state, const std::string& message) {
    // The box runs its own message loop: a running burst would go on clicking behind it.
    stopBurstTimer(state.platform, state.solver);
    stopWatch(state);
    // Its loop still delivers Home, which would arm the burst again.
    state.fatalBoxShown = true;
    const std::u16string text = toUtf16(fatalErrorText(message));
    state.platform.messageBoxW(0, text.c_str(), u"错误", win32::MB_ICONERROR);
    state.exitCleanup = nullptr;
    endProgram(state, -1);
}

std::string allocationFailureMessage(std::size_t bytes) {
    return "分配 " + std::to_string(bytes) + " 字节内存失败!";
}

void noteFailedAllocation(std::size_t bytes) { failedAllocationBytes = bytes; }

std::size_t lastFailedAllocation() { return failedAllocationBytes; }

}  // namespace morvish
