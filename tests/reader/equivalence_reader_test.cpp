// The program's tile reader against its literal transcription on seeded
// pictures of the game (the twin's, without a frame), read after read with the
// state carried along: the same typeIds, images, type counter, empty template
// and screen image, on every read where the program's rules are the stated
// ones. They part where
// the program relearns the template or hides a cell (a plain sample that is
// not the template), and where 209 equal samples are no board; those reads
// have their own tests, and the literal side takes the program's template
// after them, so that the next read starts alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fake/fake_platform.h"
#include "reader/capture.h"
#include "reader/compressed_size.h"
#include "reader/compressed_sizer.h"
#include "reader/literal_tile_reader.h"
#include "reader/tile_reader.h"
#include "support/synthetic_capture.h"

namespace morvish {
namespace {

using synthetic::Picture;

// Unoptimised (sanitizer) builds run a tenth of the scenes, so that the suite
// stays quick there; optimised builds run them all.
constexpr int scaled(int count) {
#ifdef __OPTIMIZE__
    return count;
#else
    return count / 10 > 0 ? count / 10 : 1;
#endif
}

constexpr WindowHandle kNoWindow = -1;

std::int32_t uniform(std::mt19937& random, std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
}

std::uint32_t anyColour(std::mt19937& random) { return random() & 0xFFFFFF; }

struct PictureRecipe {
    std::uint32_t background;
    bool strayPlainSamples = true;  // plain samples of other colours, speckled background
    bool holdsBoard = false;        // never smaller than the board panel, whose ring it shows
};

// What a cell of a random picture shows besides its tile.
enum class Odd { None, PlainColour, Speckled, OnePixelChanged };

// A game window's picture without a frame: the twin's board, tiles of a few
// kinds, on a panel of the recipe's colour, and the cases the reader must tell
// apart: plain samples of other colours, speckled panel, and copies of a kind
// with one pixel changed inside or just outside the sample rectangle.
Picture randomPicture(std::mt19937& random, const PictureRecipe& recipe) {
    static const std::int32_t kSizes[][2] = {{800, 600}, {800, 600}, {605, 590}, {620, 590}, {598, 565}, {300, 240}};
    const auto& size = kSizes[uniform(random, 0, recipe.holdsBoard ? 3 : 5)];
    const std::uint32_t background = recipe.background;
    const std::int32_t kinds = uniform(random, 1, 40);
    const std::int32_t emptyPercent = uniform(random, 0, 100);
    // Sometimes the first cells of the walk are all tiles, so the template comes late.
    const std::int32_t tilesFirst = uniform(random, 0, 3) == 0 ? uniform(random, 1, 150) : 0;
    practice::Grid grid;
    std::vector<Odd> odd(kCellCount + 1, Odd::None);
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const CellPos cell{(index - 1) % kColumns + 1, (index - 1) / kColumns + 1};
        const std::int32_t roll = uniform(random, 1, 100);
        if (index > tilesFirst && roll <= emptyPercent) continue;
        grid.set(synthetic::twinCell(cell), uniform(random, 1, kinds));
        if (recipe.strayPlainSamples && roll % 17 == 0) {
            odd[index] = Odd::PlainColour;
        } else if (recipe.strayPlainSamples && roll % 13 == 0) {
            odd[index] = Odd::Speckled;
        } else if (roll % 11 == 0) {
            odd[index] = Odd::OnePixelChanged;
        }
    }

    Picture picture(grid, {synthetic::kNoFrame, size[0], size[1]});
    picture.recolour(synthetic::kPanelColour, background);
    if (recipe.holdsBoard) picture.paintPanelRing();
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const CellPos cell{(index - 1) % kColumns + 1, (index - 1) / kColumns + 1};
        switch (odd[index]) {
            case Odd::None: break;
            case Odd::PlainColour: picture.fillSample(cell, anyColour(random)); break;
            case Odd::Speckled: {
                // Specks on a plain sample: few byte values, measuring around the limit.
                picture.fillSample(cell, background);
                const std::uint32_t speck = anyColour(random);
                for (std::int32_t i = uniform(random, 1, 40); i > 0; --i) {
                    picture.set(sampleLeft(cell.column) + uniform(random, 0, kSampleWidth - 1),
                                sampleTop(cell.row) + uniform(random, 0, kSampleHeight - 1), speck);
                }
                break;
            }
            case Odd::OnePixelChanged: {
                // Inside the rectangle a new kind, just outside it the same one.
                const std::int32_t x = sampleLeft(cell.column) + uniform(random, -1, kSampleWidth);
                const std::int32_t y = sampleTop(cell.row) + uniform(random, 0, kSampleHeight - 1);
                picture.set(x, y, picture.at(x, y) ^ (1u << uniform(random, 0, 23)));
                break;
            }
        }
    }
    return picture;
}

// One reader with its own process-wide values.
struct Side {
    Side() {
        reader.screenImage = std::make_unique<Bitmap>();
        createBoard(solver);
    }
    ReaderState reader;
    SolverState solver;
};

// The same cells and template; and the same screen image, when both read the same capture.
void expectSameState(const Side& literalSide, const Side& fastSide, const std::string& where,
                     bool sameCapture = true) {
    ASSERT_EQ(fastSide.solver.typeCounter, literalSide.solver.typeCounter) << where;
    ASSERT_EQ(fastSide.reader.emptyTemplate, literalSide.reader.emptyTemplate) << where;
    if (sameCapture) {
        ASSERT_EQ(fastSide.reader.screenImage->toBmpBytes(), literalSide.reader.screenImage->toBmpBytes()) << where;
    }
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const Cell& expected = literalSide.solver.board->cell(index);
        const Cell& actual = fastSide.solver.board->cell(index);
        ASSERT_EQ(actual.typeId, expected.typeId) << where << ", cell " << index;
        ASSERT_EQ(actual.image, expected.image) << where << ", cell " << index;
    }
}

// Whether the stated rules and the program's give this read the same result,
// judged from the literal reader's: every plain sample is the template it
// ended with, and 209 equal samples are that template (a cleared board).
bool rulesAgree(const Side& literalSide) {
    const TileImage& emptyTemplate = literalSide.reader.emptyTemplate;
    const Board& board = *literalSide.solver.board;
    const TileImage& first = *board.cell(1).image;
    bool allAlike = true;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const TileImage& sample = *board.cell(index).image;
        allAlike = allAlike && sample == first;
        if (sample != emptyTemplate && isPlainEnoughForTemplate(compressedSize(sample))) return false;
    }
    return !allAlike || first == emptyTemplate;
}

// After a read where the rules part, the literal side goes on from the program's template.
void compareWhereTheRulesAgree(Side& literalSide, const Side& fastSide, const std::string& where, int& compared) {
    if (rulesAgree(literalSide)) {
        expectSameState(literalSide, fastSide, where);
        ++compared;
    } else {
        literalSide.reader.emptyTemplate = fastSide.reader.emptyTemplate;
    }
}

TEST(EquivalenceReaderTest, ReadAfterReadOnRandomWindows) {
    std::mt19937 random(8001);
    int compared = 0;
    int templatesSet = 0;
    int laterTemplates = 0;  // set from a cell after the first
    for (int scene = 0; scene < scaled(20); ++scene) {
        fake::FakePlatform platform;
        Side literalSide;
        Side fastSide;
        // Half the scenes without stray plain samples, where the rules agree on most reads.
        PictureRecipe recipe{anyColour(random), scene % 2 == 1};
        const WindowHandle window = synthetic::addPictureWindow(platform, randomPicture(random, recipe));
        // Both readers get the same capture; capturing is one shared procedure.
        auto readBoth = [&](WindowHandle target, const std::string& what) {
            const std::vector<std::uint8_t> capture = captureWindow(platform, target);
            for (Side* side : {&literalSide, &fastSide}) side->reader.screenImage->loadBmp(capture);
            literal::readCells(literalSide.reader, literalSide.solver);
            readCells(fastSide.reader, fastSide.solver);
            compareWhereTheRulesAgree(literalSide, fastSide, "scene " + std::to_string(scene) + ", " + what, compared);
        };

        if (scene % 3 == 0) readBoth(kNoWindow, "failed capture before any template");
        readBoth(window, "first read");
        if (!literalSide.reader.emptyTemplate.empty() && rulesAgree(literalSide)) {
            ++templatesSet;
            laterTemplates += literalSide.solver.board->cell(1).image != literalSide.reader.emptyTemplate;
        }
        platform.window(window).pixels = randomPicture(random, recipe).pixels();
        readBoth(window, "second read, same background");
        readBoth(window, "the same picture again");
        readBoth(kNoWindow, "failed capture");
        recipe.background = anyColour(random);
        platform.window(window).pixels = randomPicture(random, recipe).pixels();
        readBoth(window, "a new background");
    }
    EXPECT_GT(compared, scaled(20));
    EXPECT_GT(templatesSet, 0);
#ifdef __OPTIMIZE__
    EXPECT_GT(laterTemplates, 0);
#endif
}

// Whole reads through readBoard: a first read, the game gone, the game back,
// and a read with no board at all. The literal reader reads the game without
// a frame; the program reads it so and in the classic frame, where it finds
// the same board the frame further into the capture.
TEST(EquivalenceReaderTest, WholeReadsWithTheWindowGoneAndNoBoard) {
    std::mt19937 random(8002);
    for (const Point frame : {synthetic::kClassicFrame, synthetic::kNoFrame}) {
        SCOPED_TRACE(testing::Message() << "frame (" << frame.x << ", " << frame.y << ")");
        fake::FakePlatform platform;
        Side literalSide;
        Side fastSide;
        const Picture frameless = randomPicture(random, {0x2F4F6F, false, true});
        Picture framed(practice::Grid{}, {frame, frame.x + frameless.width(), frame.y + frameless.height()});
        for (std::int32_t y = 0; y < frameless.height(); ++y) {
            for (std::int32_t x = 0; x < frameless.width(); ++x) framed.set(x, y, frameless.at(x, y));
        }
        WindowHandle literalWindow = synthetic::addPictureWindow(platform, frameless);
        WindowHandle window = synthetic::addPictureWindow(platform, framed);
        const bool sameCapture = frame.x == 0 && frame.y == 0;
        auto readBoth = [&](const std::string& what) {
            literal::readBoard(platform, literalSide.reader, literalSide.solver, literalWindow);
            EXPECT_EQ(readBoard(platform, fastSide.reader, fastSide.solver, window), BoardRead::Board) << what;
            ASSERT_TRUE(rulesAgree(literalSide)) << what;
            expectSameState(literalSide, fastSide, what, sameCapture);
        };
        readBoth("first read");
        platform.removeWindow(literalWindow);
        platform.removeWindow(window);
        // A capture of a window that has gone is no board: the program reads every
        // cell empty (the tile reader's own tests), so only the template is compared.
        literal::readBoard(platform, literalSide.reader, literalSide.solver, literalWindow);
        EXPECT_EQ(readBoard(platform, fastSide.reader, fastSide.solver, window), BoardRead::NoBoard);
        EXPECT_EQ(fastSide.reader.emptyTemplate, literalSide.reader.emptyTemplate);
        literalWindow = synthetic::addPictureWindow(platform, frameless);
        window = synthetic::addPictureWindow(platform, framed);
        readBoth("the window back");

        for (Side* side : {&literalSide, &fastSide}) {
            side->solver.board.reset();
            side->reader.screenImage.reset();
        }
        literal::readBoard(platform, literalSide.reader, literalSide.solver, literalWindow);
        readBoard(platform, fastSide.reader, fastSide.solver, window);
        EXPECT_EQ(fastSide.solver.typeCounter, literalSide.solver.typeCounter);
        EXPECT_EQ(fastSide.reader.emptyTemplate, literalSide.reader.emptyTemplate);
        ASSERT_NE(fastSide.reader.screenImage, nullptr);
        if (sameCapture) {
            EXPECT_EQ(fastSide.reader.screenImage->toBmpBytes(), literalSide.reader.screenImage->toBmpBytes());
        }
    }
}

// A screen image of another depth than a capture's takes the stated route.
TEST(EquivalenceReaderTest, ScreenImagesOfOtherDepths) {
    std::mt19937 random(8003);
    for (const std::int32_t depth : {32, 16}) {
        SCOPED_TRACE(testing::Message() << depth << " bits per pixel");
        const Picture picture = randomPicture(random, {0x808080, false, true});
        Bitmap image;
        ASSERT_TRUE(image.createBlank(picture.width(), picture.height(), depth));
        for (std::int32_t y = 0; y < picture.height(); ++y) {
            for (std::int32_t x = 0; x < picture.width(); ++x) image.setPixel(x, y, picture.at(x, y));
        }
        Side literalSide;
        Side fastSide;
        for (Side* side : {&literalSide, &fastSide}) ASSERT_TRUE(side->reader.screenImage->loadBmp(image.toBmpBytes()));
        literal::readCells(literalSide.reader, literalSide.solver);
        readCells(fastSide.reader, fastSide.solver);
        ASSERT_TRUE(rulesAgree(literalSide));
        expectSameState(literalSide, fastSide, "first read");
        EXPECT_EQ(sampleCell(fastSide.reader, SampleGrid{}, 7, 7), literal::sampleCell(literalSide.reader, 7, 7));
    }
}

// sampleCell on its own, on many windows and at every edge of the capture:
// the bytes, and the template it sets.
TEST(EquivalenceReaderTest, SampleCellCutsTheSameBytes) {
    std::mt19937 random(8004);
    for (int picture = 0; picture < scaled(8); ++picture) {
        fake::FakePlatform platform;
        const WindowHandle window = synthetic::addPictureWindow(platform, randomPicture(random, {anyColour(random)}));
        const std::vector<std::uint8_t> capture = captureWindow(platform, window);
        Side literalSide;
        Side fastSide;
        for (Side* side : {&literalSide, &fastSide}) ASSERT_TRUE(side->reader.screenImage->loadBmp(capture));
        for (int i = 0; i < 40; ++i) {
            const std::int32_t column = uniform(random, 1, kColumns);
            const std::int32_t row = uniform(random, 1, kRows);
            ASSERT_EQ(sampleCell(fastSide.reader, SampleGrid{}, column, row),
                      literal::sampleCell(literalSide.reader, column, row))
                << "picture " << picture << ", (" << column << ", " << row << ")";
            ASSERT_EQ(fastSide.reader.emptyTemplate, literalSide.reader.emptyTemplate);
        }
    }
}

// The sizer gives compressedSize's own result, and the floor the reader uses
// to skip compressing never exceeds it.
TEST(EquivalenceReaderTest, SizerAndFloorAgreeWithCompressedSize) {
    std::mt19937 random(8005);
    CompressedSizer sizer;
    int floorsAtTheLimit = 0;
    auto check = [&](const std::vector<std::uint8_t>& bytes, const std::string& what) {
        const std::int32_t size = compressedSize(bytes);
        ASSERT_EQ(sizer.sizeOf(bytes), size) << what;
        ASSERT_LE(compressedSizeFloor(bytes), size) << what;
        for (const std::int32_t limit : {0, 14, 79, 80, 81, 200, 2000}) {
            ASSERT_EQ(compressedSizeFloorReaches(bytes, limit), compressedSizeFloor(bytes) >= limit)
                << what << ", limit " << limit;
        }
        floorsAtTheLimit += compressedSizeFloor(bytes) >= kEmptySampleSizeLimit;
    };
    for (int i = 0; i < scaled(200); ++i) {
        // Empty, tiny, sample-sized and larger inputs, from plain to noisy.
        static const std::size_t kLengths[] = {0, 1, 7, 100, 2454, 2454, 2454, 2454, 40000};
        std::vector<std::uint8_t> bytes(kLengths[i % 9]);
        const std::uint32_t noise = static_cast<std::uint32_t>(uniform(random, 0, 7));
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>((random() & 0xFFFFFFFFu) >> (24 + noise));
        check(bytes, std::to_string(bytes.size()) + " bytes, noise " + std::to_string(noise));
    }
    // Many values that compress as well as such values can: each value once, then repeats.
    for (std::uint32_t values = 80; values <= 256; values += 8) {
        std::vector<std::uint8_t> bytes(2454);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % values);
        check(bytes, std::to_string(values) + " values in a cycle");
    }
    EXPECT_GT(floorsAtTheLimit, 0) << "the floor must rule some strings out";
}

}  // namespace
}  // namespace morvish
