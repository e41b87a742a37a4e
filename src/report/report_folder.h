// The folder a player can send us: the report's text and the pictures Morvish
// captured of the game window. It goes beside Morvish.exe or, where that place
// cannot be written, into the user's temporary folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "reader/bitmap.h"
#include "report/diagnostic_report.h"
#include "report/home_record.h"

namespace morvish {

inline constexpr char16_t kReportFileName[] = u"报告.txt";
inline constexpr char16_t kFirstPictureFileName[] = u"第一次读到的画面.bmp";
inline constexpr char16_t kLastPictureFileName[] = u"最后一次读到的画面.bmp";

// One file of the folder.
struct ReportFile {
    std::u16string name;
    std::vector<std::uint8_t> bytes;
};

// How a save went: the folder written, or the system's error.
struct SaveOutcome {
    bool saved = false;
    std::u16string folder;      // the folder's full path, when saved
    std::uint32_t error = 0;    // GetLastError's value, when not
};

// The folder's name for a save at `time`: "Morvish诊断-YYYYMMDD-HHMMSS", with
// "-N" for the N-th try when that name is taken (N from 2).
std::u16string reportFolderName(const SystemTime& time, int attempt);

// The files of the report of the recorded Home: the text, the first capture and,
// when a later read replaced it, the last. `readerImage` is the reader's screen
// image: the first capture while the record has not taken it, else the last.
std::vector<ReportFile> reportFiles(const HomeRecord& record, const Bitmap* readerImage, const SystemFacts& facts);

// Writes the files into a new folder under `parent` (a path ending in "\"),
// trying the name's suffixes while the name is taken. A folder it could not
// fill is removed again.
SaveOutcome writeReportFolder(Platform& platform, const std::u16string& parent, const SystemTime& time,
                              const std::vector<ReportFile>& files);

// Writes the files beside the program or, where that fails, into the temporary folder.
SaveOutcome saveReportFolder(Platform& platform, const std::vector<ReportFile>& files);

}  // namespace morvish
