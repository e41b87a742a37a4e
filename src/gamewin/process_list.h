// The running processes, taken afresh from a tool-help snapshot at every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace morvish {

struct ProcessInfo {
    std::uint32_t parentProcessId = 0;
    std::uint32_t processId = 0;
    std::string exeName;     // ANSI bytes, at most 256
    std::string modulePath;  // empty unless asked for, or when it cannot be read
};

// Replaces `list` with the processes in snapshot order (never process id 0) and returns their count.
std::size_t listProcesses(Platform& platform, std::vector<ProcessInfo>& list, bool withModulePath = false);

// The full path of the process's first module, or an empty text when it cannot be read.
std::string moduleExePath(Platform& platform, std::uint32_t processId);

}  // namespace morvish
