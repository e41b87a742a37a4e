#include "skin_group_box.h"

#include <string>

namespace skin {
namespace {

constexpr int kCaptionIndent = 8;  // from the box's edge to the caption text
constexpr int kCaptionGap = 2;     // paper left clear either side of the caption
constexpr int kInnerFrameInset = 3;

bool contains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

void excludeWindow(HWND box, HDC dc, HWND other)
{
    RECT rect;
    if (!GetWindowRect(other, &rect)) return;
    MapWindowPoints(HWND_DESKTOP, box, reinterpret_cast<POINT*>(&rect), 2);
    ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
}

// Controls inside the box (its own children, and siblings lying within its
// rectangle) paint themselves; the box's paper must not cover them, whichever
// of them happens to be painted last.
void excludeContainedControls(HWND box, HDC dc)
{
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) excludeWindow(box, dc, child);
    }
    if ((GetWindowLongPtrW(box, GWL_STYLE) & WS_CHILD) == 0) return;

    RECT boxRect;
    if (!GetWindowRect(box, &boxRect)) return;
    for (HWND sibling = GetWindow(box, GW_HWNDFIRST); sibling != nullptr; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        RECT siblingRect;
        if (sibling == box || !IsWindowVisible(sibling) || !GetWindowRect(sibling, &siblingRect)) continue;
        if (contains(boxRect, siblingRect)) excludeWindow(box, dc, sibling);
    }
}

// Empty when there is no text or no memory for it: painting must not throw
// through the window procedure.
std::wstring windowText(HWND window) noexcept
{
    try {
        const int length = GetWindowTextLengthW(window);
        if (length <= 0) return {};
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        const int copied = GetWindowTextW(window, &text[0], length + 1);
        text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
        return text;
    } catch (...) {
        return {};
    }
}

UINT captionFormat(HWND box)
{
    UINT format = DT_SINGLELINE | DT_LEFT | DT_TOP;
    if (SendMessageW(box, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) format |= DT_HIDEPREFIX;
    return format;
}

// The caption's place on the top edge, honouring the box's alignment style.
RECT captionPlace(HWND box, const RECT& client, SIZE textSize)
{
    const LONG_PTR alignment = GetWindowLongPtrW(box, GWL_STYLE) & BS_CENTER;
    LONG left = client.left + kCaptionIndent;
    if (alignment == BS_CENTER) left = client.left + (client.right - client.left - textSize.cx) / 2;
    if (alignment == BS_RIGHT) left = client.right - kCaptionIndent - textSize.cx;
    return RECT{left, client.top, left + textSize.cx, client.top + textSize.cy};
}

void drawFrame(HDC dc, RECT frame, HBRUSH brush)
{
    FrameRect(dc, &frame, brush);
    InflateRect(&frame, -kInnerFrameInset, -kInnerFrameInset);
    if (frame.right - frame.left > 0 && frame.bottom - frame.top > 0) FrameRect(dc, &frame, brush);
}

}  // namespace

void paintGroupBox(HWND box, HDC dc, const SkinResources& skin)
{
    const int savedState = SaveDC(dc);
    RECT client;
    GetClientRect(box, &client);
    excludeContainedControls(box, dc);
    FillRect(dc, &client, skin.backgroundBrush.get());

    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0));
    SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);

    // The frame runs through the middle of the caption line, as a plain group box's does.
    RECT frame = client;
    frame.top += metrics.tmHeight / 2;
    drawFrame(dc, frame, skin.frameBrush.get());

    const std::wstring caption = windowText(box);
    if (caption.empty()) {
        RestoreDC(dc, savedState);
        return;
    }
    const UINT format = captionFormat(box);
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &measured, format | DT_CALCRECT);
    RECT place = captionPlace(box, client, SIZE{measured.right, measured.bottom});

    RECT clearing = place;
    InflateRect(&clearing, kCaptionGap, 0);
    FillRect(dc, &clearing, skin.backgroundBrush.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(box) ? skin.caption : GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &place, format);
    RestoreDC(dc, savedState);
}

}  // namespace skin
