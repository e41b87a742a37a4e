#include "game_window.h"

#include "board_geometry.h"
#include "board_text.h"
#include "game_texts.h"
#include "text_convert.h"
#include "window_api.h"
#include "window_layout.h"

#include <windowsx.h>

#include <utility>

namespace practice {
namespace {

constexpr UINT_PTR kClockTimer = 1;
constexpr UINT kClockPeriodMs = 250;

std::string cellText(CellPos cell) { return std::to_string(cell.column) + " " + std::to_string(cell.row); }

WindowKind kindOf(const Options& options) { return options.frameless ? WindowKind::Frameless : WindowKind::Framed; }

}  // namespace

GameWindow::GameWindow(const Options& options, LayoutSource layouts, EventLog log)
    : options_(options),
      layouts_(std::move(layouts)),
      log_(std::move(log)),
      model_(Grid{}),
      board_(placementFor(kindOf(options))),
      painter_(board_) {}

bool GameWindow::create(HINSTANCE instance) {
    if (!registerGameClass(instance, procedure)) return false;

    startGame();
    // An ordinary window, not topmost: it stacks like any other game window. Framed, it has a
    // caption, a system menu and a minimise box and a fixed frame, as the game it stands for.
    const DWORD style = options_.frameless ? WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX
                                           : WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    window_ = createGameWindow(instance, style, options_.left, options_.top, options_.width, options_.height, this);
    if (!window_) return false;
    SetTimer(window_, kClockTimer, kClockPeriodMs, nullptr);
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
                InvalidateRect(window_, nullptr, FALSE);
                return 0;
            }
            break;
        case WM_TIMER:
            if (wParam == kClockTimer) {
                lookForMoves();
                refreshStatus();
                flushRedraws();  // also while a modal loop (a caption drag) runs the queue
                return 0;
            }
            break;
        case WM_NCHITTEST:
            if (options_.frameless) return hitTest(lParam);
            break;
        case WM_NCLBUTTONDBLCLK:
            return 0;  // a double click on the caption strip must not maximize the board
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
            KillTimer(window_, kClockTimer);
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return defaultProcedure(window_, message, wParam, lParam);
}

void GameWindow::startGame() {
    model_ = GameModel(layouts_.next());
    clockStarted_ = false;
    solvedAfterMs_ = 0;
    stuck_ = false;
    boardChanged_ = true;

    const Grid& grid = model_.grid();
    log_.write("start types=" + std::to_string(distinctTypeCount(grid)) + " tiles=" + std::to_string(grid.tileCount()));
    for (const auto& odd : oddTypeCounts(grid)) {
        log_.write("warning odd type=" + std::to_string(odd.first) + " count=" + std::to_string(odd.second));
    }
    log_.writeBoard(grid);
    refreshStatus();
}

// The board keeps its client coordinates whatever the frame: only the buffer follows the size.
void GameWindow::onResize(int clientWidth, int clientHeight) {
    clientWidth_ = clientWidth;
    painter_.resize(clientWidth, clientHeight, options_.frameless);
    InvalidateRect(window_, nullptr, FALSE);
}

void GameWindow::onLeftButtonDown(int x, int y) {
    const std::optional<CellPos> cell = cellAt(x, y, board_);
    log_.write("click " + std::to_string(x) + " " + std::to_string(y) + " " + (cell ? cellText(*cell) : "0 0"));

    closeArmed_ = options_.frameless && contains(closeBoxRect(clientWidth_), x, y);
    if (cell && !clockStarted_) {
        clockStarted_ = true;
        clockStart_ = GetTickCount();  // not GetTickCount64: Windows XP lacks it
    }

    const ClickOutcome outcome = model_.click(cell);
    if (outcome.selectionBefore) redrawCell(*outcome.selectionBefore);
    if (outcome.selectionAfter) redrawCell(*outcome.selectionAfter);
    if (outcome.removed) {
        redrawCell(outcome.removedFirst);
        redrawCell(outcome.removedSecond);
        boardChanged_ = true;
        log_.write("remove " + cellText(outcome.removedFirst) + " " + cellText(outcome.removedSecond) +
                   " left=" + std::to_string(model_.tilesLeft()));
        if (outcome.solved) {
            solvedAfterMs_ = clockStarted_ ? static_cast<DWORD>(GetTickCount() - clockStart_) : 0;
            log_.write("solved");
            log_.writeBoard(model_.grid());
        }
        refreshStatus();
    }
}

void GameWindow::onLeftButtonUp(int x, int y) {
    if (closeArmed_ && contains(closeBoxRect(clientWidth_), x, y)) PostMessageW(window_, WM_CLOSE, 0, 0);
    closeArmed_ = false;
}

void GameWindow::onClose() {
    log_.write("final");
    log_.writeBoard(model_.grid());
    DestroyWindow(window_);
}

// The frameless window's caption strip drags it, except for its close box.
LRESULT GameWindow::hitTest(LPARAM screenPoint) const {
    POINT p{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    ScreenToClient(window_, &p);
    if (contains(captionRect(clientWidth_), p.x, p.y) && !contains(closeBoxRect(clientWidth_), p.x, p.y)) {
        return HTCAPTION;
    }
    return HTCLIENT;
}

void GameWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    static const std::wstring caption = toWide(captionText());
    static const std::wstring hint = toWide(hintText());
    const Scene scene{model_.grid(), model_.selection(), caption, shownStatus_, shownNotice_, hint};
    painter_.paint(dc, ps.rcPaint, scene);
    EndPaint(window_, &ps);
}

void GameWindow::redrawCell(CellPos cell) {
    dirtyCells_[(cell.row - 1) * kColumns + (cell.column - 1)] = true;
    redrawPending_ = true;
}

// Marking cells is cheap; telling the system is not (under Wine every InvalidateRect is a
// server round trip), so the marks are handed over once the queue has run dry.
void GameWindow::flushRedraws() {
    if (!redrawPending_ || !window_) return;
    for (int i = 0; i < kCellCount; ++i) {
        if (!dirtyCells_[i]) continue;
        dirtyCells_[i] = false;
        const RECT r = framedTileRect({i % kColumns + 1, i / kColumns + 1}, board_);
        InvalidateRect(window_, &r, FALSE);
    }
    if (statusDirty_) {
        statusDirty_ = false;
        const RECT r = statusRect(clientWidth_, board_);
        InvalidateRect(window_, &r, FALSE);
    }
    redrawPending_ = false;
}

// This scans every pair, so it runs on the clock tick rather than after each of a burst of removals.
void GameWindow::lookForMoves() {
    if (!boardChanged_) return;
    stuck_ = model_.tilesLeft() > 0 && !model_.hasMove();
    boardChanged_ = false;
}

void GameWindow::refreshStatus() {
    std::wstring status = statusText();
    std::wstring notice = noticeText();
    if (status == shownStatus_ && notice == shownNotice_) return;
    shownStatus_ = std::move(status);
    shownNotice_ = std::move(notice);
    statusDirty_ = true;
    redrawPending_ = true;
}

std::wstring GameWindow::statusText() const { return toWide(practice::statusText(model_.tilesLeft(), elapsedMs())); }

std::wstring GameWindow::noticeText() const {
    if (model_.tilesLeft() == 0) return toWide(solvedText(solvedAfterMs_));
    if (stuck_ && !boardChanged_) return toWide(stuckText());
    return L"";
}

unsigned long long GameWindow::elapsedMs() const {
    if (!clockStarted_) return 0;
    if (model_.tilesLeft() == 0) return solvedAfterMs_;
    return static_cast<DWORD>(GetTickCount() - clockStart_);  // the 32-bit difference survives a wrap
}

}  // namespace practice
