#include "game_window.h"

#include "board_text.h"
#include "game_texts.h"
#include "text_convert.h"
#include "twin_layout.h"
#include "window_api.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

namespace practice {
namespace {

constexpr UINT_PTR kEffectsTimer = 1;

// Beyond this many separate places, one rectangle around them all is cheaper to hand over
// (under Wine every InvalidateRect is a server round trip) and paints the same pixels.
constexpr std::size_t kMostSeparateRepaints = 12;

// An ordinary window, not topmost: it stacks like any other game window. Every kind has a
// system menu and a minimise box, so the taskbar can minimise and close it.
DWORD styleOf(WindowFrame frame) {
    switch (frame) {
        case WindowFrame::Frameless:
            return WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
        case WindowFrame::Framed:
            return WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        case WindowFrame::FramedResizable:
            return WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
    }
    return WS_POPUP;
}

}  // namespace

Millis TickClock::now() {
    const DWORD tick = GetTickCount();
    total_ += static_cast<DWORD>(tick - last_);  // the 32-bit difference survives a wrap
    last_ = tick;
    return total_;
}

GameWindow::GameWindow(const Options& options, LayoutSource layouts, EventLog log)
    : options_(options),
      layouts_(std::move(layouts)),
      log_(std::move(log)),
      model_(Grid{}),
      picture_(options.repaintLagMs) {
    texts_.title = toWide(captionText());
    texts_.hint = toWide(hintText());
}

bool GameWindow::create(HINSTANCE instance) {
    if (!registerGameClass(instance, procedure)) return false;

    startGame();
    // --size is the client area: the frame, if any, goes around it.
    const DWORD style = styleOf(options_.frame);
    RECT outer{0, 0, options_.width, options_.height};
    if (options_.frame != WindowFrame::Frameless) AdjustWindowRectEx(&outer, style, FALSE, kGameWindowExStyle);
    window_ = createGameWindow(instance, style, options_.left, options_.top, outer.right - outer.left,
                               outer.bottom - outer.top, this);
    if (!window_) return false;
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    return true;
}

// Drains the queue before handing over redraws, so a burst of clicks ends in one repaint.
int GameWindow::run() {
    MSG message;
    for (;;) {
        if (!peekMessage(message)) {
            flushRedraws();
            if (getMessage(message) <= 0) break;
        }
        if (message.message == WM_QUIT) break;
        TranslateMessage(&message);
        dispatchMessage(message);
    }
    return static_cast<int>(message.wParam);
}

LRESULT CALLBACK GameWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // Where the creator's pointer sits is the same in the ANSI and the wide record.
        auto* self = static_cast<GameWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<GameWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle(message, wParam, lParam) : defaultProcedure(window, message, wParam, lParam);
}

LRESULT GameWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            onLeftButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP:
            onLeftButtonUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_F2) {
                startGame();
                return 0;
            }
            break;
        case WM_TIMER:
            if (wParam == kEffectsTimer) {
                onEffectsTimer();
                return 0;
            }
            break;
        case WM_NCHITTEST:
            if (options_.frame == WindowFrame::Frameless) return hitTest(lParam);
            break;
        case WM_NCLBUTTONDBLCLK:
            // The strip must not maximize the board; a minimised window still restores.
            if (options_.frame == WindowFrame::Frameless && !(GetWindowLongPtrW(window_, GWL_STYLE) & WS_MINIMIZE)) {
                return 0;
            }
            break;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) onResize(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint();
            return 0;
        case WM_CLOSE:
            onClose();
            return 0;
        case WM_ENDSESSION:
            if (wParam) {
                log_.write("final");
                log_.writeBoard(model_.grid());
            }
            return 0;
        case WM_DESTROY:
            KillTimer(window_, kEffectsTimer);
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return defaultProcedure(window_, message, wParam, lParam);
}

void GameWindow::startGame() {
    EffectChanges ended;
    effects_.reset(ended);
    model_ = GameModel(layouts_.next());
    picture_.reset(model_.grid());  // what still waited to be shown belongs to the game that went
    solvedAfterMs_ = 0;
    solvedUnshown_ = false;
    stuck_ = false;
    boardChanged_ = true;
    refreshTexts();
    dirty_.clear();
    effectsChanged_ = true;
    if (window_) {
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
        scheduleEffects();
    }
    writeEvents(ended);

    const Grid& grid = model_.grid();
    log_.write(startEvent(grid));
    for (const auto& odd : oddTypeCounts(grid)) {
        log_.write("warning odd type=" + std::to_string(odd.first) + " count=" + std::to_string(odd.second));
    }
    log_.writeBoard(grid);
}

// The picture keeps its client coordinates whatever the size: only the buffer follows it.
void GameWindow::onResize(int clientWidth, int clientHeight) {
    surface_.resize(clientWidth, clientHeight);
    InvalidateRect(window_, nullptr, FALSE);
}

void GameWindow::onLeftButtonDown(int x, int y) {
    const std::optional<CellPos> cell = cellAt(x, y);
    log_.write(clickEvent(x, y, cell));

    armedBox_ = kMinimiseBox.contains(x, y) ? Box::Minimise : kCloseBox.contains(x, y) ? Box::Close : Box::None;
    const Millis now = clock_.now();
    if (cell) {
        effects_.startCountdown(now);
        effectsChanged_ = true;
    }

    const ClickOutcome outcome = model_.click(cell);
    if (outcome.selectionBefore != outcome.selectionAfter) {
        if (outcome.selectionBefore) repaint(damageRect(*outcome.selectionBefore));
        if (outcome.selectionAfter) {
            repaint(damageRect(*outcome.selectionAfter));
            log_.write(selectEvent(*outcome.selectionAfter));
        }
    }
    if (!outcome.removed) return;

    boardChanged_ = true;
    log_.write(removeEvent(outcome.removedFirst, outcome.removedSecond, model_.tilesLeft()));
    picture_.pairRemoved(now, {outcome.removedFirst, outcome.removedSecond, outcome.linkPath});
    EffectChanges changes;
    if (outcome.solved) {
        effects_.stopCountdown(now, changes);
        solvedAfterMs_ = effects_.countdownElapsed(now);
        solvedUnshown_ = true;
    }
    const bool caughtUp = revealDue(now, changes);
    effectsChanged_ = true;
    markRepaints(changes);
    writeEvents(changes);
    if (caughtUp) log_.write(pictureCaughtUpEvent());
    writeSolvedOnceShown();
    refreshTexts();
}

void GameWindow::onLeftButtonUp(int x, int y) {
    if (armedBox_ == Box::Minimise && kMinimiseBox.contains(x, y)) ShowWindow(window_, SW_MINIMIZE);
    if (armedBox_ == Box::Close && kCloseBox.contains(x, y)) PostMessageW(window_, WM_CLOSE, 0, 0);
    armedBox_ = Box::None;
}

// What ends is logged once its repaint is done, so "end" in the log means gone from the picture.
void GameWindow::onEffectsTimer() {
    const Millis now = clock_.now();
    EffectChanges changes;
    const bool caughtUp = revealDue(now, changes);
    effects_.advance(now, changes);
    effectsChanged_ = true;
    markRepaints(changes);
    flushRedraws();
    if (changes.repaintsAnything()) UpdateWindow(window_);
    writeEvents(changes);
    if (caughtUp) log_.write(pictureCaughtUpEvent());
    writeSolvedOnceShown();
}

// The removals due by now reach the picture: their cells empty and their drawings start now,
// however late the timer came. True when the picture has just caught up with the board.
bool GameWindow::revealDue(Millis now, EffectChanges& changes) {
    Reveals due = picture_.takeDue(now);
    for (const Reveals::Reveal& reveal : due.reveals) effects_.pairRemoved(now, reveal.pair, changes);
    return due.caughtUp;
}

void GameWindow::writeSolvedOnceShown() {
    if (!solvedUnshown_ || !picture_.caughtUp()) return;
    solvedUnshown_ = false;
    log_.write("solved");
    log_.writeBoard(model_.grid());
}

void GameWindow::onClose() {
    log_.write("final");
    log_.writeBoard(model_.grid());
    DestroyWindow(window_);
}

// The frameless window's title strip drags it, except for its two boxes.
LRESULT GameWindow::hitTest(LPARAM screenPoint) const {
    POINT p{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    ScreenToClient(window_, &p);
    if (kTitleStrip.contains(p.x, p.y) && !kMinimiseBox.contains(p.x, p.y) && !kCloseBox.contains(p.x, p.y)) {
        return HTCAPTION;
    }
    return HTCLIENT;
}

void GameWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    TwinScene scene;
    scene.grid = &picture_.shown();
    scene.selection = model_.selection();
    scene.lightnings = effects_.lightnings();
    scene.puffs = effects_.puffs();
    scene.combo = effects_.combo();
    scene.countdownLeft = effects_.countdownLeft();
    scene.countdownTotal = effects_.countdownTotal();
    surface_.paint(dc, ps.rcPaint, scene, texts_);
    EndPaint(window_, &ps);
}

void GameWindow::markRepaints(const EffectChanges& changes) {
    for (CellPos cell : changes.drawnCells) repaint(damageRect(cell));
    if (changes.combo) repaint(kComboArea);
    if (changes.countdown) repaint(kCountdownTrack);
}

void GameWindow::writeEvents(const EffectChanges& changes) {
    for (const std::string& event : changes.events) log_.write(event);
}

void GameWindow::repaint(const PixelRect& area) { dirty_.push_back(area); }

// Marking places is cheap; telling the system is not, so the marks are handed over once the
// queue has run dry (or on the effects' tick, which also runs inside a caption drag's loop).
void GameWindow::flushRedraws() {
    if (!window_) return;
    lookForMoves();
    if (dirty_.size() > kMostSeparateRepaints) {
        PixelRect all = dirty_.front();
        for (const PixelRect& area : dirty_) all = unionOf(all, area);
        dirty_.assign(1, all);
    }
    for (const PixelRect& area : dirty_) {
        const RECT r = toRect(area);
        InvalidateRect(window_, &r, FALSE);
    }
    dirty_.clear();
    scheduleEffects();
}

// The timer runs only while something on the picture is due to change: a drawing or a removal
// still to be shown.
void GameWindow::scheduleEffects() {
    if (!effectsChanged_) return;  // the timer set last still holds
    effectsChanged_ = false;
    const Millis now = clock_.now();
    std::optional<Millis> wait = effects_.nextChangeIn(now);
    if (const std::optional<Millis> reveal = picture_.nextRevealIn(now)) wait = wait ? std::min(*wait, *reveal) : *reveal;
    if (wait) {
        SetTimer(window_, kEffectsTimer, static_cast<UINT>(*wait > 0 ? *wait : 1), nullptr);
        timerSet_ = true;
    } else if (timerSet_) {
        KillTimer(window_, kEffectsTimer);
        timerSet_ = false;
    }
}

// This scans every pair, so it runs once the queue is dry rather than after each removal of a burst.
void GameWindow::lookForMoves() {
    if (!boardChanged_) return;
    stuck_ = model_.tilesLeft() > 0 && !model_.hasMove();
    boardChanged_ = false;
    refreshTexts();
}

void GameWindow::refreshTexts() {
    std::wstring tilesLeft = toWide(tilesLeftText(model_.tilesLeft()));
    if (tilesLeft != texts_.tilesLeft) {
        texts_.tilesLeft = std::move(tilesLeft);
        repaint(kTilesLeftText);
    }
    std::wstring notice = noticeText();
    if (notice != texts_.notice) {
        texts_.notice = std::move(notice);
        repaint(kNoticeText);
    }
}

std::wstring GameWindow::noticeText() const {
    if (model_.tilesLeft() == 0) return toWide(solvedText(static_cast<unsigned long long>(solvedAfterMs_)));
    if (stuck_ && !boardChanged_) return toWide(stuckText());
    return L"";
}

}  // namespace practice
