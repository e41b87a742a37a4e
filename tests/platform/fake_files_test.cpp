// The fake's file system answers as Windows does, failures included, so that
// the shell's tests can drive a report's save down every path it can take.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake/fake_platform.h"
#include "platform/win32_values.h"

namespace morvish {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A share mode of zero lets no other open share the file; deleteFileW later relies on this to
// report a sharing violation.
constexpr std::uint32_t kNoShare = 0;

class FakeFiles : public ::testing::Test {
protected:
    // Seeds a read-only folder and a three-byte file. Other folders the cases rely on, such as
    // C:\Temp and C:\Games\Morvish, are expected to exist in the fake already.
    FakeFiles() {
        platform.directories.insert(u"C:\\Program Files");
        platform.readOnlyFolders.insert(u"C:\\Program Files");
        platform.files[u"C:\\Temp\\old.txt"] = Bytes{1, 2, 3};
    }

    // Opens for writing only, with no sharing and normal attributes; the disposition decides
    // whether an existing file is refused, emptied or required.
    Handle create(const char16_t* path, std::uint32_t disposition) {
        return platform.createFileW(path, win32::GENERIC_WRITE, kNoShare, disposition, win32::FILE_ATTRIBUTE_NORMAL);
    }

    bool write(Handle file, const Bytes& bytes, std::uint32_t& written) {
        return platform.writeFile(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()), written);
    }

    fake::FakePlatform platform;
};

struct FolderCase {
    const char* name;
    const char16_t* path;
    std::uint32_t error;  // 0: made
};

// Lets gtest print a case by its name instead of dumping its raw fields.
void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class FakeFolders : public FakeFiles, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FakeFolders, AreMadeOnlyWhereWindowsWouldMakeThem) {
    const FolderCase& c = GetParam();
    // Success must coincide with an expected error of 0, and a success must leave the last error
    // at 0.
    EXPECT_EQ(platform.createDirectoryW(c.path), c.error == 0);
    EXPECT_EQ(platform.getLastError(), c.error);
    // With ERROR_ALREADY_EXISTS, the exact path may name a folder, a file or a differently written
    // folder, so its count in directories is not fixed.
    if (c.error != win32::ERROR_ALREADY_EXISTS) {
        EXPECT_EQ(platform.directories.count(c.path), c.error == 0 ? 1u : 0u);
    }
}

// The third case expects the folder check to ignore letter case and a trailing backslash.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeFolders,
    ::testing::Values(FolderCase{"NewBesideTheProgram", u"C:\\Games\\Morvish\\report", 0},
                      FolderCase{"ThereAlready", u"C:\\Temp", win32::ERROR_ALREADY_EXISTS},
                      FolderCase{"ThereInOtherLettersWithABackslash", u"c:\\games\\MORVISH\\", win32::ERROR_ALREADY_EXISTS},
                      FolderCase{"NameOfAFile", u"C:\\Temp\\old.txt", win32::ERROR_ALREADY_EXISTS},
                      FolderCase{"ParentMissing", u"C:\\Nowhere\\report", win32::ERROR_PATH_NOT_FOUND},
                      FolderCase{"BelowAReadOnlyFolder", u"C:\\Program Files\\report", win32::ERROR_ACCESS_DENIED}),
    [](const auto& info) { return std::string(info.param.name); });

struct OpenCase {
    const char* name;
    const char16_t* path;
    std::uint32_t disposition;
    bool opened;
    std::uint32_t lastError;
    Bytes contentAfter;  // of the path, when it names a file afterwards
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class FakeFileOpening : public FakeFiles, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(FakeFileOpening, HonoursTheDispositionAndTheFolder) {
    const OpenCase& c = GetParam();
    const Handle file = create(c.path, c.disposition);
    EXPECT_EQ(file != kInvalidHandle, c.opened);
    EXPECT_EQ(platform.getLastError(), c.lastError);
    // A refused open must leave no handle behind, and a successful one exactly one.
    EXPECT_EQ(platform.openFileHandles(), c.opened ? 1u : 0u);
    const auto stored = platform.files.find(c.path);
    // A failure with ERROR_FILE_EXISTS keeps the old file and its contents. The NewFileWhereOneIs
    // case expects this lookup under an upper-case path to find the seeded lower-case file.
    if (c.opened || c.lastError == win32::ERROR_FILE_EXISTS) {
        ASSERT_NE(stored, platform.files.end());
        EXPECT_EQ(stored->second, c.contentAfter);
    } else {
        EXPECT_EQ(stored, platform.files.end()) << "a refused open leaves no file";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FakeFileOpening,
    ::testing::Values(
        OpenCase{"NewFile", u"C:\\Temp\\new.txt", win32::CREATE_NEW, true, 0, {}},
        OpenCase{"NewFileWhereOneIs", u"C:\\TEMP\\OLD.TXT", win32::CREATE_NEW, false, win32::ERROR_FILE_EXISTS, {1, 2, 3}},
        OpenCase{"NewFileInAMissingFolder", u"C:\\Temp\\gone\\new.txt", win32::CREATE_NEW, false,
                 win32::ERROR_PATH_NOT_FOUND, {}},
        OpenCase{"NewFileBelowAReadOnlyFolder", u"C:\\Program Files\\new.txt", win32::CREATE_NEW, false,
                 win32::ERROR_ACCESS_DENIED, {}},
        // CREATE_ALWAYS over a file succeeds, empties it and says so.
        OpenCase{"AlwaysOverAFile", u"C:\\Temp\\old.txt", win32::CREATE_ALWAYS, true, win32::ERROR_ALREADY_EXISTS, {}},
        OpenCase{"ExistingThatIsNot", u"C:\\Temp\\none.txt", win32::OPEN_EXISTING, false, win32::ERROR_FILE_NOT_FOUND,
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening a folder as a file is refused with ERROR_ACCESS_DENIED rather than a not-found error.
TEST_F(FakeFiles, AFolderIsNoFileToOpen) {
    EXPECT_EQ(create(u"C:\\Temp", win32::CREATE_ALWAYS), kInvalidHandle);
    EXPECT_EQ(platform.getLastError(), win32::ERROR_ACCESS_DENIED);
}

// Each write appends and is visible in files before the close. After the close the handle is dead:
// a write fails, reports 0 bytes and sets ERROR_INVALID_HANDLE, a second close fails, and the
// contents stay as they were.
TEST_F(FakeFiles, WritesLandInTheFileUntilItsHandleIsClosed) {
    const Handle file = create(u"C:\\Temp\\report.txt", win32::CREATE_NEW);
    std::uint32_t written = 0;
    ASSERT_TRUE(write(file, {'a', 'b'}, written));
    EXPECT_EQ(written, 2u);
    ASSERT_TRUE(write(file, {'c'}, written));
    EXPECT_EQ(platform.files.at(u"C:\\Temp\\report.txt"), (Bytes{'a', 'b', 'c'}));

    ASSERT_TRUE(platform.closeHandle(file));
    EXPECT_EQ(platform.openFileHandles(), 0u);
    EXPECT_FALSE(write(file, {'d'}, written));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(platform.getLastError(), win32::ERROR_INVALID_HANDLE);
    EXPECT_FALSE(platform.closeHandle(file)) << "closed once only";
    EXPECT_EQ(platform.files.at(u"C:\\Temp\\report.txt"), (Bytes{'a', 'b', 'c'}));
}

// Five bytes are free. The first write takes 3, leaving 2, so the second write of 3 stores 2,
// reports written as 2 and fails with ERROR_DISK_FULL. A third write stores nothing.
TEST_F(FakeFiles, AFullDiskTakesWhatFitsThenRefuses) {
    platform.diskSpaceLeft = 5;
    const Handle file = create(u"C:\\Temp\\report.txt", win32::CREATE_NEW);
    std::uint32_t written = 0;
    ASSERT_TRUE(write(file, {1, 2, 3}, written));
    EXPECT_FALSE(write(file, {4, 5, 6}, written));
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(platform.getLastError(), win32::ERROR_DISK_FULL);
    EXPECT_FALSE(write(file, {7}, written));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(platform.files.at(u"C:\\Temp\\report.txt"), (Bytes{1, 2, 3, 4, 5}));
}

// A folder that holds a file cannot be removed, and an open file cannot be deleted. The steps must
// therefore run in order: close, delete the file, remove the folder. Deleting the file again then
// reports it as not found.
TEST_F(FakeFiles, AFolderGoesOnlyWhenEmptyAndAFileOnlyWhenClosed) {
    ASSERT_TRUE(platform.createDirectoryW(u"C:\\Temp\\report"));
    const Handle file = create(u"C:\\Temp\\report\\a.txt", win32::CREATE_NEW);

    EXPECT_FALSE(platform.removeDirectoryW(u"C:\\Temp\\report"));
    EXPECT_EQ(platform.getLastError(), win32::ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(platform.deleteFileW(u"C:\\Temp\\report\\a.txt"));
    EXPECT_EQ(platform.getLastError(), win32::ERROR_SHARING_VIOLATION);

    platform.closeHandle(file);
    EXPECT_TRUE(platform.deleteFileW(u"C:\\Temp\\report\\a.txt"));
    EXPECT_TRUE(platform.removeDirectoryW(u"C:\\Temp\\report"));
    EXPECT_EQ(platform.directories.count(u"C:\\Temp\\report"), 0u);
    EXPECT_FALSE(platform.deleteFileW(u"C:\\Temp\\report\\a.txt"));
    EXPECT_EQ(platform.getLastError(), win32::ERROR_FILE_NOT_FOUND);
}

TEST_F(FakeFiles, TheTempPathAsksForALargerBufferAsWindowsDoes) {
    char16_t small[4] = {u'x', 0, 0, 0};
    // "C:\Temp\" has 8 characters. A 4-character buffer gets back 9, the size including the
    // terminator, and its contents are not touched. A large enough buffer gets back 8, the length
    // without the terminator.
    EXPECT_EQ(platform.getTempPathW(4, small), platform.tempPathW.size() + 1);
    EXPECT_EQ(small[0], u'x') << "left alone";
    char16_t buffer[260] = {};
    ASSERT_EQ(platform.getTempPathW(260, buffer), platform.tempPathW.size());
    EXPECT_EQ(std::u16string(buffer), u"C:\\Temp\\");
}

TEST_F(FakeFiles, TheFileManagerOpensOnlyWhatExists) {
    // The existing folder gives 42, a ShellExecute result above 32, which means success; the
    // missing one gives the error code itself. Both calls are recorded, and a null parameters
    // argument is recorded as "<null>".
    EXPECT_EQ(platform.shellExecuteW(7, u"open", u"C:\\Temp", nullptr, nullptr, win32::SW_SHOWNORMAL), 42);
    EXPECT_EQ(platform.shellExecuteW(7, u"open", u"C:\\Temp\\gone", nullptr, nullptr, win32::SW_SHOWNORMAL),
              win32::ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(platform.shellExecutions.size(), 2u);
    EXPECT_EQ(platform.shellExecutions[0].operation, "open");
    EXPECT_EQ(platform.shellExecutions[0].file, "C:\\Temp");
    EXPECT_EQ(platform.shellExecutions[0].parameters, "<null>");
}

}  // namespace
}  // namespace morvish
