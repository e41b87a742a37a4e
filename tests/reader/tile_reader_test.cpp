// The tile reader on synthetic game windows shown through the fake platform.
#include "reader/tile_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "fake/fake_platform.h"
#include "reader/compressed_size.h"
#include "reader/little_endian.h"
#include "solver/solver_state.h"
#include "support/synthetic_capture.h"

namespace morvish {
namespace {

using synthetic::expectedSample;
using synthetic::gridOf;
using synthetic::Picture;

constexpr std::uint32_t kOtherBackground = 0x6F4F2F;
constexpr WindowHandle kNoWindow = -1;
// A window without a frame that ends at the board panel's far corner: 605 x 590.
constexpr synthetic::WindowShape kPanelFit = synthetic::panelFit(synthetic::kNoFrame);

// A process of its own, for table cases that each need a first read.
struct FreshProcess {
    FreshProcess() {
        reader.screenImage = std::make_unique<Bitmap>();
        createBoard(solver);
    }

    void read(const Picture& picture) {
        readBoard(platform, reader, solver, synthetic::addPictureWindow(platform, picture));
    }

    fake::FakePlatform platform;
    ReaderState reader;
    SolverState solver;
};

class TileReaderTest : public testing::Test {
protected:
    TileReaderTest() {
        reader.screenImage = std::make_unique<Bitmap>();
        createBoard(solver);
    }

    WindowHandle show(const Picture& picture) { return synthetic::addPictureWindow(platform, picture); }

    void read(WindowHandle window) { readBoard(platform, reader, solver, window); }

    std::int32_t typeAt(std::int32_t column, std::int32_t row) const {
        return solver.board->cell(CellPos{column, row}).typeId;
    }

    const TileImage& imageAt(std::int32_t column, std::int32_t row) const {
        return *solver.board->cell(CellPos{column, row}).image;
    }

    // Every cell has this read's image, and the type given for its flat index, or 0.
    void expectTypes(const std::map<std::int32_t, std::int32_t>& typeByIndex) const {
        for (std::int32_t index = 1; index <= kCellCount; ++index) {
            const auto found = typeByIndex.find(index);
            EXPECT_EQ(solver.board->cell(index).typeId, found == typeByIndex.end() ? 0 : found->second)
                << "flat index " << index;
            EXPECT_TRUE(solver.board->cell(index).image.has_value()) << "flat index " << index;
        }
    }

    fake::FakePlatform platform;
    ReaderState reader;
    SolverState solver;
};

TEST_F(TileReaderTest, SamplesAreTheExactCellRectangles) {
    const CellPos corners[] = {{1, 1}, {19, 1}, {1, 11}, {19, 11}, {10, 6}};
    practice::Grid grid;
    int type = 1;
    for (CellPos cell : corners) grid.set(synthetic::twinCell(cell), type++);
    const Picture picture(grid, kPanelFit);
    read(show(picture));

    // The screen image is the whole window, outer frame included.
    const std::vector<std::uint8_t> screen = reader.screenImage->toBmpBytes();
    ASSERT_GE(screen.size(), 54u);
    EXPECT_EQ(readLe32(&screen[18]), 605u);
    EXPECT_EQ(readLe32(&screen[22]), 590u);
    EXPECT_EQ(reader.screenImage->bitDepth(), 24);

    EXPECT_EQ(sampleLeft(1), 14);
    EXPECT_EQ(sampleTop(1), 185);
    EXPECT_EQ(sampleLeft(19) + kSampleWidth - 1, 597);
    EXPECT_EQ(sampleTop(11) + kSampleHeight - 1, 564);
    for (CellPos cell : corners) {
        SCOPED_TRACE(testing::Message() << "(" << cell.column << ", " << cell.row << ")");
        EXPECT_EQ(imageAt(cell.column, cell.row), expectedSample(picture, cell));
        EXPECT_EQ(imageAt(cell.column, cell.row).size(), 2454u);
    }
}

TEST_F(TileReaderTest, NumbersKindsInWalkOrderOfFirstAppearance) {
    // Kind A first turns up at (5, 1), B at (2, 2), C at (19, 11); repeats come later in the walk
    // but earlier in their own column or row, so only the walk order explains the numbers. The
    // practice game's types are numbered otherwise: C 1, A 2, B 3.
    const Picture picture(gridOf({{{5, 1}, 2},     // A
                                  {{2, 2}, 3},     // B
                                  {{1, 3}, 2},     // A
                                  {{18, 2}, 2},    // A
                                  {{1, 11}, 3},    // B
                                  {{19, 11}, 1}}),  // C
                          kPanelFit);
    read(show(picture));

    expectTypes({{flatIndex(5, 1), 1},
                 {flatIndex(2, 2), 2},
                 {flatIndex(1, 3), 1},
                 {flatIndex(18, 2), 1},
                 {flatIndex(1, 11), 2},
                 {flatIndex(19, 11), 3}});
    EXPECT_EQ(solver.typeCounter, 3);
    EXPECT_EQ(reader.emptyTemplate, expectedSample(picture, {1, 1}));
    EXPECT_EQ(imageAt(7, 7), reader.emptyTemplate) << "an empty cell holds the template's bytes";
    EXPECT_EQ(imageAt(1, 3), imageAt(5, 1));
}

TEST_F(TileReaderTest, SamplesDifferingInOneByteGetDifferentTypes) {
    // Each case changes one pixel of a copy of the tile at (1, 2); only a pixel inside
    // the 26 x 30 rectangle makes the copy a different kind.
    struct Case {
        const char* what;
        std::int32_t dx;
        std::int32_t dy;
        std::uint32_t flip;  // xor on the colour value
        bool sameKind;
    };
    const Case cases[] = {
        {"blue of the top-left pixel", 0, 0, 0x010000, false},
        {"red of the bottom-right pixel", 25, 29, 0x000001, false},
        {"green of a middle pixel", 13, 15, 0x000100, false},
        {"the column after the rectangle", 26, 10, 0xFFFFFF, true},
        {"the row after the rectangle", 10, 30, 0xFFFFFF, true},
        {"the column before the rectangle", -1, 10, 0xFFFFFF, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshProcess fresh;

        Picture picture(gridOf({{{1, 2}, 7}, {{3, 2}, 7}}), kPanelFit);
        const std::int32_t x = sampleLeft(3) + c.dx;
        const std::int32_t y = sampleTop(2) + c.dy;
        picture.set(x, y, picture.at(x, y) ^ c.flip);
        fresh.read(picture);

        EXPECT_EQ(fresh.solver.board->cell(CellPos{1, 2}).typeId, 1);
        EXPECT_EQ(fresh.solver.board->cell(CellPos{3, 2}).typeId, c.sameKind ? 1 : 2);
    }
}

TEST_F(TileReaderTest, TemplateComesFromTheFirstPlainSampleInTheWalk) {
    Picture picture(gridOf({{{1, 1}, 11}, {{2, 1}, 12}}), kPanelFit);
    picture.fillSample({3, 1}, 0x102030);  // plain, but not the background: the first plain sample
    read(show(picture));

    EXPECT_EQ(reader.emptyTemplate, expectedSample(picture, {3, 1}));
    EXPECT_EQ(typeAt(1, 1), 1);
    EXPECT_EQ(typeAt(2, 1), 2);
    EXPECT_EQ(typeAt(3, 1), 0);
    // The panel is plain too, but it came second: every such cell is hidden, not a tile.
    EXPECT_EQ(typeAt(4, 1), kHiddenCell);
    EXPECT_EQ(typeAt(19, 11), kHiddenCell);
    EXPECT_EQ(imageAt(19, 11), expectedSample(picture, {19, 11}));
    EXPECT_EQ(solver.typeCounter, 2);
}

TEST_F(TileReaderTest, WithoutAnyPlainSampleNoTemplateIsSetAndEveryCellIsATile) {
    practice::Grid grid;
    for (std::int32_t row = 1; row <= kRows; ++row) {
        for (std::int32_t column = 1; column <= kColumns; ++column) {
            grid.set({column, row}, 20 - (flatIndex(column, row) - 1) % 4);
        }
    }
    read(show(Picture(grid, kPanelFit)));

    EXPECT_TRUE(reader.emptyTemplate.empty());
    std::map<std::int32_t, std::int32_t> types;
    for (std::int32_t index = 1; index <= kCellCount; ++index) types[index] = (index - 1) % 4 + 1;
    expectTypes(types);
    EXPECT_EQ(solver.typeCounter, 4);
}

TEST_F(TileReaderTest, LaterReadRenumbersFromOneAndKeepsAMatchingTemplate) {
    const Picture first(gridOf({{{1, 1}, 4}, {{2, 1}, 5}}), kPanelFit);
    const WindowHandle window = show(first);
    read(window);
    const TileImage firstTemplate = reader.emptyTemplate;
    ASSERT_EQ(firstTemplate, expectedSample(first, {3, 1}));
    ASSERT_EQ(solver.typeCounter, 2);

    // Same panel, other tiles: kind 5 now comes first and is numbered 1.
    const Picture second(gridOf({{{4, 4}, 5}, {{6, 4}, 6}, {{8, 4}, 5}}), kPanelFit);
    platform.window(window).pixels = second.pixels();
    read(window);
    expectTypes({{flatIndex(4, 4), 1}, {flatIndex(6, 4), 2}, {flatIndex(8, 4), 1}});
    EXPECT_EQ(solver.typeCounter, 2);
    EXPECT_EQ(reader.emptyTemplate, firstTemplate);

    // A new plain background matches no cell's sample: the template is learned again from it.
    Picture third(gridOf({{{4, 4}, 6}}), kPanelFit);
    third.recolour(synthetic::kPanelColour, kOtherBackground);
    platform.window(window).pixels = third.pixels();
    read(window);
    EXPECT_EQ(reader.emptyTemplate, expectedSample(third, {1, 1}));
    expectTypes({{flatIndex(4, 4), 1}});
    EXPECT_EQ(solver.typeCounter, 1);
}

// Captures that cannot hold every sample: a window that has gone, a minimised
// game (about 160 x 28), a window a pixel short of the board either way. None
// is a board: every cell reads empty, so a burst finds nothing to click, and the
// template stays as it was, whether or not one was set before.
TEST(NoBoardCaptureTest, EveryCellReadsEmptyAndTheTemplateStays) {
    struct Case {
        const char* what;
        std::int32_t width;  // 0: the capture fails
        std::int32_t height;
    };
    const Case cases[] = {
        {"failed capture", 0, 0},
        {"minimised game", 160, 28},
        {"300 x 240", 300, 240},
        {"one column short of the panel", kPanelFit.width - 1, kPanelFit.height},
        {"one row short of the panel", kPanelFit.width, kPanelFit.height - 1},
        {"every sample, not the whole panel", kWholeBoardWidth, kWholeBoardHeight},
    };
    for (const Case& c : cases) {
        for (const bool templateSet : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (templateSet ? ", template set" : ", no template yet"));
            FreshProcess process;
            if (templateSet) {
                practice::Grid grid;
                for (int column = 2; column <= 19; ++column) grid.set({column, 3}, column % 3 + 1);
                process.read(Picture(grid, kPanelFit));
                ASSERT_FALSE(process.reader.emptyTemplate.empty());
                ASSERT_GT(process.solver.typeCounter, 0);
            }
            const TileImage templateBefore = process.reader.emptyTemplate;

            // A new plain background, and black outside: the samples a read
            // would otherwise make its template from, or number as tiles.
            Picture picture(gridOf({{{2, 1}, 7}}), {synthetic::kNoFrame, std::max(c.width, 1), std::max(c.height, 1)});
            picture.recolour(synthetic::kPanelColour, kOtherBackground);
            WindowHandle window = synthetic::addPictureWindow(process.platform, picture);
            if (c.width == 0) process.platform.removeWindow(window);
            readBoard(process.platform, process.reader, process.solver, window);

            EXPECT_EQ(process.reader.emptyTemplate, templateBefore);
            EXPECT_EQ(process.solver.typeCounter, 0);
            for (std::int32_t index = 1; index <= kCellCount; ++index) {
                const Cell& cell = process.solver.board->cell(index);
                ASSERT_EQ(cell.typeId, 0) << "flat index " << index;
                ASSERT_EQ(cell.image, std::optional<TileImage>(templateBefore)) << "flat index " << index;
            }
            EXPECT_EQ(process.reader.screenImage->empty(), c.width == 0) << "the capture is kept as ever";
        }
    }
}

// Exactly 605 x 590 holds the whole panel (its ring ends at x 604, y 589): a board.
TEST_F(TileReaderTest, CaptureOfExactlyThePanelIsRead) {
    const Picture picture(gridOf({{{19, 11}, 5}, {{1, 11}, 5}}), kPanelFit);
    read(show(picture));
    EXPECT_EQ(reader.emptyTemplate, expectedSample(picture, {1, 1}));
    expectTypes({{flatIndex(1, 11), 1}, {flatIndex(19, 11), 1}});
    EXPECT_EQ(imageAt(19, 11), expectedSample(picture, {19, 11}));
    EXPECT_EQ(solver.typeCounter, 1);
}

TEST_F(TileReaderTest, FailedCaptureBeforeAnyTemplateLeavesEveryCellEmpty) {
    read(kNoWindow);
    EXPECT_TRUE(reader.screenImage->empty());
    EXPECT_TRUE(reader.emptyTemplate.empty());
    EXPECT_EQ(solver.typeCounter, 0);
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        ASSERT_EQ(solver.board->cell(index).typeId, 0) << index;
        ASSERT_EQ(solver.board->cell(index).image, std::optional<TileImage>(TileImage{})) << index;
    }
}

TEST_F(TileReaderTest, MissingScreenImageIsReadAsAFailedCapture) {
    reader.screenImage.reset();
    EXPECT_TRUE(sampleCell(reader, SampleGrid{}, 1, 1).empty());
    read(kNoWindow);
    ASSERT_NE(reader.screenImage, nullptr);
    EXPECT_EQ(typeAt(19, 11), 0);
}

TEST(EmptyTemplateThresholdTest, OnlySizesBelowEightyQualify) {
    const struct {
        std::int32_t size;
        bool qualifies;
    } cases[] = {{0, true}, {8, true}, {79, true}, {80, false}, {81, false}, {2462, false}};
    for (const auto& c : cases) EXPECT_EQ(isPlainEnoughForTemplate(c.size), c.qualifies) << c.size;
}

// A 26 x 30 sample of black with white or grey specks whose TileImage measures
// exactly `size`, found by trying ever more specks; none if this zlib skips the size.
std::optional<Picture> sampleMeasuring(std::int32_t size) {
    for (std::uint32_t speck : {0xFFFFFFu, 0x0000FFu, 0x808080u, 0x010101u, 0x00FF00u}) {
        for (std::int32_t specks = 0; specks < 60; ++specks) {
            Picture sample = Picture::plain(0, {synthetic::kNoFrame, kSampleWidth, kSampleHeight});
            for (std::int32_t i = 0; i < specks; ++i) sample.set(i * 7 % kSampleWidth, i * 11 % kSampleHeight, speck);
            Bitmap bitmap;
            bitmap.createBlank(kSampleWidth, kSampleHeight, 24);
            for (std::int32_t y = 0; y < kSampleHeight; ++y) {
                for (std::int32_t x = 0; x < kSampleWidth; ++x) bitmap.setPixel(x, y, sample.at(x, y));
            }
            if (compressedSize(bitmap.toBmpBytes()) == size) return sample;
        }
    }
    return std::nullopt;
}

TEST_F(TileReaderTest, OnlyASampleBelowEightyBecomesTheTemplate) {
    const struct {
        std::int32_t size;
        bool becomesTemplate;
    } cases[] = {{79, true}, {80, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "compressed size " << c.size);
        const std::optional<Picture> sample = sampleMeasuring(c.size);
        ASSERT_TRUE(sample.has_value()) << "no speckled sample measures exactly " << c.size;

        FreshProcess fresh;
        Picture picture(practice::Grid{}, kPanelFit);
        for (std::int32_t y = 0; y < kSampleHeight; ++y) {
            for (std::int32_t x = 0; x < kSampleWidth; ++x)
                picture.set(sampleLeft(1) + x, sampleTop(1) + y, sample->at(x, y));
        }
        fresh.read(picture);

        const TileImage& first = *fresh.solver.board->cell(1).image;
        ASSERT_EQ(compressedSize(first), c.size);
        if (c.becomesTemplate) {
            EXPECT_EQ(fresh.reader.emptyTemplate, first);
            EXPECT_EQ(fresh.solver.board->cell(1).typeId, 0);
            EXPECT_EQ(fresh.solver.board->cell(2).typeId, kHiddenCell) << "the background is not the template now";
        } else {
            EXPECT_EQ(fresh.reader.emptyTemplate, expectedSample(picture, {2, 1}));
            EXPECT_EQ(fresh.solver.board->cell(1).typeId, 1);
            EXPECT_EQ(fresh.solver.board->cell(2).typeId, 0);
        }
    }
}

}  // namespace
}  // namespace morvish
