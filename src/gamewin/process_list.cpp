/*
 * Builds the process list from one tool-help snapshot, walking its entries in order and, when
 * asked, opening a second snapshot of each process's modules to read its executable path.
 * SnapshotHandle ties each snapshot to a scope, so the handle is closed on every way out. The list
 * is built in a local vector and moved into the caller's list after the snapshot is closed.
 */
#include "gamewin/process_list.h"

#include <utility>

#include "gamewin/fixed_text.h"
#include "platform/win32_values.h"

namespace morvish {

namespace {

// The snapshot's name fields are read as 256-byte texts.
constexpr std::size_t kNameLimit = 256;

// Closes a tool-help snapshot once, whichever way the walk ends.
class SnapshotHandle {
public:
    SnapshotHandle(Platform& platform, std::uint32_t flags, std::uint32_t processId)
        : platform_(platform), handle_(platform.createToolhelp32Snapshot(flags, processId)) {}
    // An invalid snapshot is never passed to closeHandle, and copying is deleted so that no two
    // objects close the same handle.
    ~SnapshotHandle() {
        if (valid()) platform_.closeHandle(handle_);
    }
    SnapshotHandle(const SnapshotHandle&) = delete;
    SnapshotHandle& operator=(const SnapshotHandle&) = delete;

    bool valid() const { return handle_ != kInvalidHandle; }
    Handle get() const { return handle_; }

private:
    Platform& platform_;
    Handle handle_;
};

}  // namespace

std::size_t listProcesses(Platform& platform, std::vector<ProcessInfo>& list, bool withModulePath) {
    std::vector<ProcessInfo> processes;
    {
        // A snapshot that cannot be taken yields an empty list, which still replaces the caller's
        // list, and the function returns 0.
        const SnapshotHandle snapshot(platform, win32::TH32CS_SNAPALL, 0);
        if (snapshot.valid()) {
            ProcessEntry entry;
            for (bool delivered = platform.process32First(snapshot.get(), entry); delivered;
                 delivered = platform.process32Next(snapshot.get(), entry)) {
                if (entry.processId == 0) continue;  // the idle process is not a real one
                ProcessInfo info;
                info.parentProcessId = entry.parentProcessId;
                info.processId = entry.processId;
                // Only the first 256 bytes of the 260-byte field are read, so a name with no zero
                // among them is cut at 256.
                info.exeName = textOfField(entry.exeFile, kNameLimit);
                if (withModulePath) info.modulePath = moduleExePath(platform, entry.processId);
                processes.push_back(std::move(info));
            }
        }
    }
    list = std::move(processes);
    return list.size();
}

std::string moduleExePath(Platform& platform, std::uint32_t processId) {
    const SnapshotHandle snapshot(platform, win32::TH32CS_SNAPMODULE, processId);
    if (!snapshot.valid()) return {};
    ModuleEntry entry{};  // zero-filled: a failed read leaves an empty path
    platform.module32First(snapshot.get(), entry);
    return textOfField(entry.exePath, kNameLimit);
}

}  // namespace morvish
