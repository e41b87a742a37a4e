#include "shell/diagnostic_save.h"

#include <new>

#include "platform/win32_values.h"
#include "shell/home_answer.h"
#include "shell/home_recorder.h"
#include "shell/tray_icon.h"
#include "shell/utf16.h"

#ifndef MORVISH_VERSION
#define MORVISH_VERSION "0.0.0"
#endif

namespace morvish {

namespace {

constexpr std::uint32_t kPathLength = 32768;  // the longest path the wide calls take
constexpr int kFolderAttempts = 99;
constexpr std::uint32_t kMessageLength = 512;
constexpr std::uint32_t kSystemFolderLength = 260;  // MAX_PATH

std::u16string twoDigits(int value) {
    return std::u16string{static_cast<char16_t>(u'0' + value / 10 % 10), static_cast<char16_t>(u'0' + value % 10)};
}

std::u16string number(int value) { return toUtf16(std::to_string(value)); }

// The folder of a path: everything before its last "\", with the "\".
std::u16string folderOf(const std::u16string& path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

std::u16string programFolder(Platform& platform) {
    std::u16string buffer(kPathLength, u'\0');
    const std::uint32_t length = platform.getModuleFileNameW(buffer.data(), kPathLength);
    if (length == 0 || length >= kPathLength) return {};
    buffer.resize(length);
    return folderOf(buffer);
}

std::u16string temporaryFolder(Platform& platform) {
    std::u16string buffer(kPathLength, u'\0');
    const std::uint32_t length = platform.getTempPathW(kPathLength, buffer.data());
    if (length == 0 || length >= kPathLength) return {};
    buffer.resize(length);
    if (buffer.back() != u'\\') buffer += u'\\';
    return buffer;
}

// The system's words for an error, without the line end it adds.
std::u16string systemMessage(Platform& platform, std::uint32_t error) {
    char16_t buffer[kMessageLength] = {};
    std::uint32_t length = platform.formatMessageW(error, buffer, kMessageLength);
    if (length >= kMessageLength) length = kMessageLength - 1;
    std::u16string text(buffer, length);
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) text.pop_back();
    return text.empty() ? u"错误 " + number(static_cast<int>(error)) : text;
}

// 0 when every byte is written; else the system's error, and no file is left.
std::uint32_t writeAll(Platform& platform, const std::u16string& path, const std::vector<std::uint8_t>& bytes) {
    const Handle file = platform.createFileW(path.c_str(), win32::GENERIC_WRITE, 0, win32::CREATE_NEW,
                                             win32::FILE_ATTRIBUTE_NORMAL);
    if (file == kInvalidHandle) return platform.getLastError();
    std::size_t done = 0;
    std::uint32_t error = 0;
    while (error == 0 && done < bytes.size()) {
        const std::size_t left = bytes.size() - done;
        const std::uint32_t chunk = left > (1u << 20) ? (1u << 20) : static_cast<std::uint32_t>(left);
        std::uint32_t written = 0;
        if (!platform.writeFile(file, bytes.data() + done, chunk, written) || written != chunk) {
            error = platform.getLastError();
            if (error == 0) error = win32::ERROR_DISK_FULL;  // a short write without an error: no room
        }
        done += written;
    }
    platform.closeHandle(file);
    if (error != 0) platform.deleteFileW(path.c_str());
    return error;
}

// A folder under `parent` that did not exist before: the name, then its suffixes.
bool createNewFolder(Platform& platform, const std::u16string& parent, const SystemTime& time,
                     std::u16string& folder) {
    for (int attempt = 1; attempt <= kFolderAttempts; ++attempt) {
        folder = parent + reportFolderName(time, attempt);
        if (platform.createDirectoryW(folder.c_str())) return true;
        if (platform.getLastError() != win32::ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

void tell(ProcessState& state, const std::u16string& label, const std::u16string& balloon, bool balloonAlways) {
    setLabelText(state, label);
    if (balloonAlways || !state.platform.isWindowVisible(state.main.window)) showTrayBalloon(state, balloon);
}

SaveOutcome save(ProcessState& state) {
    Platform& platform = state.platform;
    lookUpGameProgram(state);
    const SystemFacts facts = gatherSystemFacts(platform);
    const std::vector<ReportFile> files = reportFiles(state, facts);
    SystemTime now;
    platform.getLocalTime(now);
    SaveOutcome outcome;
    const std::u16string beside = programFolder(platform);
    if (!beside.empty()) outcome = writeReportFolder(platform, beside, now, files);
    if (outcome.saved) return outcome;
    // Morvish may sit where the user cannot write (Program Files, a CD, a full or read-only disk).
    const std::u16string temporary = temporaryFolder(platform);
    if (!temporary.empty()) {
        outcome = writeReportFolder(platform, temporary, now, files);
    }
    return outcome;
}

// 1 on, 0 off, -1 where the system has no desktop composition (XP). The
// library comes from the system folder by its full path: a bare name would
// also find a copy planted beside the program.
std::int32_t desktopComposition(Platform& platform) {
    char folder[kSystemFolderLength] = {};
    const std::uint32_t length = platform.getSystemDirectoryA(folder, kSystemFolderLength);
    if (length == 0 || length >= kSystemFolderLength) return -1;
    const std::string path = std::string(folder, length) + "\\dwmapi.dll";
    const Handle dwmapi = platform.loadLibraryA(path.c_str());
    if (dwmapi == 0) return -1;
    std::int32_t composition = -1;
    bool enabled = false;
    const ProcAddress isEnabled = platform.getProcAddress(dwmapi, "DwmIsCompositionEnabled");
    if (isEnabled != 0 && platform.dwmIsCompositionEnabled(isEnabled, enabled) >= 0) composition = enabled ? 1 : 0;
    platform.freeLibrary(dwmapi);
    return composition;
}

}  // namespace

std::u16string reportFolderName(const SystemTime& time, int attempt) {
    std::u16string name = u"Morvish诊断-" + number(time.year) + twoDigits(time.month) + twoDigits(time.day) + u"-" +
                          twoDigits(time.hour) + twoDigits(time.minute) + twoDigits(time.second);
    if (attempt > 1) name += u"-" + number(attempt);
    return name;
}

SystemFacts gatherSystemFacts(Platform& platform) {
    SystemFacts facts;
    facts.version = MORVISH_VERSION;
    facts.bits = static_cast<std::int32_t>(sizeof(void*) * 8);

    // The version the system really is: GetVersionEx answers what the compatibility shim says.
    const Handle ntdll = platform.getModuleHandleW(u"ntdll.dll");
    const ProcAddress rtlGetVersion = ntdll != 0 ? platform.getProcAddress(ntdll, "RtlGetVersion") : 0;
    OsVersionInfo version;
    if (rtlGetVersion != 0 && platform.rtlGetVersion(rtlGetVersion, version) == 0) {
        facts.versionFromSystem = true;
        facts.windowsMajor = version.majorVersion;
        facts.windowsMinor = version.minorVersion;
        facts.windowsBuild = version.buildNumber;
        std::u16string servicePack(version.csdVersion);
        facts.servicePack = toUtf8(servicePack.substr(0, 127));
    }

    const Handle screen = platform.getDC(0);
    if (screen != 0) {
        facts.dpiSeen = platform.getDeviceCaps(screen, win32::LOGPIXELSX);
        platform.releaseDC(0, screen);
    }
    const Handle user32 = platform.getModuleHandleW(u"user32.dll");
    const ProcAddress getDpiForSystem = user32 != 0 ? platform.getProcAddress(user32, "GetDpiForSystem") : 0;
    if (getDpiForSystem != 0) facts.systemDpi = static_cast<std::int32_t>(platform.getDpiForSystem(getDpiForSystem));

    facts.composition = desktopComposition(platform);

    facts.captionHeight = platform.getSystemMetrics(win32::SM_CYCAPTION);
    facts.borderWidth = platform.getSystemMetrics(win32::SM_CXBORDER);
    facts.borderHeight = platform.getSystemMetrics(win32::SM_CYBORDER);
    facts.fixedFrameWidth = platform.getSystemMetrics(win32::SM_CXFIXEDFRAME);
    facts.fixedFrameHeight = platform.getSystemMetrics(win32::SM_CYFIXEDFRAME);
    facts.sizeFrameWidth = platform.getSystemMetrics(win32::SM_CXSIZEFRAME);
    facts.sizeFrameHeight = platform.getSystemMetrics(win32::SM_CYSIZEFRAME);
    return facts;
}

std::vector<ReportFile> reportFiles(const ProcessState& state, const SystemFacts& facts) {
    const HomeRecord& record = state.record;
    std::vector<ReportFile> files;
    files.push_back({kReportFileName, formatReport(record, facts)});
    const Bitmap* screen = state.reader.screenImage.get();
    const Bitmap* first = record.firstCapture ? record.firstCapture.get() : screen;
    if (first && !first->empty()) files.push_back({kFirstPictureFileName, first->toBmpBytes()});
    if (record.laterRead && screen && !screen->empty()) files.push_back({kLastPictureFileName, screen->toBmpBytes()});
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

void onSaveDiagnosticsSelected(ProcessState& state) {
    if (!state.record.present) return tell(state, kNothingToSaveText, kNothingToSaveText, false);
    SaveOutcome outcome;
    try {
        outcome = save(state);
    } catch (const std::bad_alloc&) {
        // Two captures and a report may not fit where the program itself still does.
        return tell(state, kSaveOutOfMemoryText, kSaveOutOfMemoryText, false);
    }
    if (!outcome.saved) {
        return tell(state, kSaveFailedText,
                    std::u16string(kSaveFailedText) + u"：" + systemMessage(state.platform, outcome.error), true);
    }
    tell(state, kSavedText, std::u16string(kSavedText) + u"：" + outcome.folder, false);
    state.platform.shellExecuteW(state.main.window, u"open", outcome.folder.c_str(), nullptr, nullptr,
                                 win32::SW_SHOWNORMAL);
}

}  // namespace morvish
