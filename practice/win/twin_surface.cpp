#include "twin_surface.h"

#include <cstring>

namespace practice {
namespace {

const COLORREF kTitleColour = RGB(255, 255, 255);
const COLORREF kNoticeColour = RGB(200, 40, 30);
const COLORREF kHintColour = RGB(70, 84, 104);
const COLORREF kTilesLeftColour = RGB(222, 232, 244);  // light, on the dark panel

// The texts are Chinese: asking for the GB2312 character set makes the font mapper pick a font
// that has the characters whatever the system's language, SimSun where it is installed.
HFONT makeFont(int height, int weight) {
    return CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"SimSun");
}

void text(HDC dc, HFONT font, COLORREF colour, const PixelRect& where, const std::wstring& s) {
    if (s.empty()) return;
    RECT r = toRect(where);
    SelectObject(dc, font);
    SetTextColor(dc, colour);
    DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &r,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

TwinSurface::TwinSurface()
    : memory_(CreateCompatibleDC(nullptr)), titleFont_(makeFont(15, FW_BOLD)), textFont_(makeFont(15, FW_NORMAL)) {
    SetBkMode(memory_, TRANSPARENT);
}

TwinSurface::~TwinSurface() {
    if (originalBitmap_) SelectObject(memory_, originalBitmap_);
    if (section_) DeleteObject(section_);
    DeleteDC(memory_);
    DeleteObject(titleFont_);
    DeleteObject(textFont_);
}

void TwinSurface::resize(int clientWidth, int clientHeight) {
    if (clientWidth <= 0 || clientHeight <= 0) return;
    if (clientWidth == pixels_.width && clientHeight == pixels_.height) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = clientWidth;
    info.bmiHeader.biHeight = -clientHeight;  // top-down, as the PixelBuffer's rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP fresh = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!fresh) return;
    HGDIOBJ previous = SelectObject(memory_, fresh);
    if (!originalBitmap_) originalBitmap_ = previous;
    if (section_) DeleteObject(section_);
    section_ = fresh;
    sectionBits_ = static_cast<std::uint32_t*>(bits);
    pixels_ = PixelBuffer(clientWidth, clientHeight);
}

void TwinSurface::paint(HDC target, const RECT& dirty, const TwinScene& scene, const WindowTexts& texts) {
    if (!section_) return;
    const PixelRect area = intersection({dirty.left, dirty.top, dirty.right, dirty.bottom},
                                        {0, 0, pixels_.width, pixels_.height});
    if (area.empty()) return;
    paintTwinArea(pixels_, scene, area);
    GdiFlush();  // GDI may still be writing earlier texts into the section
    copyToSection(area);

    // Texts only inside the repainted area: written twice over the same pixels, their
    // smoothed edges would darken.
    IntersectClipRect(memory_, area.left, area.top, area.right, area.bottom);
    writeTexts(texts);
    SelectClipRgn(memory_, nullptr);
    BitBlt(target, area.left, area.top, area.width(), area.height(), memory_, area.left, area.top, SRCCOPY);
}

// 0x00RRGGBB is what a 32-bit BI_RGB section stores (blue, green, red, unused), so rows copy as they are.
void TwinSurface::copyToSection(const PixelRect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * pixels_.width + area.left;
        std::memcpy(sectionBits_ + start, pixels_.pixels.data() + start, sizeof(std::uint32_t) * area.width());
    }
}

void TwinSurface::writeTexts(const WindowTexts& texts) {
    text(memory_, titleFont_, kTitleColour, kTitleText, texts.title);
    text(memory_, titleFont_, kNoticeColour, kNoticeText, texts.notice);
    text(memory_, textFont_, kHintColour, kHintText, texts.hint);
    text(memory_, textFont_, kTilesLeftColour, kTilesLeftText, texts.tilesLeft);
}

}  // namespace practice
