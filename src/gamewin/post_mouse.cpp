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
// The result of a call's posts is the first refusal among them.
class Poster {
public:
    Poster(Platform& platform, WindowHandle window) : platform_(platform), window_(window) {}

    void post(Message message, std::uint32_t lParam) {
        const PostResult result = platform_.postMessageA(window_, message.message, std::uintptr_t{message.wParam},
                                                         static_cast<std::intptr_t>(std::uintptr_t{lParam}));
        if (!result.posted && firstRefusal_.posted) firstRefusal_ = result;
    }

    PostResult result() const { return firstRefusal_; }

private:
    Platform& platform_;
    WindowHandle window_;
    PostResult firstRefusal_{true, 0};
};

const ButtonMessages* messagesOfButton(std::int32_t button) {
    switch (button) {
        case 0:
        case 1: return &kLeft;
        case 2: return &kRight;
        case 3: return &kMiddle;
        default: return nullptr;
    }
}

void postAction(Poster& poster, const ButtonMessages& button, std::int32_t action, std::uint32_t position) {
    switch (action) {
        case 0:
        case 1:
            poster.post(button.down, position);
            poster.post(button.up, position);
            break;
        case 2:
            poster.post(button.down, position);
            poster.post(button.up, position);
            poster.post(button.doubleClick, position);
            break;
        case 3: poster.post(button.down, position); break;
        case 4: poster.post(button.up, position); break;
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

PostResult postMouse(Platform& platform, WindowHandle window, std::optional<std::int32_t> x,
                     std::optional<std::int32_t> y, std::int32_t button, std::int32_t action) {
    const WindowHandle target = window != 0 ? window : desktopIconView(platform);
    // The cursor's queries change nothing, so they are made only when a coordinate is missing.
    const bool needsCursor = !x || !y || kQueryCursorAlways;
    const Point cursor = needsCursor ? cursorInClient(platform, target) : Point{};
    const std::uint32_t position = packedPosition(x.value_or(cursor.x), y.value_or(cursor.y));
    const std::uint32_t screenPosition = position + kScreenOffset;

    Poster poster(platform, target);
    if (button == 4 || button == 5) {
        poster.post(button == 4 ? kWheelForward : kWheelBackward, screenPosition);
        return poster.result();
    }
    poster.post(kMove, position);
    if (const ButtonMessages* messages = messagesOfButton(button)) postAction(poster, *messages, action, position);
    if (button == 2) poster.post(kContextMenu, screenPosition);
    return poster.result();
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
