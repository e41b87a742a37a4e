// The twin's picture as a board reader sees it: panel, faces, bevels, selection, the drawings of
// a removal (lightning and puffs) and combo text, and repaints of a changed area that equal a
// fresh paint.
#include "twin_painter.h"

#include "effect_art.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace practice {
namespace {

constexpr int kSampleWidth = 26;
constexpr int kSampleHeight = 30;
constexpr int kSampleRowsBelowFaceTop = 4;

PixelBuffer paintOf(const TwinScene& scene) {
    PixelBuffer buffer(kClientWidth, kClientHeight);
    paintTwin(buffer, scene);
    return buffer;
}

TwinScene sceneOf(const Grid& grid) {
    TwinScene scene;
    scene.grid = &grid;
    return scene;
}

// The 26 x 30 block a reader samples: face columns 0-25, rows 4-33.
std::vector<std::uint32_t> sampleOf(const PixelBuffer& buffer, CellPos cell) {
    const PixelRect face = faceRect(cell);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kSampleHeight; ++y) {
        for (int x = 0; x < kSampleWidth; ++x) pixels.push_back(buffer.at(face.left + x, face.top + 4 + y));
    }
    return pixels;
}

// The sample as the reader measures it: a 24-bit bottom-up BMP file, zlib at the default level,
// plus the reader's 8-byte prefix.
unsigned long measuredSize(const std::vector<std::uint32_t>& sample) {
    constexpr int kRowBytes = 80;
    std::vector<std::uint8_t> bmp(54 + kRowBytes * kSampleHeight, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    for (int y = 0; y < kSampleHeight; ++y) {
        for (int x = 0; x < kSampleWidth; ++x) {
            const std::uint32_t colour = sample[static_cast<std::size_t>(y) * kSampleWidth + x];
            std::uint8_t* p = &bmp[54 + (kSampleHeight - 1 - y) * kRowBytes + 3 * x];
            p[0] = colour & 0xFF;
            p[1] = colour >> 8 & 0xFF;
            p[2] = colour >> 16 & 0xFF;
        }
    }
    std::vector<Bytef> out(compressBound(bmp.size()));
    uLongf length = out.size();
    EXPECT_EQ(compress2(out.data(), &length, bmp.data(), bmp.size(), Z_DEFAULT_COMPRESSION), Z_OK);
    return 8 + length;
}

// A board about two thirds full, of `kinds` kinds, from a seed.
Grid randomBoard(unsigned seed, int kinds = 30) {
    std::mt19937 random(seed);
    Grid grid;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (random() % 3 != 0) grid.set({column, row}, 1 + static_cast<int>(random() % kinds));
        }
    }
    return grid;
}

// The cells holding a tile (or the empty ones), rows from the top.
std::vector<CellPos> cellsWhere(const Grid& grid, bool tile) {
    std::vector<CellPos> cells;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            if ((grid.at({column, row}) != 0) == tile) cells.push_back({column, row});
        }
    }
    return cells;
}

std::string where(CellPos cell) { return std::to_string(cell.column) + "," + std::to_string(cell.row); }

TEST(TwinPainter, EmptyBoardIsPlainPanelEverywhereAReaderSamples) {
    const Grid empty;
    const PixelBuffer picture = paintOf(sceneOf(empty));
    for (int y = kPanel.top; y < kPanel.bottom; ++y) {
        for (int x = kPanel.left; x < kPanel.right; ++x) {
            if (kPanelStrip.contains(x, y)) continue;  // the tiles left and the countdown
            ASSERT_EQ(picture.at(x, y), kPanelColour) << x << "," << y;
        }
    }
    EXPECT_LT(measuredSize(sampleOf(picture, {1, 1})), 80u);
}

TEST(TwinPainter, EveryFaceIsWholeWhateverItsNeighbours) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const Grid grid = randomBoard(seed);
        const PixelBuffer picture = paintOf(sceneOf(grid));
        for (const CellPos& cell : cellsWhere(grid, true)) {
            const PixelRect face = faceRect(cell);
            const std::vector<std::uint32_t> expected = facePixels(grid.at(cell));
            for (int y = 0; y < kFaceHeight; ++y) {
                for (int x = 0; x < kFaceWidth; ++x) {
                    ASSERT_EQ(picture.at(face.left + x, face.top + y),
                              expected[static_cast<std::size_t>(y) * kFaceWidth + x])
                        << "seed " << seed << " cell " << where(cell) << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(TwinPainter, EmptyCellShowsBevelsOnlyInItsLastColumnsAndFirstRows) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const Grid grid = randomBoard(seed);
        const PixelBuffer picture = paintOf(sceneOf(grid));
        for (const CellPos& cell : cellsWhere(grid, false)) {
            const PixelRect face = faceRect(cell);
            for (int y = kBevel; y < kFaceHeight; ++y) {
                for (int x = 0; x < kFaceWidth - kBevel; ++x) {
                    ASSERT_EQ(picture.at(face.left + x, face.top + y), kPanelColour)
                        << "seed " << seed << " cell " << where(cell) << " at " << x << "," << y;
                }
            }
            EXPECT_LT(measuredSize(sampleOf(picture, cell)), 80u) << where(cell);
        }
    }
}

TEST(TwinPainter, BevelsShowLeftOfAndBelowALoneTile) {
    Grid grid;
    grid.set({5, 5}, 7);
    const PixelBuffer picture = paintOf(sceneOf(grid));
    const PixelRect face = faceRect({5, 5});
    // Left strip, cut at 45 degrees: the outermost column starts 4 rows lower than the face.
    EXPECT_NE(picture.at(face.left - 1, face.top + 1), kPanelColour);
    EXPECT_EQ(picture.at(face.left - 4, face.top + 3), kPanelColour);
    EXPECT_NE(picture.at(face.left - 4, face.top + 4), kPanelColour);
    // Lower strip: the row furthest down stops 4 columns short of the face's right edge.
    EXPECT_NE(picture.at(face.left, face.bottom + 3), kPanelColour);
    EXPECT_EQ(picture.at(face.right - 4, face.bottom + 3), kPanelColour);
    EXPECT_NE(picture.at(face.right - 5, face.bottom + 3), kPanelColour);
}

TEST(TwinPainter, RepaintingTheDamageOfEachChangeGivesAFreshPaint) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        Grid grid = randomBoard(seed, 8);
        PixelBuffer shown = paintOf(sceneOf(grid));
        std::mt19937 random(seed);
        for (int change = 0; change < 30; ++change) {
            const CellPos a{1 + static_cast<int>(random() % kColumns), 1 + static_cast<int>(random() % kRows)};
            const CellPos b{1 + static_cast<int>(random() % kColumns), 1 + static_cast<int>(random() % kRows)};
            grid.set(a, 0);
            grid.set(b, change % 3 == 0 ? 1 + static_cast<int>(random() % 8) : 0);
            TwinScene scene = sceneOf(grid);
            if (change % 4 == 1) scene.selection = b;
            paintTwinArea(shown, scene, damageRect(a));
            paintTwinArea(shown, scene, damageRect(b));
            if (change % 4 == 1) {
                // The selection changes its cell's picture too; the next change drops it again.
                ASSERT_EQ(shown.pixels, paintOf(scene).pixels) << "seed " << seed << " change " << change;
                paintTwinArea(shown, sceneOf(grid), damageRect(b));
            }
            ASSERT_EQ(shown.pixels, paintOf(sceneOf(grid)).pixels) << "seed " << seed << " change " << change;
        }
    }
}

TEST(TwinPainter, AnAreaPaintWritesNothingOutsideTheArea) {
    const Grid grid = randomBoard(3);
    PixelBuffer buffer(kClientWidth, kClientHeight);
    std::fill(buffer.pixels.begin(), buffer.pixels.end(), 0x123456u);
    const PixelRect area{100, 300, 160, 370};
    paintTwinArea(buffer, sceneOf(grid), area);
    const PixelBuffer whole = paintOf(sceneOf(grid));
    for (int y = 0; y < kClientHeight; ++y) {
        for (int x = 0; x < kClientWidth; ++x) {
            ASSERT_EQ(buffer.at(x, y), area.contains(x, y) ? whole.at(x, y) : 0x123456u) << x << "," << y;
        }
    }
}

TEST(TwinPainter, ASmallerClientAreaIsTheWholePictureCutOff) {
    const Grid grid = randomBoard(4);
    PixelBuffer small(300, 250);
    paintTwin(small, sceneOf(grid));
    const PixelBuffer whole = paintOf(sceneOf(grid));
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) ASSERT_EQ(small.at(x, y), whole.at(x, y)) << x << "," << y;
    }
}

TEST(TwinPainter, KindsDifferInTheSampledPartAndAreFarFromPlain) {
    std::set<std::vector<std::uint32_t>> seen;
    for (int type = 1; type <= 300; ++type) {
        Grid grid;
        grid.set({1, 1}, type);
        const std::vector<std::uint32_t> sample = sampleOf(paintOf(sceneOf(grid)), {1, 1});
        EXPECT_TRUE(seen.insert(sample).second) << "kind " << type << " samples like an earlier kind";
        EXPECT_GE(measuredSize(sample), 160u) << "kind " << type;
    }
}

TEST(TwinPainter, ASelectedTileLosesItsBevelAndAboutAQuarterOfItsSample) {
    Grid grid;
    grid.set({6, 4}, 12);
    grid.set({9, 7}, 12);
    TwinScene scene = sceneOf(grid);
    scene.selection = CellPos{6, 4};
    const PixelBuffer picture = paintOf(scene);

    const std::vector<std::uint32_t> selected = sampleOf(picture, {6, 4});
    const std::vector<std::uint32_t> partner = sampleOf(picture, {9, 7});
    int differing = 0;
    for (std::size_t i = 0; i < selected.size(); ++i) differing += selected[i] != partner[i] ? 1 : 0;
    EXPECT_GT(differing, 780 * 15 / 100);
    EXPECT_LT(differing, 780 * 35 / 100);

    const PixelRect face = faceRect({6, 4});
    for (int k = 1; k <= kBevel; ++k) {
        EXPECT_EQ(picture.at(face.left - k, face.top + 10), kPanelColour) << "left bevel " << k;
        EXPECT_EQ(picture.at(face.left + 10, face.bottom - 1 + k), kPanelColour) << "lower bevel " << k;
    }
}

// Every pixel of the cell's face box.
std::vector<std::uint32_t> faceBoxOf(const PixelBuffer& buffer, CellPos cell) {
    const PixelRect face = faceRect(cell);
    std::vector<std::uint32_t> pixels;
    for (int y = face.top; y < face.bottom; ++y) {
        for (int x = face.left; x < face.right; ++x) pixels.push_back(buffer.at(x, y));
    }
    return pixels;
}

std::size_t coloursIn(const std::vector<std::uint32_t>& pixels) {
    return std::set<std::uint32_t>(pixels.begin(), pixels.end()).size();
}

// Far from plain however a reader looks at it: many colours, and a sample that packs badly.
void expectBusy(const PixelBuffer& picture, CellPos cell, const std::string& what) {
    EXPECT_GE(coloursIn(faceBoxOf(picture, cell)), 100u) << what;
    EXPECT_GE(measuredSize(sampleOf(picture, cell)), 160u) << what;
}

// From (2, 2) right to (5, 2), down to (5, 5), right to (6, 5).
LightningView hookedLightning(int step) {
    return {{2, 2}, {6, 5}, {{3, 2}, {4, 2}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}, step};
}

TEST(TwinPainter, LightningPiecesAreBusyTheSameAlongARunAndCornersTheirOwn) {
    const Grid empty;
    TwinScene scene = sceneOf(empty);
    scene.lightnings.push_back(hookedLightning(0));
    const PixelBuffer picture = paintOf(scene);

    for (const CellPos& cell : scene.lightnings[0].path) expectBusy(picture, cell, "piece at " + where(cell));
    const auto piece = [&picture](CellPos cell) { return faceBoxOf(picture, cell); };
    EXPECT_EQ(piece({3, 2}), piece({4, 2})) << "across";
    EXPECT_EQ(piece({5, 3}), piece({5, 4})) << "down";
    const std::set<std::vector<std::uint32_t>> kinds{piece({3, 2}), piece({5, 2}), piece({5, 3}), piece({5, 5})};
    EXPECT_EQ(kinds.size(), 4u) << "across, down and each corner differ";
    // The two tiles themselves are not under the lightning.
    EXPECT_EQ(piece({2, 2}), faceBoxOf(paintOf(sceneOf(empty)), {2, 2}));
}

TEST(TwinPainter, EveryLightningPieceChangesItsPictureWithTheStep) {
    const LinkPiece pieces[] = {LinkPiece::Across,  LinkPiece::Down,    LinkPiece::LeftUp,
                                LinkPiece::LeftDown, LinkPiece::RightUp, LinkPiece::RightDown};
    std::set<std::vector<std::uint32_t>> seen;
    for (LinkPiece piece : pieces) {
        for (int step = 0; step < kLightningPictures; ++step) {
            EXPECT_TRUE(seen.insert(lightningPixels(piece, step)).second)
                << "piece " << static_cast<int>(piece) << " step " << step << " looks like another";
            EXPECT_EQ(lightningPixels(piece, step), lightningPixels(piece, step + kLightningPictures));
        }
    }
}

TEST(TwinPainter, PuffFramesAreBusyAndEachItsOwn) {
    const Grid empty;
    std::set<std::vector<std::uint32_t>> seen;
    for (int frame = 0; frame < kPuffPictures; ++frame) {
        TwinScene scene = sceneOf(empty);
        scene.puffs = {{{8, 3}, frame}, {{12, 9}, frame}};
        const PixelBuffer picture = paintOf(scene);
        expectBusy(picture, {8, 3}, "frame " + std::to_string(frame));
        EXPECT_EQ(faceBoxOf(picture, {8, 3}), faceBoxOf(picture, {12, 9})) << "frame " << frame;
        EXPECT_TRUE(seen.insert(faceBoxOf(picture, {8, 3})).second) << "frame " << frame << " repeats";
    }
}

// The drawings cover the face boxes of the link and of the two removed tiles and nothing else;
// once they end, repainting those cells gives exactly the picture without them, plain panel where
// the cells are empty, so the reader sees the board again.
TEST(TwinPainter, DrawingsStayInTheirFaceBoxesAndLeaveNoTraceWhenTheyEnd) {
    Grid grid = randomBoard(7);
    const LightningView lightning = hookedLightning(1);
    std::vector<CellPos> drawn = lightning.path;
    drawn.push_back(lightning.first);
    drawn.push_back(lightning.second);
    for (const CellPos& cell : drawn) grid.set(cell, 0);
    grid.set({4, 1}, 5);  // a tile right above the link, whose bevel shows in the cell below
    grid.set({6, 2}, 5);  // and one right of it, whose bevel runs down the link's side

    const PixelBuffer plain = paintOf(sceneOf(grid));
    TwinScene scene = sceneOf(grid);
    scene.lightnings = {lightning};
    scene.puffs = {{lightning.first, 4}, {lightning.second, 4}};
    PixelBuffer shown = paintOf(scene);
    for (int y = 0; y < kClientHeight; ++y) {
        for (int x = 0; x < kClientWidth; ++x) {
            if (shown.at(x, y) == plain.at(x, y)) continue;
            const bool inDrawnBox = std::any_of(drawn.begin(), drawn.end(),
                                                [x, y](CellPos cell) { return faceRect(cell).contains(x, y); });
            ASSERT_TRUE(inDrawnBox) << x << "," << y;
        }
    }

    for (const CellPos& cell : drawn) paintTwinArea(shown, sceneOf(grid), damageRect(cell));
    ASSERT_EQ(shown.pixels, plain.pixels);
    for (const CellPos& cell : lightning.path) {
        EXPECT_LT(measuredSize(sampleOf(shown, cell)), 80u) << "plain panel again at " << where(cell);
    }
}

TEST(TwinPainter, ComboTextShowsTheBoardThroughItAndStaysInItsArea) {
    const Grid grid = randomBoard(6);
    TwinScene scene = sceneOf(grid);
    const PixelBuffer without = paintOf(scene);
    scene.combo = 12;
    const PixelBuffer with = paintOf(scene);
    int changed = 0;
    std::set<std::uint32_t> inked;
    for (int y = 0; y < kClientHeight; ++y) {
        for (int x = 0; x < kClientWidth; ++x) {
            if (with.at(x, y) == without.at(x, y)) continue;
            ASSERT_TRUE(kComboArea.contains(x, y)) << x << "," << y;
            ++changed;
            inked.insert(with.at(x, y));
        }
    }
    EXPECT_GT(changed, 300);
    // Semi-transparent: the ink takes on what lies under it, so it is not one colour.
    EXPECT_GT(inked.size(), 10u);
}


// The panel's ring: rows 179-180, 570-571 and 588-589 across x 9..604, columns 9 and 603-604
// down y 179..589.
bool onPanelRing(int x, int y) {
    if (!kPanel.contains(x, y)) return false;
    const bool ringRow = y <= 180 || y == 570 || y == 571 || y >= 588;
    const bool ringColumn = x == 9 || x >= 603;
    return ringRow || ringColumn;
}

// Whatever the twin shows (a full board, a selection, a removal's lightning and puffs, a combo
// text, a running countdown), its ring is the panel's colour, as the game's is.
TEST(TwinPainter, ThePanelsRingIsPanelWhateverIsDrawn) {
    Grid full;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) full.set({column, row}, 1 + (column + row) % 30);
    }
    const Grid random = randomBoard(3);
    TwinScene busy = sceneOf(random);
    busy.selection = CellPos{1, 11};
    busy.lightnings = {hookedLightning(2)};
    busy.puffs = {{{19, 1}, 3}, {{1, 1}, 7}};
    busy.combo = 88;
    busy.countdownLeft = 150;
    busy.countdownTotal = 300;
    TwinScene fullScene = sceneOf(full);
    fullScene.countdownLeft = 300;
    fullScene.countdownTotal = 300;
    const Grid empty;
    int ringPixels = 0;
    for (const TwinScene& scene : {sceneOf(empty), fullScene, busy}) {
        const PixelBuffer picture = paintOf(scene);
        ringPixels = 0;
        for (int y = 0; y < kClientHeight; ++y) {
            for (int x = 0; x < kClientWidth; ++x) {
                if (!onPanelRing(x, y)) continue;
                ++ringPixels;
                ASSERT_EQ(picture.at(x, y), kPanelColour) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(ringPixels, 6 * 596 + 3 * 411 - 3 * 6);
}

}  // namespace
}  // namespace practice
