// The two ways the process ends: endProgram after the exit clean-up, and
// fatalError with its error box and no clean-up. Neither returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "shell/process_state.h"

namespace morvish {

// Runs the exit clean-up when one is registered (emptying the slot first, so an
// endProgram that starts meanwhile does not run it again), unloads the skin
// engine, releases the browser control and COM, and ends the process.
[[noreturn]] void endProgram(ProcessState& state, std::int32_t exitCode);

// Stops the burst timer, keeps Home from starting a run from now on, shows "运行时出错!\r\n\r\n错误信息：" + message + "\r\n"
// in a box captioned "错误", then the end of the process with exit code -1 and without the exit clean-up.
// `message` is UTF-8.
[[noreturn]] void fatalError(ProcessState& state, const std::string& message);

std::string fatalErrorText(const std::string& message);

// "分配 %d 字节内存失败!" with the number of bytes asked for.
std::string allocationFailureMessage(std::size_t bytes);

// The allocator notes the size of a request it could not satisfy before it
// throws std::bad_alloc, so that the handler's boundary can name it.
void noteFailedAllocation(std::size_t bytes);
std::size_t lastFailedAllocation();

// Runs a handler; a failed allocation inside it ends the program through
// fatalError with the allocation-failure message. Used at the boundaries where
// the window system calls into the program.
template <typename Handler>
auto guardAllocation(ProcessState& state, Handler&& handler) -> decltype(handler()) {
    try {
        return handler();
    } catch (const std::bad_alloc&) {
        fatalError(state, allocationFailureMessage(lastFailedAllocation()));
    }
}

}  // namespace morvish
