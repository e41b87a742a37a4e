// "保存诊断信息" and Ctrl+S: saves the record of the last Home into a folder a
// player can send us (report/report_folder.h), tells the user how it went,
// and opens the folder in the file manager.
#pragma once

#include "shell/process_state.h"

namespace morvish {

inline constexpr char16_t kNothingToSaveText[] = u"还没有按过Home，没有诊断信息可保存";
inline constexpr char16_t kSavedText[] = u"已保存诊断信息";
inline constexpr char16_t kSaveFailedText[] = u"保存诊断信息失败";
inline constexpr char16_t kSaveOutOfMemoryText[] = u"内存不足，保存诊断信息失败";

// The tray item and Ctrl+S: saves, and tells the user on the label (and in a
// balloon) how it went; a saved folder opens in the file manager.
void onSaveDiagnosticsSelected(ProcessState& state);

}  // namespace morvish
