// "保存诊断信息": writes the record of the last Home into a folder a player
// can send us: the report's text and the pictures Morvish captured of the game
// window. The folder goes beside Morvish.exe or, where that place cannot be
// written, into the user's temporary folder; then it opens in the file manager.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/diagnostic_report.h"
#include "shell/process_state.h"

namespace morvish {

inline constexpr char16_t kNothingToSaveText[] = u"还没有按过Home，没有诊断信息可保存";
inline constexpr char16_t kSavedText[] = u"已保存诊断信息";
inline constexpr char16_t kSaveFailedText[] = u"保存诊断信息失败";
inline constexpr char16_t kSaveOutOfMemoryText[] = u"内存不足，保存诊断信息失败";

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

// What the system says about itself for the report.
SystemFacts gatherSystemFacts(Platform& platform);

// The files of the report of the last Home: the text, the first capture and,
// when a later read replaced it, the last.
std::vector<ReportFile> reportFiles(const ProcessState& state, const SystemFacts& facts);

// Writes the files into a new folder under `parent` (a path ending in "\"),
// trying the name's suffixes while the name is taken. A folder it could not
// fill is removed again.
SaveOutcome writeReportFolder(Platform& platform, const std::u16string& parent, const SystemTime& time,
                              const std::vector<ReportFile>& files);

// The tray item and Ctrl+S: saves, and tells the user on the label (and in a
// balloon) how it went; a saved folder opens in the file manager.
void onSaveDiagnosticsSelected(ProcessState& state);

}  // namespace morvish
