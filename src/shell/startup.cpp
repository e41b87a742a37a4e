/*
 * Starts the program and runs its message loop: runProgram does start-up under the allocation
 * guard, loops until WM_QUIT and ends the process with the quit code. Start-up enters the
 * program's directory before COM and the state, and registers the exit clean-up only after
 * initProcessState, so an endProgram before then has no clean-up to run.
 */
#include "shell/startup.h"

#include "shell/main_window.h"
#include "shell/program_end.h"

namespace morvish {

namespace {

constexpr std::uint32_t kPathBufferSize = 260;  // MAX_PATH

std::string ownModulePath(Platform& platform) {
    char buffer[kPathBufferSize] = {};
    const std::uint32_t length = platform.getModuleFileNameA(buffer, kPathBufferSize);
    // GetModuleFileNameA gives back the buffer size when it cuts the path, so the length is capped
    // at the buffer.
    return std::string(buffer, length < kPathBufferSize ? length : kPathBufferSize);
}

// Relative names such as the skin file resolve next to the program, whatever
// directory it was started from.
void enterProgramDirectory(ProcessState& state) {
    state.programDirectory = programDirectory(ownModulePath(state.platform));
    if (!state.programDirectory.empty()) state.platform.setCurrentDirectoryA(state.programDirectory.c_str());
}

void startUp(ProcessState& state) {
    enterProgramDirectory(state);
    state.oleInitialized = state.platform.oleInitialize() >= 0;  // S_OK and S_FALSE both want an OleUninitialize
    initProcessState(state);
    state.exitCleanup = exitCleanup;
    if (!createMainWindow(state)) fatalError(state, "载入启动窗口失败");
}

}  // namespace

std::string programDirectory(const std::string& modulePath) {
    const std::size_t lastSeparator = modulePath.rfind('\\');
    return lastSeparator == std::string::npos ? std::string() : modulePath.substr(0, lastSeparator);
}

void runProgram(ProcessState& state) {
    guardAllocation(state, [&] { startUp(state); });
    const std::int32_t quitCode = runMessageLoop(state);
    endProgram(state, quitCode);
}

std::int32_t runMessageLoop(ProcessState& state) {
    Platform& platform = state.platform;
    Message message;
    int got = 0;
    while ((got = platform.getMessageW(message)) > 0) {
        state.messageTime = message.time;
        if (guardAllocation(state, [&] { return preTranslateMessage(state, message); })) continue;
        platform.translateMessage(message);
        platform.dispatchMessageW(message);
    }
    // GetMessage gives back -1 on failure, so got is 0 only for WM_QUIT, whose wParam carries the
    // exit code.
    return got == 0 ? static_cast<std::int32_t>(message.wParam) : -1;
}

}  // namespace morvish
