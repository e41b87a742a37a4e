// The fake's file system: folders, files filled through open handles, the
// program's own path and the temp folder, with folders that refuse writes and a
// disk that fills up; and the file manager that opens what exists.
#include <algorithm>

#include "fake/fake_platform.h"
#include "platform/utf16.h"
#include "platform/win32_values.h"

namespace morvish::fake {

namespace {

// Null strings appear as "<null>" in the call log instead of being read.
std::string utf8Of(const char16_t* text) {
    return text ? toUtf8(std::u16string_view(text)) : std::string("<null>");
}

// Widens an unsigned argument for the call log's numeric list.
std::intptr_t asArg(std::uint32_t value) { return static_cast<std::intptr_t>(value); }

// Like the real calls: a path that fits is copied with its terminating zero.
bool copyPath(const std::u16string& path, char16_t* buffer, std::uint32_t size) {
    // The zero needs one more unit: a 10-unit path needs size 11, and size 10 fails without
    // writing anything.
    if (buffer == nullptr || size <= path.size()) return false;
    std::copy(path.begin(), path.end(), buffer);
    buffer[path.size()] = u'\0';
    return true;
}

}  // namespace

// Counts handles from createFileW not yet given to closeFile.
std::size_t FakePlatform::openFileHandles() const { return openFiles_.size(); }

// False for an unknown or already closed handle; the file's contents stay in files either way.
bool FakePlatform::closeFile(Handle handle) { return openFiles_.erase(handle) != 0; }

bool FakePlatform::isOpen(std::u16string_view path) const {
    // Paths are compared by pathKey, so two spellings with the same key count as the same open
    // file.
    return std::any_of(openFiles_.begin(), openFiles_.end(),
                       [&](const auto& open) { return pathKey(open.second.path) == pathKey(path); });
}

bool FakePlatform::writeRefused(std::u16string_view path) const {
    // A path is refused when isBelow places it under any folder in readOnlyFolders.
    return std::any_of(readOnlyFolders.begin(), readOnlyFolders.end(),
                       [&](const std::u16string& folder) { return isBelow(path, folder); });
}

std::uint32_t FakePlatform::getModuleFileNameW(char16_t* buffer, std::uint32_t size) {
    // Every entry point records itself through shellCall before any check, so failed calls are
    // logged too.
    shellCall("GetModuleFileNameW", {asArg(size)});
    // A null or zero-size buffer returns 0 without touching lastError.
    if (buffer == nullptr || size == 0) return 0;
    if (copyPath(moduleFileNameW, buffer, size)) return static_cast<std::uint32_t>(moduleFileNameW.size());
    // XP's way: cut to the buffer, unterminated.
    std::copy(moduleFileNameW.begin(), moduleFileNameW.begin() + size, buffer);
    // E.g. a 20-unit path with size 8 copies the first 8 units and returns 8, a result equal to
    // size.
    lastError = win32::ERROR_INSUFFICIENT_BUFFER;
    return size;
}

std::uint32_t FakePlatform::getTempPathW(std::uint32_t size, char16_t* buffer) {
    shellCall("GetTempPathW", {asArg(size)});
    // Too small a buffer is left alone; the answer is the size it needs, with the terminating zero.
    if (!copyPath(tempPathW, buffer, size)) return static_cast<std::uint32_t>(tempPathW.size() + 1);
    // On success the count excludes the zero: with a 5-unit temp path, size 5 returns 6 with the
    // buffer untouched, and size 6 copies and returns 5.
    return static_cast<std::uint32_t>(tempPathW.size());
}

std::uint32_t FakePlatform::getSystemDirectoryA(char* buffer, std::uint32_t size) {
    shellCall("GetSystemDirectoryA", {asArg(size)});
    // Same protocol in narrow characters: a null or short buffer gets the needed size, zero
    // included.
    if (buffer == nullptr || size <= systemDirectory.size()) return static_cast<std::uint32_t>(systemDirectory.size() + 1);
    systemDirectory.copy(buffer, systemDirectory.size());
    buffer[systemDirectory.size()] = '\0';
    return static_cast<std::uint32_t>(systemDirectory.size());
}

bool FakePlatform::createDirectoryW(const char16_t* path) {
    shellCall("CreateDirectoryW", {}, utf8Of(path));
    if (path == nullptr) return failWith(win32::ERROR_PATH_NOT_FOUND);
    // Checks run in this order, so an existing folder reports ERROR_ALREADY_EXISTS even under a
    // read-only folder, and a missing parent wins over a refused write.
    if (directories.count(path) != 0 || files.count(path) != 0) return failWith(win32::ERROR_ALREADY_EXISTS);
    if (directories.count(parentKey(path)) == 0) return failWith(win32::ERROR_PATH_NOT_FOUND);
    if (writeRefused(path)) return failWith(win32::ERROR_ACCESS_DENIED);
    // Only this one folder is made; missing parents are never created on the way.
    directories.insert(path);
    return true;
}

Handle FakePlatform::createFileW(const char16_t* path, std::uint32_t access, std::uint32_t shareMode,
                                 std::uint32_t creationDisposition, std::uint32_t flagsAndAttributes) {
    shellCall("CreateFileW", {asArg(access), asArg(shareMode), asArg(creationDisposition), asArg(flagsAndAttributes)},
              utf8Of(path));
    // Sets lastError and gives kInvalidHandle, the failure value of the real call.
    const auto refuse = [&](std::uint32_t error) {
        lastError = error;
        return kInvalidHandle;
    };
    if (path == nullptr || directories.count(parentKey(path)) == 0) return refuse(win32::ERROR_PATH_NOT_FOUND);
    const bool writable = (access & win32::GENERIC_WRITE) != 0;
    // Opening a folder is always refused; a read-only folder refuses only opens asking for
    // GENERIC_WRITE, so reading there works.
    if (directories.count(path) != 0 || (writable && writeRefused(path))) return refuse(win32::ERROR_ACCESS_DENIED);
    const bool exists = files.count(path) != 0;
    switch (creationDisposition) {
        case win32::CREATE_NEW:
            if (exists) return refuse(win32::ERROR_FILE_EXISTS);
            files[path].clear();
            break;
        case win32::CREATE_ALWAYS:
            files[path].clear();
            // Overwriting an existing file succeeds but leaves ERROR_ALREADY_EXISTS in lastError.
            if (exists) lastError = win32::ERROR_ALREADY_EXISTS;  // and it succeeds
            break;
        case win32::OPEN_EXISTING:
            if (!exists) return refuse(win32::ERROR_FILE_NOT_FOUND);
            break;
        case win32::OPEN_ALWAYS:
            // operator[] creates an empty file when missing and leaves an existing file's bytes
            // alone.
            files[path];
            if (exists) lastError = win32::ERROR_ALREADY_EXISTS;
            break;
        case win32::TRUNCATE_EXISTING:
            if (!exists) return refuse(win32::ERROR_FILE_NOT_FOUND);
            files[path].clear();
            break;
        default:
            return refuse(win32::ERROR_INVALID_PARAMETER);
    }
    // Handles only count up, so a closed handle is never reissued.
    const Handle handle = nextHandle_++;
    // Every open starts at position 0, OPEN_ALWAYS included, so writes overwrite from the start;
    // the stored path is the files map's own key.
    openFiles_[handle] = {files.find(path)->first, writable, 0};
    return handle;
}

bool FakePlatform::writeFile(Handle file, const std::uint8_t* data, std::uint32_t size, std::uint32_t& written) {
    shellCall("WriteFile", {file, asArg(size)});
    written = 0;
    const auto open = openFiles_.find(file);
    if (open == openFiles_.end()) return failWith(win32::ERROR_INVALID_HANDLE);
    if (!open->second.writable) return failWith(win32::ERROR_ACCESS_DENIED);
    // With a disk limit set, only what fits is written: 5 bytes with 3 left write 3, report
    // written = 3, leave 0 and fail with ERROR_DISK_FULL.
    const std::uint64_t fits = diskSpaceLeft ? std::min<std::uint64_t>(size, *diskSpaceLeft) : size;
    // files.at finds the file because deleteFileW refuses to delete open files.
    std::vector<std::uint8_t>& bytes = files.at(open->second.path);
    std::size_t& position = open->second.position;
    // A position past the end, as after another open truncated the file, grows it and fills the
    // gap with zero bytes.
    if (bytes.size() < position + fits) bytes.resize(position + fits);
    std::copy(data, data + fits, bytes.begin() + static_cast<std::ptrdiff_t>(position));
    position += fits;
    written = static_cast<std::uint32_t>(fits);
    if (diskSpaceLeft) *diskSpaceLeft -= fits;
    if (fits < size) return failWith(win32::ERROR_DISK_FULL);
    return true;
}

bool FakePlatform::deleteFileW(const char16_t* path) {
    shellCall("DeleteFileW", {}, utf8Of(path));
    if (path == nullptr) return failWith(win32::ERROR_PATH_NOT_FOUND);
    // Checks run folder, missing, read-only, then open, so a folder passed here is refused rather
    // than deleted.
    if (directories.count(path) != 0) return failWith(win32::ERROR_ACCESS_DENIED);
    if (files.count(path) == 0) return failWith(win32::ERROR_FILE_NOT_FOUND);
    if (writeRefused(path)) return failWith(win32::ERROR_ACCESS_DENIED);
    // An open file is not shared for deletion here: the fake has no pending deletes.
    if (isOpen(path)) return failWith(win32::ERROR_SHARING_VIOLATION);
    files.erase(path);
    return true;
}

bool FakePlatform::removeDirectoryW(const char16_t* path) {
    shellCall("RemoveDirectoryW", {}, utf8Of(path));
    // A null or unknown folder reports ERROR_FILE_NOT_FOUND.
    if (path == nullptr || directories.count(path) == 0) return failWith(win32::ERROR_FILE_NOT_FOUND);
    const std::u16string key = pathKey(path);
    // A folder counts as not empty when any folder or file has it as its direct parent.
    const auto inside = [&](const std::u16string& entry) { return parentKey(entry) == key; };
    if (std::any_of(directories.begin(), directories.end(), inside) ||
        std::any_of(files.begin(), files.end(), [&](const auto& file) { return inside(file.first); })) {
        return failWith(win32::ERROR_DIR_NOT_EMPTY);
    }
    // Emptiness is checked first, so a full read-only folder reports ERROR_DIR_NOT_EMPTY.
    if (writeRefused(path)) return failWith(win32::ERROR_ACCESS_DENIED);
    directories.erase(path);
    return true;
}

std::intptr_t FakePlatform::shellExecuteW(WindowHandle owner, const char16_t* operation, const char16_t* file,
                                          const char16_t* parameters, const char16_t* directory, int showCommand) {
    shellCall("ShellExecuteW", {owner, showCommand}, utf8Of(operation) + "|" + utf8Of(file));
    // Every execution is kept, failed ones too, for tests to inspect.
    shellExecutions.push_back(
        {owner, utf8Of(operation), utf8Of(file), utf8Of(parameters), utf8Of(directory), showCommand});
    if (file == nullptr || (directories.count(file) == 0 && files.count(file) == 0)) {
        failWith(win32::ERROR_FILE_NOT_FOUND);
        // The failure comes back both in lastError and as the return value, since ShellExecute
        // returns an error code of 32 or less.
        return win32::ERROR_FILE_NOT_FOUND;
    }
    // Any path that exists as a file or folder gets the configured result.
    return shellExecuteResult;
}

}  // namespace morvish::fake
