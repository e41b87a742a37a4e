/*
 * Saves a report as a new folder of files. reportFiles turns a HomeRecord and the reader's screen
 * image into the text and one or two BMP pictures. writeReportFolder creates a folder under a
 * parent, named by the local time, and writes each file into it. saveReportFolder tries the
 * program's own folder first and the temporary folder second. Up to 99 folder names are tried, and
 * a file that cannot be written in full makes the folder and every file already in it be removed
 * again, so a save counts as done only when every file was written.
 */
#include "report/report_folder.h"

#include "platform/utf16.h"
#include "platform/win32_values.h"

namespace morvish {

namespace {

constexpr std::uint32_t kPathLength = 32768;  // the longest path the wide calls take
// Names tried per save: the plain name, then the suffixes -2 up to -99.
constexpr int kFolderAttempts = 99;

// Keeps the last two decimal digits, zero-padded: 7 gives "07" and 45 gives "45". Only the fields
// below 100 pass through it; the year goes through number instead.
std::u16string twoDigits(int value) {
    return std::u16string{static_cast<char16_t>(u'0' + value / 10 % 10), static_cast<char16_t>(u'0' + value % 10)};
}

std::u16string number(int value) { return toUtf16(std::to_string(value)); }

// The folder of a path: everything before its last "\", with the "\".
std::u16string folderOf(const std::u16string& path) {
    // Both separators count. A path with neither gives an empty folder, which saveReportFolder
    // then skips.
    const std::size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

std::u16string programFolder(Platform& platform) {
    std::u16string buffer(kPathLength, u'\0');
    const std::uint32_t length = platform.getModuleFileNameW(buffer.data(), kPathLength);
    // GetModuleFileNameW answers a truncated name with the buffer's full size, and GetTempPathW
    // answers a short buffer with the size it needs, so a length at or past kPathLength gives no
    // folder, just as a failure does.
    if (length == 0 || length >= kPathLength) return {};
    buffer.resize(length);
    return folderOf(buffer);
}

std::u16string temporaryFolder(Platform& platform) {
    std::u16string buffer(kPathLength, u'\0');
    const std::uint32_t length = platform.getTempPathW(kPathLength, buffer.data());
    if (length == 0 || length >= kPathLength) return {};
    buffer.resize(length);
    // A backslash is added where the answer lacks one, because writeReportFolder appends the
    // folder's name straight to parent.
    if (buffer.back() != u'\\') buffer += u'\\';
    return buffer;
}

// 0 when every byte is written; else the system's error, and no file is left.
std::uint32_t writeAll(Platform& platform, const std::u16string& path, const std::vector<std::uint8_t>& bytes) {
    // CREATE_NEW fails when the file already exists, so nothing is overwritten. Share mode 0 keeps
    // other programs out while the file is written.
    const Handle file = platform.createFileW(path.c_str(), win32::GENERIC_WRITE, 0, win32::CREATE_NEW,
                                             win32::FILE_ATTRIBUTE_NORMAL);
    if (file == kInvalidHandle) return platform.getLastError();
    std::size_t done = 0;
    std::uint32_t error = 0;
    while (error == 0 && done < bytes.size()) {
        const std::size_t left = bytes.size() - done;
        // At most 1 MiB goes to each WriteFile, because its count is 32 bits. A 2.5 MiB picture
        // goes as 1 MiB, then 1 MiB, then 0.5 MiB.
        const std::uint32_t chunk = left > (1u << 20) ? (1u << 20) : static_cast<std::uint32_t>(left);
        std::uint32_t written = 0;
        if (!platform.writeFile(file, bytes.data() + done, chunk, written) || written != chunk) {
            error = platform.getLastError();
            if (error == 0) error = win32::ERROR_DISK_FULL;  // a short write without an error: no room
        }
        done += written;
    }
    platform.closeHandle(file);
    // The handle is closed before the delete, since a file opened without sharing cannot be
    // deleted while it is open.
    if (error != 0) platform.deleteFileW(path.c_str());
    return error;
}

// A folder under `parent` that did not exist before: the name, then its suffixes.
bool createNewFolder(Platform& platform, const std::u16string& parent, const SystemTime& time,
                     std::u16string& folder) {
    // Only ERROR_ALREADY_EXISTS moves on to the next suffix. Any other error stops at once and
    // stays in GetLastError for writeReportFolder to read. When all 99 names are taken, that last
    // error is ERROR_ALREADY_EXISTS.
    for (int attempt = 1; attempt <= kFolderAttempts; ++attempt) {
        folder = parent + reportFolderName(time, attempt);
        if (platform.createDirectoryW(folder.c_str())) return true;
        if (platform.getLastError() != win32::ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

}  // namespace

std::u16string reportFolderName(const SystemTime& time, int attempt) {
    // Hour 9, minute 5 and second 0 end the name in "-090500". The year is written in full.
    std::u16string name = u"Morvish诊断-" + number(time.year) + twoDigits(time.month) + twoDigits(time.day) + u"-" +
                          twoDigits(time.hour) + twoDigits(time.minute) + twoDigits(time.second);
    if (attempt > 1) name += u"-" + number(attempt);
    return name;
}

std::vector<ReportFile> reportFiles(const HomeRecord& record, const Bitmap* readerImage, const SystemFacts& facts) {
    std::vector<ReportFile> files;
    files.push_back({kReportFileName, formatReport(record, facts)});
    // Once a later read has moved the first capture out, it comes from the record; until then the
    // reader still holds it.
    const Bitmap* first = record.firstCapture ? record.firstCapture.get() : readerImage;
    if (first && !first->empty()) files.push_back({kFirstPictureFileName, first->toBmpBytes()});
    // The last picture is added only when a later read replaced the first, so a Home with a single
    // read saves two files.
    if (record.laterRead && readerImage && !readerImage->empty()) {
        files.push_back({kLastPictureFileName, readerImage->toBmpBytes()});
    }
    return files;
}

SaveOutcome writeReportFolder(Platform& platform, const std::u16string& parent, const SystemTime& time,
                              const std::vector<ReportFile>& files) {
    SaveOutcome outcome;
    std::u16string folder;
    if (!createNewFolder(platform, parent, time, folder)) {
        outcome.error = platform.getLastError();
        return outcome;
    }
    // The paths are kept so that a failure on a later file can delete the earlier ones.
    std::vector<std::u16string> written;
    for (const ReportFile& file : files) {
        const std::u16string path = folder + u"\\" + file.name;
        outcome.error = writeAll(platform, path, file.bytes);
        if (outcome.error != 0) {
            // Half a report would only mislead: take it away again.
            for (const std::u16string& done : written) platform.deleteFileW(done.c_str());
            platform.removeDirectoryW(folder.c_str());
            return outcome;
        }
        written.push_back(path);
    }
    outcome.saved = true;
    outcome.folder = folder;
    return outcome;
}

SaveOutcome saveReportFolder(Platform& platform, const std::vector<ReportFile>& files) {
    // A single time serves both tries, so the beside-the-program folder and the temporary one
    // carry the same name.
    SystemTime now;
    platform.getLocalTime(now);
    SaveOutcome outcome;
    const std::u16string beside = programFolder(platform);
    if (!beside.empty()) outcome = writeReportFolder(platform, beside, now, files);
    if (outcome.saved) return outcome;
    // Morvish may sit where the user cannot write (Program Files, a CD, a full or read-only disk).
    const std::u16string temporary = temporaryFolder(platform);
    // When neither folder can be found, the outcome stays unsaved with error 0.
    if (!temporary.empty()) outcome = writeReportFolder(platform, temporary, now, files);
    return outcome;
}

}  // namespace morvish
