#include "shell/home_answer.h"

#include "gamewin/title_finder.h"
#include "platform/utf16.h"
#include "shell/home_recorder.h"
#include "shell/home_watch.h"
#include "shell/tray_icon.h"
#include "solver/board_judgements.h"

namespace morvish {

std::u16string stuckText(std::int32_t tilesLeft) {
    return u"还剩" + toUtf16(std::to_string(tilesLeft)) + u"张牌连不上";
}

void setLabelText(ProcessState& state, const std::u16string& text) {
    if (state.main.labelText == text) return;
    state.main.labelText = text;
    state.platform.setWindowTextW(state.main.label, text.c_str());
}

void answerHomeWithProblem(ProcessState& state, const std::u16string& problem) {
    state.main.homeAwaitsBurstEnd = false;
    setLabelText(state, problem);
    recordHomeAnswer(state, problem);
    // A user who closed the window to the tray would not see the label.
    if (!state.platform.isWindowVisible(state.main.window)) showTrayBalloon(state, problem);
}

void answerHomeWithSearchProblem(ProcessState& state, const GameSearch& search) {
    const std::u16string text = searchProblemText(search);
    if (text != kNoBoardInWindowText) return answerHomeWithProblem(state, text);
    state.main.homeAwaitsBurstEnd = false;
    setLabelText(state, text);
    recordHomeAnswer(state, text);
    showTrayBalloon(state, text + u"\n" + wideTitleOf(state.platform, firstWithoutPanel(search)));
}

void answerBurstOutcome(ProcessState& state, const BurstOutcome& outcome) {
    if (outcome.end == BurstEnd::Running || !state.main.homeAwaitsBurstEnd) return;
    if (outcome.end == BurstEnd::Refused) {
        const bool elevated = outcome.refusal == PostRefusal::GameElevated;
        answerHomeWithProblem(state, elevated ? kGameElevatedText : kGameNotRespondingText);
    } else if (state.solver.board && !boardCleared(*state.solver.board)) {
        // Whether the tiles left are stuck, or only drawn over for a moment, the watch tells.
        startWatch(state);
    } else {
        state.main.homeAwaitsBurstEnd = false;
        // A burst the watch started has cleared the board: that is how the watch ended.
        if (state.record.watchEnd == WatchEnd::Watching) recordWatchEnd(state, WatchEnd::Cleared);
        setLabelText(state, kInstructionText);
        recordHomeAnswer(state, kInstructionText);
    }
}

}  // namespace morvish
