#include "gamewin/post_mouse.h"

#include "platform/literal_steps.h"
#include "platform/win32_values.h"

namespace morvish {

namespace {

struct Message {
    std::uint32_t message;
    std::uint32_t wParam;
};

struct ButtonMessages {
    Message down;
    Message up;
    Message doubleClick;
};

// The move always says "right button held" (MK_RBUTTON), whichever button follows.
constexpr Message kMove{win32::WM_MOUSEMOVE, 2};
// Wheel distance +120 / -120 in the high half, MK_MBUTTON in the low half.
constexpr Message kWheelForward{win32::WM_MOUSEWHEEL, 0x00780010};
constexpr Message kWheelBackward{win32::WM_MOUSEWHEEL, 0xFF880010};
// A fixed number, the same for every target window.
constexpr Message kContextMenu{win32::WM_CONTEXTMENU, 132782};

constexpr ButtonMessages kLeft{{win32::WM_LBUTTONDOWN, 1}, {win32::WM_LBUTTONUP, 0}, {win32::WM_LBUTTONDBLCLK, 0}};
constexpr ButtonMessages kRight{{win32::WM_RBUTTONDOWN, 2}, {win32::WM_RBUTTONUP, 2}, {win32::WM_RBUTTONDBLCLK, 0}};
constexpr ButtonMessages kMiddle{
    {win32::WM_MBUTTONDOWN, 16}, {win32::WM_MBUTTONUP, 0}, {win32::WM_MBUTTONDBLCLK, 0}};

// The wheel and context-menu messages carry the client position shifted by this fixed amount.
constexpr std::uint32_t kScreenOffset = 25100873;

// Coordinates wrap around at 32 bits, like everything that goes into an lParam.
std::int32_t wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// x + y * 65536 as an arithmetic sum: a negative x borrows from the y half.
std::uint32_t packedPosition(std::int32_t x, std::int32_t y) {
    return static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y) * 65536u;
}

// Both parameters go out as their 32-bit value zero-extended, so 32- and
// 64-bit builds post the same bits.
void post(Platform& platform, WindowHandle window, Message message, std::uint32_t lParam) {
    platform.postMessageA(window, message.message, std::uintptr_t{message.wParam},
                          static_cast<std::intptr_t>(std::uintptr_t{lParam}));
}

const ButtonMessages* messagesOfButton(std::int32_t button) {
    switch (button) {
        case 0:
        case 1: return &kLeft;
        case 2: return &kRight;
        case 3: return &kMiddle;
        default: return nullptr;
    }
}

void postAction(Platform& platform, WindowHandle window, const ButtonMessages& button, std::int32_t action,
                std::uint32_t position) {
    switch (action) {
        case 0:
        case 1:
            post(platform, window, button.down, position);
            post(platform, window, button.up, position);
            break;
        case 2:
            post(platform, window, button.down, position);
            post(platform, window, button.up, position);
            post(platform, window, button.doubleClick, position);
            break;
        case 3: post(platform, window, button.down, position); break;
        case 4: post(platform, window, button.up, position); break;
        default: break;
    }
}

// Each lookup takes the previous result as its parent, untested: a missing
// step simply yields 0 further down.
WindowHandle desktopIconView(Platform& platform) {
    const WindowHandle shell = platform.findWindowA("Progman", "Program Manager");
    const WindowHandle view = platform.findWindowExA(shell, 0, "SHELLDLL_DefView", nullptr);
    return platform.findWindowExA(view, 0, "SysListView32", nullptr);
}

}  // namespace

void postMouse(Platform& platform, WindowHandle window, std::optional<std::int32_t> x,
               std::optional<std::int32_t> y, std::int32_t button, std::int32_t action) {
    const WindowHandle target = window != 0 ? window : desktopIconView(platform);
    // The cursor's queries change nothing, so they are made only when a coordinate is missing.
    const bool needsCursor = !x || !y || kQueryCursorAlways;
    const Point cursor = needsCursor ? cursorInClient(platform, target) : Point{};
    const std::uint32_t position = packedPosition(x.value_or(cursor.x), y.value_or(cursor.y));
    const std::uint32_t screenPosition = position + kScreenOffset;

    if (button == 4 || button == 5) {
        post(platform, target, button == 4 ? kWheelForward : kWheelBackward, screenPosition);
        return;
    }
    post(platform, target, kMove, position);
    if (const ButtonMessages* messages = messagesOfButton(button)) {
        postAction(platform, target, *messages, action, position);
    }
    if (button == 2) post(platform, target, kContextMenu, screenPosition);
}

Point cursorInClient(Platform& platform, WindowHandle window) {
    Point cursor;
    platform.getCursorPos(cursor);
    if (window == 0) return cursor;
    const Point origin = clientOriginOnScreen(platform, window);
    return {wrap32(std::int64_t{cursor.x} - origin.x), wrap32(std::int64_t{cursor.y} - origin.y)};
}

Point clientOriginOnScreen(Platform& platform, WindowHandle window) {
    const WindowHandle target = window != 0 ? window : platform.getForegroundWindow();
    Point origin{0, 0};  // stays (0, 0) when the window cannot be converted
    platform.clientToScreen(target, origin);
    return origin;
}

}  // namespace morvish
