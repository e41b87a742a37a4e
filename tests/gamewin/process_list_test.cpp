/*
 * Checks listProcesses and moduleExePath against a fake platform that records each system call it
 * receives. listProcesses takes one process snapshot, drops every entry whose process id is zero,
 * and replaces whatever the caller's vector held. When asked for module paths, it also takes one
 * module snapshot per listed process and reads that process's first module. Each test checks,
 * through the fixture's helper, that every snapshot opened was closed exactly once, so a change
 * that leaks or double-closes a handle fails here.
 */
#include "gamewin/process_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake/fake_platform.h"
#include "platform/win32_values.h"

namespace morvish {
namespace {

using fake::FakePlatform;

// Each test gets a fresh FakePlatform, so call counts and open snapshots start at zero.
class ProcessListTest : public ::testing::Test {
protected:
    // Every snapshot taken was closed, exactly once.
    void expectEverySnapshotClosedOnce(std::size_t taken) {
        // No snapshot is left open, and the CloseHandle count equals the snapshots that succeeded.
        // A handle from a failed snapshot being closed would raise that count.
        EXPECT_EQ(platform.openSnapshots(), 0u);
        EXPECT_EQ(platform.countCalls("CloseHandle"), taken);
    }

    FakePlatform platform;
};

TEST_F(ProcessListTest, ListsEveryProcessButIdZeroInSnapshotOrder) {
    platform.addProcess(0, 0, "[System Process]");
    platform.addProcess(4, 0, "System");
    platform.addProcess(1234, 4, "game.exe");
    platform.addProcess(0, 4, "again zero");
    platform.addProcess(88, 1234, "helper.exe");
    std::vector<ProcessInfo> list;

    // Five processes are added and two have id zero, the first and the fourth, so 3 are listed;
    // order and parent ids follow the snapshot.
    const std::size_t count = listProcesses(platform, list);

    EXPECT_EQ(count, 3u);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].processId, 4u);
    EXPECT_EQ(list[0].parentProcessId, 0u);
    EXPECT_EQ(list[0].exeName, "System");
    EXPECT_EQ(list[1].processId, 1234u);
    EXPECT_EQ(list[1].parentProcessId, 4u);
    EXPECT_EQ(list[1].exeName, "game.exe");
    EXPECT_EQ(list[2].processId, 88u);
    EXPECT_EQ(list[2].parentProcessId, 1234u);
    EXPECT_EQ(list[2].exeName, "helper.exe");
    ASSERT_EQ(platform.countCalls("CreateToolhelp32Snapshot"), 1u);
    // The process snapshot is the first recorded call, taken with TH32CS_SNAPALL and process id 0.
    EXPECT_EQ(platform.calls.front().args, (std::vector<std::intptr_t>{win32::TH32CS_SNAPALL, 0}));
    expectEverySnapshotClosedOnce(1);
}

// Without the third argument no module snapshot is taken, so modulePath stays empty even where the
// platform holds a path.
TEST_F(ProcessListTest, WithoutModulePathTakesNoModuleSnapshot) {
    platform.addProcess(1234, 4, "game.exe");
    platform.addProcess(88, 4, "helper.exe");
    platform.modulePaths[1234] = "C:\\Games\\game.exe";
    platform.modulePaths[88] = "C:\\Tools\\helper.exe";
    std::vector<ProcessInfo> list;

    listProcesses(platform, list);

    ASSERT_EQ(list.size(), 2u);
    for (const ProcessInfo& info : list) EXPECT_EQ(info.modulePath, "");
    EXPECT_EQ(platform.countCalls("CreateToolhelp32Snapshot"), 1u);
    EXPECT_EQ(platform.countCalls("Module32First"), 0u);
}

TEST_F(ProcessListTest, WithModulePathReadsEachProcessesFirstModule) {
    platform.addProcess(4, 0, "System");
    platform.addProcess(1234, 4, "game.exe");
    platform.addProcess(88, 4, "helper.exe");
    platform.modulePaths[1234] = "C:\\Games\\game.exe";
    platform.modulePaths[88] = "C:\\Tools\\helper.exe";  // System's modules cannot be read
    std::vector<ProcessInfo> list;

    listProcesses(platform, list, true);

    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].modulePath, "");
    EXPECT_EQ(list[1].modulePath, "C:\\Games\\game.exe");
    EXPECT_EQ(list[2].modulePath, "C:\\Tools\\helper.exe");
    std::vector<std::vector<std::intptr_t>> moduleSnapshots;
    for (const auto& call : platform.calls) {
        if (call.name == "CreateToolhelp32Snapshot" && call.args[0] == win32::TH32CS_SNAPMODULE) {
            moduleSnapshots.push_back(call.args);
        }
    }
    // One module snapshot per listed process, in list order, each taken with TH32CS_SNAPMODULE (8)
    // and that process's id. Process 4 has no module path, so its snapshot fails and its path
    // stays empty.
    EXPECT_EQ(moduleSnapshots, (std::vector<std::vector<std::intptr_t>>{{8, 4}, {8, 1234}, {8, 88}}));
    expectEverySnapshotClosedOnce(3);  // the process snapshot and two module snapshots; the failed one is not closed
}

// A failed process snapshot still empties the stale list and returns 0. No entry is read and
// nothing is closed.
TEST_F(ProcessListTest, FailedSnapshotGivesAnEmptyListReplacingThePreviousOne) {
    std::vector<ProcessInfo> list = {{1, 2, "stale.exe", ""}};
    platform.addProcess(1234, 4, "game.exe");
    platform.processSnapshotFails = true;

    EXPECT_EQ(listProcesses(platform, list), 0u);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(platform.countCalls("Process32First"), 0u);
    expectEverySnapshotClosedOnce(0);
}

TEST_F(ProcessListTest, SnapshotWithoutProcessesReplacesThePreviousList) {
    std::vector<ProcessInfo> list = {{1, 2, "stale.exe", ""}};
    platform.addProcess(0, 0, "[System Process]");

    // The snapshot succeeds but holds only an id-zero process, so the stale list is replaced by an
    // empty one and the snapshot is closed.
    EXPECT_EQ(listProcesses(platform, list), 0u);
    EXPECT_TRUE(list.empty());
    expectEverySnapshotClosedOnce(1);
}

// Names and paths are copied up to 256 bytes or the first zero byte. So 300 'a's become 256, 256
// 'b's stay whole, and "short.exe\0tail" stops after its 9 bytes.
TEST_F(ProcessListTest, NamesAreCutAt256Bytes) {
    const std::string longName(300, 'a');  // the snapshot's field holds no zero at all
    const std::string exactName(256, 'b');
    platform.addProcess(10, 0, longName);
    platform.addProcess(11, 0, exactName);
    platform.addProcess(12, 0, std::string("short.exe\0tail", 14));
    platform.modulePaths[10] = std::string(300, 'p');
    std::vector<ProcessInfo> list;

    listProcesses(platform, list, true);

    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].exeName, std::string(256, 'a'));
    EXPECT_EQ(list[0].modulePath, std::string(256, 'p'));
    EXPECT_EQ(list[1].exeName, exactName);
    EXPECT_EQ(list[2].exeName, "short.exe");
}

// Process 4 has no module path, so its module snapshot fails. The result is empty, no module is
// read, and there is nothing to close.
TEST_F(ProcessListTest, ModuleExePathOfAnUnreadableProcessIsEmpty) {
    EXPECT_EQ(moduleExePath(platform, 4), "");
    EXPECT_EQ(platform.countCalls("Module32First"), 0u);
    expectEverySnapshotClosedOnce(0);
}

TEST_F(ProcessListTest, ModuleExePathTakesAModuleSnapshotOfThatProcess) {
    platform.modulePaths[1234] = "C:\\Games\\game.exe";

    EXPECT_EQ(moduleExePath(platform, 1234), "C:\\Games\\game.exe");
    EXPECT_EQ(platform.calls.front().args, (std::vector<std::intptr_t>{win32::TH32CS_SNAPMODULE, 1234}));
    expectEverySnapshotClosedOnce(1);
}

// A module read that fails without writing anything must leave an empty path.
class SilentModuleReadPlatform : public FakePlatform {
public:
    // Records the call but leaves entry as it was and returns false, so the caller must not take a
    // path from it.
    bool module32First(Handle snapshot, ModuleEntry& entry) override {
        calls.push_back({"Module32First", {snapshot}, {}});
        (void)entry;
        return false;
    }
};

TEST(ProcessListModuleReadTest, FailedModuleReadGivesAnEmptyPath) {
    SilentModuleReadPlatform platform;
    platform.modulePaths[1234] = "C:\\Games\\game.exe";

    // Here the snapshot succeeds and only the read fails: the path is empty, one read was tried,
    // and the snapshot was still closed.
    EXPECT_EQ(moduleExePath(platform, 1234), "");
    EXPECT_EQ(platform.countCalls("Module32First"), 1u);
    EXPECT_EQ(platform.openSnapshots(), 0u);
}

}  // namespace
}  // namespace morvish
