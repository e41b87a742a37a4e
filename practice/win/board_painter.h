#pragma once
// Draws the game into a back buffer and copies the damaged part to the window.
// Tiles go pixel for pixel from their 24-bit pictures, never scaled or blended.
// The buffer is the client area, laid out in client coordinates like the board's geometry.

#include "board_geometry.h"
#include "board_grid.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace practice {

struct Scene {
    const Grid& grid;
    std::optional<CellPos> selection;
    std::wstring title;
    std::wstring status;
    std::wstring notice;  // shown in a strong colour under the status, e.g. when solved
    std::wstring hint;
};

class BoardPainter {
public:
    explicit BoardPainter(BoardPlacement board);
    ~BoardPainter();
    BoardPainter(const BoardPainter&) = delete;
    BoardPainter& operator=(const BoardPainter&) = delete;

    // The client area's size, and whether to draw a caption strip.
    void resize(int clientWidth, int clientHeight, bool ownCaption);
    // `area` in client coordinates.
    void paint(HDC target, const RECT& area, const Scene& scene);

private:
    void drawCaption(const Scene& scene);
    void drawStatus(const Scene& scene);
    void drawCells(const RECT& area, const Scene& scene);
    void drawSelectionFrame(CellPos cell);
    const std::vector<std::uint8_t>& picture(int type);

    HDC memory_ = nullptr;
    HBITMAP buffer_ = nullptr;
    HGDIOBJ originalBitmap_ = nullptr;
    HFONT captionFont_ = nullptr;
    HFONT statusFont_ = nullptr;
    int width_ = 0;   // of the buffer: the client area
    int height_ = 0;
    BoardPlacement board_;
    bool ownCaption_ = true;
    std::map<int, std::vector<std::uint8_t>> pictures_;
};

}  // namespace practice
