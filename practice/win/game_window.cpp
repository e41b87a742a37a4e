#include "game_window.h"

#include "board_geometry.h"
#include "board_text.h"
#include "window_layout.h"

#include <windowsx.h>

#include <utility>

namespace practice {
namespace {

const wchar_t kClassName[] = L"PracticeGameBoard";
// "连连看角色 练习盘": the title a board reader looks for, then "practice board".
const wchar_t kTitle[] = L"\u8FDE\u8FDE\u770B\u89D2\u8272 \u7EC3\u4E60\u76D8";
const wchar_t kCaption[] = L"\u8FDE\u8FDE\u770B\u89D2\u8272 \u7EC3\u4E60\u76D8  -  Practice board";
const wchar_t kHint[] = L"Click two matching tiles joined by at most three straight lines.   F2: new game";
constexpr UINT_PTR kClockTimer = 1;
constexpr UINT kClockPeriodMs = 250;

std::wstring clockText(unsigned long long ms) {
    const unsigned long long seconds = ms / 1000;
    wchar_t text[32];
    if (seconds >= 3600) {
        wsprintfW(text, L"%u:%02u:%02u", static_cast<unsigned>(seconds / 3600),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    } else {
        wsprintfW(text, L"%u:%02u", static_cast<unsigned>(seconds / 60), static_cast<unsigned>(seconds % 60));
    }
    return text;
}

std::string cellText(CellPos cell) { return std::to_string(cell.column) + " " + std::to_string(cell.row); }

}  // namespace

GameWindow::GameWindow(const Options& options, LayoutSource layouts, EventLog log)
    : options_(options), layouts_(std::move(layouts)), log_(std::move(log)), model_(Grid{}) {}

bool GameWindow::create(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass)) return false;

    startGame();
    // An ordinary window, not topmost: it stacks like any other game window. Framed, it has a
    // caption, a system menu and a minimise box but no sizing frame: a sizing frame would move
    // the client origin from (3, 22) to (4, 23), and 23 sends a reader's row-1 clicks into row 2.
    const DWORD style = options_.frameless ? WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX
                                           : WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    window_ = CreateWindowExW(WS_EX_APPWINDOW, kClassName, kTitle, style, options_.left, options_.top,
                              options_.width, options_.height, nullptr, nullptr, instance, this);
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
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            flushRedraws();
            if (GetMessageW(&message, nullptr, 0, 0) <= 0) break;
        }
        if (message.message == WM_QUIT) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

LRESULT CALLBACK GameWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<GameWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<GameWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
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
    return DefWindowProcW(window_, message, wParam, lParam);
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

// The board is laid out from the window's outer corner, so the frame's size must be known:
// it is measured rather than assumed, as the system's metrics decide it.
void GameWindow::onResize(int clientWidth, int clientHeight) {
    RECT outer{};
    POINT clientOrigin{0, 0};
    GetWindowRect(window_, &outer);
    ClientToScreen(window_, &clientOrigin);
    frame_ = {clientOrigin.x - outer.left, clientOrigin.y - outer.top};
    windowWidth_ = outer.right - outer.left;
    painter_.resize(clientWidth, clientHeight, frame_, options_.frameless);
    InvalidateRect(window_, nullptr, FALSE);
}

void GameWindow::onLeftButtonDown(int x, int y) {
    const std::optional<CellPos> cell = cellAtClientPoint(x, y, frame_);
    log_.write("click " + std::to_string(x) + " " + std::to_string(y) + " " + (cell ? cellText(*cell) : "0 0"));

    closeArmed_ = options_.frameless && contains(closeBoxRect(windowWidth_), x, y);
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
    if (closeArmed_ && contains(closeBoxRect(windowWidth_), x, y)) PostMessageW(window_, WM_CLOSE, 0, 0);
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
    if (contains(captionRect(windowWidth_), p.x, p.y) && !contains(closeBoxRect(windowWidth_), p.x, p.y)) {
        return HTCAPTION;
    }
    return HTCLIENT;
}

void GameWindow::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window_, &ps);
    const Scene scene{model_.grid(), model_.selection(), kCaption, shownStatus_, shownNotice_, kHint};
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
        const RECT r = toClient(framedTileRect({i % kColumns + 1, i / kColumns + 1}), frame_);
        InvalidateRect(window_, &r, FALSE);
    }
    if (statusDirty_) {
        statusDirty_ = false;
        const RECT r = toClient(statusRect(windowWidth_), frame_);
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

std::wstring GameWindow::statusText() const {
    return L"Tiles left: " + std::to_wstring(model_.tilesLeft()) + L"      Time: " + clockText(elapsedMs());
}

std::wstring GameWindow::noticeText() const {
    if (model_.tilesLeft() == 0) return L"Solved! Board cleared in " + clockText(solvedAfterMs_) + L".   F2: new game";
    if (stuck_ && !boardChanged_) return L"No pair can be removed any more.   F2: new game";
    return L"";
}

unsigned long long GameWindow::elapsedMs() const {
    if (!clockStarted_) return 0;
    if (model_.tilesLeft() == 0) return solvedAfterMs_;
    return static_cast<DWORD>(GetTickCount() - clockStart_);  // the 32-bit difference survives a wrap
}

}  // namespace practice
