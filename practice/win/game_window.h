#pragma once
// The game's one window: by default a frameless 800 x 600 popup that draws its own title strip,
// else the same picture inside the system's caption and frame. Everything in the client area is
// the painter's picture (TwinSurface), at fixed client coordinates.
// Every click updates the model at once and only marks what changed for repainting, so a flood
// of posted clicks costs little and the repaints merge into one once the queue runs dry. The
// picture shows the board's removals through a PictureLag (at once unless --repaint-lag), each
// with its lightning and puffs. A timer runs only while something moves (lightning, puffs, combo
// text, countdown) or a removal waits to be shown.

#include "board_effects.h"
#include "event_log.h"
#include "game_model.h"
#include "layout_source.h"
#include "options.h"
#include "picture_lag.h"
#include "twin_surface.h"

#include <windows.h>

#include <string>
#include <vector>

namespace practice {

// GetTickCount as a count that does not wrap after 49.7 days (Windows XP has no GetTickCount64).
class TickClock {
public:
    Millis now();

private:
    DWORD last_ = GetTickCount();
    Millis total_ = 0;
};

class GameWindow {
public:
    GameWindow(const Options& options, LayoutSource layouts, EventLog log);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool create(HINSTANCE instance);
    int run();

private:
    enum class Box { None, Minimise, Close };

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void startGame();
    void onResize(int clientWidth, int clientHeight);
    void onLeftButtonDown(int x, int y);
    void onLeftButtonUp(int x, int y);
    void onEffectsTimer();
    void onClose();
    LRESULT hitTest(LPARAM screenPoint) const;
    void paint();

    bool revealDue(Millis now, EffectChanges& changes);
    void writeSolvedOnceShown();
    void markRepaints(const EffectChanges& changes);
    void writeEvents(const EffectChanges& changes);
    void repaint(const PixelRect& area);
    void flushRedraws();
    void scheduleEffects();
    void lookForMoves();
    void refreshTexts();
    std::wstring noticeText() const;

    HWND window_ = nullptr;
    Options options_;
    LayoutSource layouts_;
    EventLog log_;
    GameModel model_;
    BoardEffects effects_;
    PictureLag picture_;
    TickClock clock_;
    TwinSurface surface_;
    WindowTexts texts_;

    Millis solvedAfterMs_ = 0;
    bool solvedUnshown_ = false;  // the board is solved; the log says so once the picture is too
    bool stuck_ = false;        // no pair can be removed any more
    bool boardChanged_ = true;  // since the last look for a remaining move
    Box armedBox_ = Box::None;  // the button went down on this box of the title strip
    std::vector<PixelRect> dirty_;  // handed to the system once the queue runs dry
    bool effectsChanged_ = true;  // since the timer was last set
    bool timerSet_ = false;
};

}  // namespace practice
