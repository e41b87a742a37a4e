#pragma once
// Shows the painter's picture in the window: the client area's pixels are painted into a
// PixelBuffer, copied 1:1 into a 32-bit top-down DIB section (never scaled, never converted),
// the window's few texts are written over them with GDI, and the result goes to the screen.

#include "twin_painter.h"

#include <windows.h>

#include <string>

namespace practice {

// The texts the window writes itself; everything else is the painter's.
struct WindowTexts {
    std::wstring title;      // over the title strip
    std::wstring notice;     // solved or stuck, between the title strip and the board
    std::wstring hint;
    std::wstring tilesLeft;  // under the board
};

class TwinSurface {
public:
    TwinSurface();
    ~TwinSurface();
    TwinSurface(const TwinSurface&) = delete;
    TwinSurface& operator=(const TwinSurface&) = delete;

    // The client area's size; the picture keeps its client coordinates whatever the size.
    void resize(int clientWidth, int clientHeight);
    // Repaints `area` (client coordinates) and copies it to `target`.
    void paint(HDC target, const RECT& area, const TwinScene& scene, const WindowTexts& texts);

private:
    void copyToSection(const PixelRect& area);
    void writeTexts(const WindowTexts& texts);

    PixelBuffer pixels_;
    HDC memory_ = nullptr;
    HBITMAP section_ = nullptr;
    std::uint32_t* sectionBits_ = nullptr;
    HGDIOBJ originalBitmap_ = nullptr;
    HFONT titleFont_ = nullptr;
    HFONT textFont_ = nullptr;
};

inline RECT toRect(const PixelRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace practice
