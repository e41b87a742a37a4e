#pragma once
// The game's one window: by default a captioned window with a fixed frame, else a frameless popup
// with its own caption strip; then the status lines and the board, at fixed client coordinates.
// Every click updates the model at once and only marks the touched cells for repainting,
// so a flood of posted clicks costs little and the repaints merge into one.

#include "board_painter.h"
#include "event_log.h"
#include "game_model.h"
#include "layout_source.h"
#include "options.h"

#include <windows.h>

#include <array>
#include <string>

namespace practice {

class GameWindow {
public:
    GameWindow(const Options& options, LayoutSource layouts, EventLog log);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool create(HINSTANCE instance);
    int run();

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void startGame();
    void onResize(int clientWidth, int clientHeight);
    void onLeftButtonDown(int x, int y);
    void onLeftButtonUp(int x, int y);
    void onClose();
    LRESULT hitTest(LPARAM screenPoint) const;
    void paint();

    void redrawCell(CellPos cell);
    void flushRedraws();
    void lookForMoves();
    void refreshStatus();
    std::wstring statusText() const;
    std::wstring noticeText() const;
    unsigned long long elapsedMs() const;

    HWND window_ = nullptr;
    Options options_;
    LayoutSource layouts_;
    EventLog log_;
    GameModel model_;
    BoardPlacement board_;  // fixed by the kind of window, not by the frame the system gives it
    BoardPainter painter_;
    int clientWidth_ = 0;

    // The clock runs from the first click on the board until the board is solved.
    bool clockStarted_ = false;
    unsigned long long clockStart_ = 0;
    unsigned long long solvedAfterMs_ = 0;
    bool stuck_ = false;        // no pair can be removed any more
    bool boardChanged_ = true;  // since the last look for a remaining move
    bool closeArmed_ = false;   // the button went down on the close box
    std::array<bool, kCellCount> dirtyCells_{};
    bool statusDirty_ = false;
    bool redrawPending_ = false;
    std::wstring shownStatus_;
    std::wstring shownNotice_;
};

}  // namespace practice
