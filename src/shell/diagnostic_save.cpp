/*
 * Saves the last Home's record as a report folder and tells the user how it went.
 * onSaveDiagnosticsSelected first checks that a record exists. save() then fills in the game's
 * program name, gathers the system facts, builds the report files from the record and the reader's
 * current screen image, and writes them. Every outcome goes through tell(), which sets the label
 * and shows a tray balloon when the main window is hidden; only a failed save shows its balloon
 * always.
 */
#include "shell/diagnostic_save.h"

#include <new>
#include <string>
#include <vector>

#include "platform/utf16.h"
#include "platform/win32_values.h"
#include "report/report_folder.h"
#include "report/system_facts.h"
#include "shell/home_answer.h"
#include "shell/home_recorder.h"
#include "shell/tray_icon.h"

namespace morvish {

namespace {

constexpr std::uint32_t kMessageLength = 512;

// The system's words for an error, without the line end it adds.
std::u16string systemMessage(Platform& platform, std::uint32_t error) {
    char16_t buffer[kMessageLength] = {};
    std::uint32_t length = platform.formatMessageW(error, buffer, kMessageLength);
    // Clamping keeps the string inside the buffer whatever the call returns: 600 becomes 511.
    if (length >= kMessageLength) length = kMessageLength - 1;
    std::u16string text(buffer, length);
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) text.pop_back();
    // A code the system has no words for, or only blanks, is shown as 错误 and its number as a
    // signed int.
    return text.empty() ? u"错误 " + toUtf16(std::to_string(static_cast<int>(error))) : text;
}

void tell(ProcessState& state, const std::u16string& label, const std::u16string& balloon, bool balloonAlways) {
    setLabelText(state, label);
    // A failed save passes balloonAlways, so its system message reaches the user even while the
    // window shows.
    if (balloonAlways || !state.platform.isWindowVisible(state.main.window)) showTrayBalloon(state, balloon);
}

SaveOutcome save(ProcessState& state) {
    lookUpGameProgram(state);
    const SystemFacts facts = gatherSystemFacts(state.platform);
    const std::vector<ReportFile> files = reportFiles(state.record, state.reader.screenImage.get(), facts);
    return saveReportFolder(state.platform, files);
}

}  // namespace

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
