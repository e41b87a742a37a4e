/*
 * Keeps a back buffer the size of the client area in a memory DC and repaints only a damaged
 * rectangle of it. paint clips the memory DC to that area, fills it with the background, redraws
 * whichever of the caption, the status and the cells meet it, and then copies just that rectangle
 * to the target. resize must have created the buffer first, or paint does nothing. Tile pictures
 * are built once per type, cached, and copied unscaled; a selection is drawn as bars around the
 * tile after its picture.
 */
#include "board_painter.h"

#include "tile_art.h"
#include "window_layout.h"

namespace practice {
namespace {

const COLORREF kBackground = RGB(kBoardBackground.red, kBoardBackground.green, kBoardBackground.blue);
const COLORREF kCaptionColour = RGB(38, 72, 96);
const COLORREF kCaptionText = RGB(255, 255, 255);
const COLORREF kCloseColour = RGB(196, 64, 56);
const COLORREF kStatusText = RGB(40, 48, 40);
const COLORREF kNoticeText = RGB(200, 40, 30);
const COLORREF kHintText = RGB(90, 100, 90);
const COLORREF kSelectionColour = RGB(232, 32, 32);

// Uses the stock DC brush with its colour set on the DC, so no brush is created or deleted per
// call.
void fill(HDC dc, const RECT& r, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

bool intersects(const RECT& a, const RECT& b) {
    RECT common;
    return IntersectRect(&common, &a, &b) != 0;
}

// The font stays selected in the DC afterwards. The text is kept to one vertically centred line
// inside r, cut with an ellipsis, and '&' is drawn as itself.
void text(HDC dc, HFONT font, COLORREF colour, RECT r, const std::wstring& s) {
    SelectObject(dc, font);
    SetTextColor(dc, colour);
    DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &r,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// The texts are Chinese: asking for the GB2312 character set makes the font mapper pick a font
// that has the characters whatever the system's language, SimSun where it is installed.
HFONT makeFont(int height, int weight) {
    return CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"SimSun");
}

// One header serves every tile picture: 24 bits per pixel, and a positive height, so the first row
// in the data is the picture's bottom row.
BITMAPINFO tileBitmapInfo() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kTileWidth;
    info.bmiHeader.biHeight = kTileHeight;  // bottom-up, as the pictures are stored
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

BoardPainter::BoardPainter(BoardPlacement board)
    : memory_(CreateCompatibleDC(nullptr)), captionFont_(makeFont(15, FW_BOLD)), statusFont_(makeFont(15, FW_NORMAL)),
      board_(board) {
    // Transparent background mode lets text draw over the filled strips without a box of
    // background colour behind each string.
    SetBkMode(memory_, TRANSPARENT);
}

BoardPainter::~BoardPainter() {
    // The buffer must be deselected, by putting back the DC's first bitmap, before it can be
    // deleted.
    if (originalBitmap_) SelectObject(memory_, originalBitmap_);
    if (buffer_) DeleteObject(buffer_);
    DeleteDC(memory_);
    DeleteObject(captionFont_);
    DeleteObject(statusFont_);
}

// A 32-bit DIB section: pictures copied into it stay exact whatever the screen's format.
void BoardPainter::resize(int clientWidth, int clientHeight, bool ownCaption) {
    // The caption flag is stored even when the size is unchanged and the function returns early.
    ownCaption_ = ownCaption;
    const int width = clientWidth;
    const int height = clientHeight;
    if (width == width_ && height == height_) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so row 0 is the client area's top row, as in
    // client coordinates.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP fresh = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // If creation fails, the old buffer and its recorded size stay in use.
    if (!fresh) return;
    HGDIOBJ previous = SelectObject(memory_, fresh);
    // Only the first selection returns the DC's own bitmap; later ones return the old buffer,
    // which is deleted just below.
    if (!originalBitmap_) originalBitmap_ = previous;
    if (buffer_) DeleteObject(buffer_);
    buffer_ = fresh;
    width_ = width;
    height_ = height;
}

void BoardPainter::paint(HDC target, const RECT& area, const Scene& scene) {
    if (!buffer_) return;
    // Every drawing step below stays inside the damaged area. The clip is removed again
    // afterwards, because IntersectClipRect narrows whatever clip is already set, and the next
    // paint's area would otherwise be cut by this one.
    IntersectClipRect(memory_, area.left, area.top, area.right, area.bottom);
    fill(memory_, area, kBackground);
    // The caption and status are redrawn whole; the clip keeps the redraw to the area.
    if (ownCaption_ && intersects(area, captionRect(width_))) drawCaption(scene);
    if (intersects(area, statusRect(width_, board_))) drawStatus(scene);
    drawCells(area, scene);
    SelectClipRgn(memory_, nullptr);
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, memory_, area.left, area.top,
           SRCCOPY);
}

void BoardPainter::drawCaption(const Scene& scene) {
    const RECT caption = captionRect(width_);
    fill(memory_, caption, kCaptionColour);
    const RECT close = closeBoxRect(width_);
    text(memory_, captionFont_, kCaptionText, {10, 0, close.left - 8, kCaptionHeight}, scene.title);

    fill(memory_, close, kCloseColour);
    HPEN pen = CreatePen(PS_SOLID, 2, kCaptionText);
    HGDIOBJ previousPen = SelectObject(memory_, pen);
    const int cx = (close.left + close.right) / 2;
    const int cy = (close.top + close.bottom) / 2;
    MoveToEx(memory_, cx - 6, cy - 6, nullptr);
    LineTo(memory_, cx + 6, cy + 6);
    MoveToEx(memory_, cx + 6, cy - 6, nullptr);
    LineTo(memory_, cx - 6, cy + 6);
    SelectObject(memory_, previousPen);
    DeleteObject(pen);
}

void BoardPainter::drawStatus(const Scene& scene) {
    const RECT status = statusRect(width_, board_);
    const int left = board_.left;
    const int right = width_ - board_.left;
    text(memory_, statusFont_, kStatusText, {left, status.top, right, status.top + 28}, scene.status);
    text(memory_, captionFont_, kNoticeText, {left, status.top + 36, right, status.top + 64}, scene.notice);
    text(memory_, statusFont_, kHintText, {left, status.bottom - 36, right, status.bottom - 8}, scene.hint);
}

void BoardPainter::drawCells(const RECT& area, const Scene& scene) {
    static const BITMAPINFO info = tileBitmapInfo();
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const CellPos cell{column, row};
            // The framed rectangle includes the gaps the selection frame uses, so damage that
            // touches only a gap still redraws the cell.
            if (!intersects(area, framedTileRect(cell, board_))) continue;
            const int type = scene.grid.at(cell);
            if (type != 0) {
                const PixelPoint origin = tileOrigin(cell, board_);
                SetDIBitsToDevice(memory_, origin.x, origin.y, kTileWidth, kTileHeight, 0, 0, 0, kTileHeight,
                                  picture(type).data(), &info, DIB_RGB_COLORS);
            }
            // Drawn after the picture and regardless of whether the cell holds a tile.
            if (scene.selection && *scene.selection == cell) drawSelectionFrame(cell);
        }
    }
}

// Four bars in the gaps around the picture, leaving the picture itself untouched.
void BoardPainter::drawSelectionFrame(CellPos cell) {
    const RECT inner = tileRect(cell, board_);
    const RECT outer = framedTileRect(cell, board_);
    fill(memory_, {outer.left, outer.top, outer.right, inner.top}, kSelectionColour);
    fill(memory_, {outer.left, inner.bottom, outer.right, outer.bottom}, kSelectionColour);
    fill(memory_, {outer.left, inner.top, inner.left, inner.bottom}, kSelectionColour);
    fill(memory_, {inner.right, inner.top, outer.right, inner.bottom}, kSelectionColour);
}

// Builds a type's picture on first use. The returned reference stays valid, because inserting into
// a std::map never moves existing elements.
const std::vector<std::uint8_t>& BoardPainter::picture(int type) {
    auto found = pictures_.find(type);
    if (found == pictures_.end()) found = pictures_.emplace(type, makeTilePixels(type)).first;
    return found->second;
}

}  // namespace practice
