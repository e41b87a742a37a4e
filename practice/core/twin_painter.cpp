// The painter. Everything is drawn through a Canvas clipped to the area asked for, in one fixed
// order: background, title strip, panel, tiles (rows from the top, each row from right to left,
// bevel then face), lightning, puffs, combo text, countdown bar. Painting an area thus gives exactly the
// pixels a whole paint gives there.
#include "twin_painter.h"

#include "combo_glyphs.h"
#include "effect_art.h"

#include <algorithm>
#include <map>
#include <string>

namespace practice {
namespace {

// Colours are packed by rgb(); blend and the title shade treat them as three 8-bit channels at
// bits 0, 8 and 16.
constexpr std::uint32_t kBackground = rgb(214, 224, 236);
constexpr std::uint32_t kStripTop = rgb(52, 84, 128);
constexpr std::uint32_t kStripBottom = rgb(28, 48, 82);
constexpr std::uint32_t kBoxColour = rgb(70, 104, 150);
constexpr std::uint32_t kCloseColour = rgb(196, 64, 56);
constexpr std::uint32_t kBoxMark = rgb(255, 255, 255);
constexpr std::uint32_t kSelectionColour = rgb(20, 36, 96);
constexpr std::uint32_t kComboColour = rgb(250, 80, 30);
constexpr std::uint32_t kTrackColour = rgb(120, 132, 150);
constexpr std::uint32_t kTrackInside = rgb(236, 240, 246);
constexpr std::uint32_t kCountdownColour = rgb(40, 170, 80);

// The bevel's shades, from the face outwards: the left strip lit, the lower one in shadow.
constexpr std::uint32_t kLeftBevel[kBevel] = {rgb(190, 200, 178), rgb(160, 174, 150), rgb(124, 142, 118),
                                             rgb(92, 110, 90)};
// Indexed as k - 1 for the k-th pixel row below the face, just as kLeftBevel is indexed for the
// k-th column to its left.
constexpr std::uint32_t kLowerBevel[kBevel] = {rgb(146, 160, 136), rgb(116, 134, 108), rgb(88, 106, 84),
                                              rgb(62, 78, 62)};

// How strongly the combo text covers what lies under it, out of 256.
constexpr int kComboOpacity = 160;

// A buffer with a clip rectangle: nothing is written outside it.
class Canvas {
public:
    // The clip is the requested area cut to the buffer, so every write through put, blend or fill
    // stays inside the buffer.
    Canvas(PixelBuffer& buffer, const PixelRect& area)
        : buffer_(buffer), clip_(intersection(area, {0, 0, buffer.width, buffer.height})) {}

    const PixelRect& clip() const { return clip_; }
    bool touches(const PixelRect& r) const { return !intersection(r, clip_).empty(); }

    void put(int x, int y, std::uint32_t colour) {
        if (clip_.contains(x, y)) pixel(x, y) = colour;
    }

    // Mixes `colour` over the pixel, `opacity` out of 256.
    void blend(int x, int y, std::uint32_t colour, int opacity) {
        if (!clip_.contains(x, y)) return;
        std::uint32_t& under = pixel(x, y);
        std::uint32_t mixed = 0;
        // Mixes channel by channel. Worked example: red 250 at opacity 160 over 0 gives (250*160)
        // >> 8 = 156. The top byte of the result is always 0.
        for (int shift = 0; shift <= 16; shift += 8) {
            const int a = static_cast<int>(colour >> shift & 0xFF);
            const int b = static_cast<int>(under >> shift & 0xFF);
            mixed |= static_cast<std::uint32_t>((a * opacity + b * (256 - opacity)) >> 8) << shift;
        }
        under = mixed;
    }

    void fill(const PixelRect& r, std::uint32_t colour) {
        const PixelRect part = intersection(r, clip_);
        // Intersecting first keeps every row in range, so each row is written as one contiguous
        // run.
        for (int y = part.top; y < part.bottom; ++y) std::fill_n(&pixel(part.left, y), part.width(), colour);
    }

private:
    // Row-major, with buffer.width pixels per row.
    std::uint32_t& pixel(int x, int y) { return buffer_.pixels[static_cast<std::size_t>(y) * buffer_.width + x]; }

    PixelBuffer& buffer_;
    PixelRect clip_;
};

const std::vector<std::uint32_t>& cachedLightning(LinkPiece piece, int step) {
    static std::map<std::pair<LinkPiece, int>, std::vector<std::uint32_t>> pieces;
    // The step wraps modulo kLightningPictures, so the cache holds at most one picture per piece
    // and picture index.
    const std::pair<LinkPiece, int> key{piece, step % kLightningPictures};
    auto found = pieces.find(key);
    if (found == pieces.end()) found = pieces.emplace(key, lightningPixels(piece, key.second)).first;
    return found->second;
}

const std::vector<std::uint32_t>& cachedPuff(int frame) {
    static std::map<int, std::vector<std::uint32_t>> frames;
    auto found = frames.find(frame);
    if (found == frames.end()) found = frames.emplace(frame, puffPixels(frame)).first;
    return found->second;
}

const std::vector<std::uint32_t>& cachedFace(int type) {
    static std::map<int, std::vector<std::uint32_t>> faces;
    // Bounds memory by dropping every cached face once more than 512 are held. A returned
    // reference is therefore used only until the next call, as drawTiles does.
    if (faces.size() > 512) faces.clear();  // board files may use thousands of kinds
    auto found = faces.find(type);
    if (found == faces.end()) found = faces.emplace(type, facePixels(type)).first;
    return found->second;
}

void drawTitleStrip(Canvas& canvas) {
    if (!canvas.touches(kTitleStrip)) return;
    for (int y = kTitleStrip.top; y < kTitleStrip.bottom; ++y) {
        // A top-to-bottom shade, one colour per row.
        const int t = (y - kTitleStrip.top) * 256 / kTitleStrip.height();
        std::uint32_t colour = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int a = static_cast<int>(kStripTop >> shift & 0xFF);
            const int b = static_cast<int>(kStripBottom >> shift & 0xFF);
            colour |= static_cast<std::uint32_t>((a * (256 - t) + b * t) >> 8) << shift;
        }
        canvas.fill({kTitleStrip.left, y, kTitleStrip.right, y + 1}, colour);
    }
    canvas.fill(kMinimiseBox, kBoxColour);
    // The minimise mark is a bar 2 rows high, placed 7 pixels in from the box's sides and bottom.
    const int lineY = kMinimiseBox.bottom - 7;
    canvas.fill({kMinimiseBox.left + 7, lineY, kMinimiseBox.right - 7, lineY + 2}, kBoxMark);

    canvas.fill(kCloseBox, kCloseColour);
    // The close box is 22 high, so size is 10. The two diagonals are drawn 10 pixels long and 2
    // pixels thick, starting 6 pixels inside the top-left and top-right corners.
    const int size = kCloseBox.height() - 12;
    for (int i = 0; i < size; ++i) {
        for (int thick = 0; thick < 2; ++thick) {
            canvas.put(kCloseBox.left + 6 + i + thick, kCloseBox.top + 6 + i, kBoxMark);
            canvas.put(kCloseBox.right - 7 - i - thick, kCloseBox.top + 6 + i, kBoxMark);
        }
    }
}

// Left strip: k pixels left of the face, from k below its top to k below its bottom. Lower strip:
// k pixels below the face, from k left of its left edge to k left of its right edge.
void drawBevel(Canvas& canvas, const PixelRect& face) {
    for (int k = 1; k <= kBevel; ++k) {
        // Worked example for k = 1: column face.left - 1, rows face.top + 1 up to face.bottom + 1.
        // Each step outward shifts the strip down one more row, which cuts the ends at 45 degrees.
        canvas.fill({face.left - k, face.top + k, face.left - k + 1, face.bottom + k}, kLeftBevel[k - 1]);
    }
    for (int k = 1; k <= kBevel; ++k) {
        // Row face.bottom - 1 + k, spanning from k left of the face's left edge to k left of its
        // right edge.
        canvas.fill({face.left - k, face.bottom - 1 + k, face.right - k, face.bottom + k}, kLowerBevel[k - 1]);
    }
}

// A 31 x 35 picture over a face box.
void drawOverFace(Canvas& canvas, const PixelRect& face, const std::vector<std::uint32_t>& pixels) {
    // Only the clipped part is indexed; pixels must hold kFaceWidth values per row for the face's
    // full height.
    const PixelRect part = intersection(face, canvas.clip());
    if (part.empty()) return;
    for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) {
            canvas.put(x, y, pixels[static_cast<std::size_t>(y - face.top) * kFaceWidth + (x - face.left)]);
        }
    }
}

// A dotted dark frame, 4 pixels wide, one pixel inside the face's edge.
void drawSelection(Canvas& canvas, const PixelRect& face) {
    const PixelRect outer{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    const PixelRect inner{outer.left + 4, outer.top + 4, outer.right - 4, outer.bottom - 4};
    for (int y = outer.top; y < outer.bottom; ++y) {
        for (int x = outer.left; x < outer.right; ++x) {
            // Skips the 4-pixel-inset interior and every pixel where (x + y) % 4 == 0, which
            // leaves the frame dotted.
            if (inner.contains(x, y) || (x + y) % 4 == 0) continue;
            canvas.put(x, y, kSelectionColour);
        }
    }
}

void drawTiles(Canvas& canvas, const TwinScene& scene) {
    // With no grid, no tiles are drawn and the panel's colour shows.
    if (scene.grid == nullptr || !canvas.touches(kPanel)) return;
    for (int row = 1; row <= kRows; ++row) {
        // Drawing rows from the top and each row from right to left paints a tile's left and lower
        // bevels before the neighbours that lie there. Those neighbours' faces then cover the
        // bevels, so a bevel stays visible only beside an empty cell.
        for (int column = kColumns; column >= 1; --column) {
            const CellPos cell{column, row};
            const int type = scene.grid->at(cell);
            // A cell of type 0 is empty and draws nothing.
            if (type == 0 || !canvas.touches(tileRect(cell))) continue;
            const PixelRect face = faceRect(cell);
            const bool selected = scene.selection && *scene.selection == cell;
            // A selected tile is drawn without its bevel.
            if (!selected) drawBevel(canvas, face);
            drawOverFace(canvas, face, cachedFace(type));
            if (selected) drawSelection(canvas, face);
        }
    }
}

void drawLightning(Canvas& canvas, const LightningView& lightning) {
    for (std::size_t i = 0; i < lightning.path.size(); ++i) {
        const CellPos cell = lightning.path[i];
        const PixelRect face = faceRect(cell);
        if (!canvas.touches(face)) continue;
        // The link's ends join the two removed tiles, so the first and last path cells look toward
        // first and second when choosing their piece.
        const CellPos before = i == 0 ? lightning.first : lightning.path[i - 1];
        const CellPos after = i + 1 == lightning.path.size() ? lightning.second : lightning.path[i + 1];
        drawOverFace(canvas, face, cachedLightning(linkPieceOf(before, cell, after), lightning.step));
    }
}

void drawRemovals(Canvas& canvas, const TwinScene& scene) {
    // Lightning and puffs lie only on faces, so an area clear of the board skips both.
    if (!canvas.touches(kBoardFaces)) return;
    for (const LightningView& lightning : scene.lightnings) drawLightning(canvas, lightning);
    for (const PuffView& puff : scene.puffs) {
        const PixelRect face = faceRect(puff.cell);
        // Frames outside the picture range show the first or last picture.
        if (canvas.touches(face)) drawOverFace(canvas, face, cachedPuff(std::clamp(puff.frame, 0, kPuffPictures - 1)));
    }
}

void drawGlyph(Canvas& canvas, const Glyph& glyph, int left, int top, int scale) {
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (!glyph.ink(x, y)) continue;
            for (int sy = 0; sy < scale; ++sy) {
                for (int sx = 0; sx < scale; ++sx) {
                    // Each ink pixel becomes a scale x scale block, blended so the board shows
                    // through.
                    canvas.blend(left + x * scale + sx, top + y * scale + sy, kComboColour, kComboOpacity);
                }
            }
        }
    }
}

// "连击 n": the two characters, a space, then the number.
void drawCombo(Canvas& canvas, int combo) {
    // A combo of 0 or less draws nothing.
    if (combo <= 0 || !canvas.touches(kComboArea)) return;
    int x = kComboArea.left + 8;
    const int top = kComboArea.top + 14;
    drawGlyph(canvas, lianGlyph(), x, top, 2);
    x += 34;
    drawGlyph(canvas, jiGlyph(), x, top, 2);
    x += 34 + 10;
    for (char digit : std::to_string(combo)) {
        // Digits that would run past the area's right edge are cut. The first digit starts at x =
        // 286 and each next one 24 further, so at most five digits fit: 382 + 20 <= 420, but 406 +
        // 20 > 420.
        if (x + 20 > kComboArea.right) break;
        drawGlyph(canvas, digitGlyph(digit - '0'), x, top + 2, 4);
        x += 24;
    }
}

void drawCountdown(Canvas& canvas, const TwinScene& scene) {
    if (!canvas.touches(kCountdownTrack)) return;
    canvas.fill(kCountdownTrack, kTrackColour);
    const PixelRect inside{kCountdownTrack.left + 1, kCountdownTrack.top + 1, kCountdownTrack.right - 1,
                           kCountdownTrack.bottom - 1};
    canvas.fill(inside, kTrackInside);
    // A total of at least 1 avoids division by zero, and left is held within 0..total. Worked
    // example: the inside is 296 wide, so 30 left of 60 gives a bar 148 long.
    const int total = std::max(scene.countdownTotal, 1);
    const int left = std::clamp(scene.countdownLeft, 0, total);
    // The product is taken in long long, so a large countdownLeft cannot overflow int before the
    // division.
    const int length = static_cast<int>(static_cast<long long>(inside.width()) * left / total);
    canvas.fill({inside.left, inside.top, inside.left + length, inside.bottom}, kCountdownColour);
}

}  // namespace

void paintTwinArea(PixelBuffer& buffer, const TwinScene& scene, const PixelRect& area) {
    // Every drawing step below goes through this one clipped canvas and runs in the same order, so
    // a partial paint matches a full one.
    Canvas canvas(buffer, area);
    // An area wholly outside the buffer paints nothing.
    if (canvas.clip().empty()) return;
    canvas.fill(canvas.clip(), kBackground);
    drawTitleStrip(canvas);
    canvas.fill(kPanel, kPanelColour);
    drawTiles(canvas, scene);
    drawRemovals(canvas, scene);
    drawCombo(canvas, scene.combo);
    drawCountdown(canvas, scene);
}

void paintTwin(PixelBuffer& buffer, const TwinScene& scene) {
    // Paints the whole buffer as one area.
    paintTwinArea(buffer, scene, {0, 0, buffer.width, buffer.height});
}

}  // namespace practice
