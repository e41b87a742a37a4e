// The empty template follows what the game shows: a read that sees no cell
// equal to it, but some plain sample, learns it again; a plain sample that is
// not the template hides its cell; 209 equal samples are a cleared board or no
// board. Each scene reads the fake game window and, where it says so, runs the
// burst and looks at the cells it clicked. The game is the twin's picture in
// a window with the classic frame.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "fake/fake_platform.h"
#include "reader/tile_reader.h"
#include "solver/solver_state.h"
#include "support/burst_clicks.h"
#include "support/synthetic_capture.h"

namespace morvish {
namespace {

using synthetic::Picture;
using synthetic::Tile;

constexpr std::uint32_t kCoverColour = 0xECE9D8;  // a plain window's face
constexpr std::uint32_t kMenuColour = 0x203040;
constexpr std::int32_t kWidth = synthetic::kClientWidth;
constexpr std::int32_t kHeight = synthetic::kClientHeight;
constexpr synthetic::WindowShape kWindow = synthetic::framedWindow(synthetic::kClassicFrame);

// Three pairs that link at once; every other cell shows the panel.
const std::vector<Tile> kDeal = {{{2, 2}, 1}, {{3, 2}, 1}, {{7, 5}, 2}, {{7, 6}, 2}, {{15, 9}, 3}, {{17, 9}, 3}};

Picture dealt(const std::vector<Tile>& tiles) { return Picture(synthetic::gridOf(tiles), kWindow); }

// A plain window over the picture, from client (left, top) to (right, bottom) exclusive.
Picture covered(Picture picture, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                std::uint32_t colour = kCoverColour) {
    picture.fill(left, top, right, bottom, colour);
    return picture;
}

// Where the window list says that plain window lies, in the capture's coordinates.
std::vector<Rect> coverAt(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    const Point frame = kWindow.frame;
    return {{left + frame.x, top + frame.y, right + frame.x, bottom + frame.y}};
}

class TemplateRelearningTest : public testing::Test {
protected:
    TemplateRelearningTest() {
        reader.screenImage = std::make_unique<Bitmap>();
        createBoard(solver);
        fake::FakeWindow timer;
        timer.visible = false;
        solver.burstTimer.window = platform.addWindow(timer);
        game = synthetic::addPictureWindow(platform, dealt({}));
        solver.targetWindow = game;
    }

    // The picture, with the windows over it at `covers` (capture coordinates).
    BoardRead show(const Picture& picture, std::vector<Rect> covers = {}) {
        platform.window(game).pixels = picture.pixels();
        const CaptureView view{std::nullopt, std::move(covers)};
        return readBoard(platform, reader, solver, game, [view](WindowHandle, const Rect&) { return view; });
    }

    std::int32_t typeAt(CellPos cell) const { return solver.board->cell(cell).typeId; }

    // The typeIds of the whole board, by flat index, for the cells that are not 0.
    std::map<std::int32_t, std::int32_t> nonEmptyTypes() const {
        std::map<std::int32_t, std::int32_t> types;
        for (std::int32_t index = 1; index <= kCellCount; ++index) {
            if (solver.board->cell(index).typeId != 0) types[index] = solver.board->cell(index).typeId;
        }
        return types;
    }

    std::vector<synthetic::Click> burst() {
        platform.posted.clear();
        synthetic::burstToTheEnd(platform, solver);
        return synthetic::leftButtonPresses(platform.posted);
    }

    std::vector<synthetic::Click> clicksOn(const std::vector<CellPos>& cells) const {
        std::vector<synthetic::Click> clicks;
        for (const CellPos cell : cells) clicks.push_back(synthetic::clickOn(game, cell));
        return clicks;
    }

    fake::FakePlatform platform;
    ReaderState reader;
    SolverState solver;
    WindowHandle game = 0;
};

const std::map<std::int32_t, std::int32_t> kDealTypes = {{flatIndex(2, 2), 1}, {flatIndex(3, 2), 1},
                                                         {flatIndex(7, 5), 2}, {flatIndex(7, 6), 2},
                                                         {flatIndex(15, 9), 3}, {flatIndex(17, 9), 3}};
const std::vector<CellPos> kDealClicks = {{2, 2}, {3, 2}, {7, 5}, {7, 6}, {15, 9}, {17, 9}};

// A plain window over rows 1 to 10 during the first read: its face is the
// first plain sample and becomes the template, while the board's own
// background in row 11 hides its cells. Once the window has gone, the next
// read learns the background and the burst clears the deal.
TEST_F(TemplateRelearningTest, CoverThenUncover) {
    const Picture board = dealt(kDeal);
    const Picture cover = covered(board, 0, 150, kWidth, sampleTop(11) - 2);
    ASSERT_EQ(show(cover, coverAt(0, 150, kWidth, sampleTop(11) - 2)), BoardRead::Board);
    EXPECT_EQ(reader.emptyTemplate, synthetic::expectedSample(cover, {1, 1}));
    for (std::int32_t column = 1; column <= kColumns; ++column) {
        ASSERT_EQ(typeAt({column, 11}), kHiddenCell) << column;
    }
    EXPECT_TRUE(burst().empty()) << "nothing under the cover is a tile";

    ASSERT_EQ(show(board), BoardRead::Board);
    EXPECT_EQ(reader.emptyTemplate, synthetic::expectedSample(board, {1, 1}));
    EXPECT_EQ(nonEmptyTypes(), kDealTypes);
    EXPECT_EQ(burst(), clicksOn(kDealClicks));
}

// The game's menu screen at the first Home shows no board panel: it is not
// the board, and its plain face does not become the template. The board at the
// next Home is learned and read as dealt.
TEST_F(TemplateRelearningTest, MenuScreenFirstThenTheBoard) {
    Picture menu = Picture::plain(kMenuColour, kWindow);
    for (std::int32_t x = 200; x < 440; ++x) {
        for (std::int32_t y = 250; y < 450; ++y) menu.set(x, y, (x * 7 + y * 13) % 3 == 0 ? 0xFFFFFF : 0x804000 + x);
    }
    ASSERT_EQ(show(menu), BoardRead::NotTheBoard);
    EXPECT_TRUE(reader.emptyTemplate.empty());
    EXPECT_TRUE(nonEmptyTypes().empty());

    const Picture board = dealt(kDeal);
    ASSERT_EQ(show(board), BoardRead::Board);
    EXPECT_EQ(reader.emptyTemplate, synthetic::expectedSample(board, {1, 1}));
    EXPECT_EQ(nonEmptyTypes(), kDealTypes);
    EXPECT_EQ(burst(), clicksOn(kDealClicks));
}

// A full board has no plain sample: nothing to learn from, so a good template
// stays, and the next board is read with it.
TEST_F(TemplateRelearningTest, FullBoardKeepsAGoodTemplate) {
    ASSERT_EQ(show(dealt(kDeal)), BoardRead::Board);
    const TileImage good = reader.emptyTemplate;
    ASSERT_EQ(good, synthetic::expectedSample(dealt(kDeal), {1, 1}));

    std::vector<Tile> full;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        full.push_back({{(index - 1) % kColumns + 1, (index - 1) / kColumns + 1}, index % 50 + 1});
    }
    ASSERT_EQ(show(dealt(full)), BoardRead::Board);
    EXPECT_EQ(reader.emptyTemplate, good);
    EXPECT_EQ(solver.typeCounter, 50);
    EXPECT_EQ(typeAt({1, 1}), 1);
    EXPECT_EQ(typeAt({13, 3}), 1) << "flat index 51, the same kind as flat index 1";

    ASSERT_EQ(show(dealt(kDeal)), BoardRead::Board);
    EXPECT_EQ(reader.emptyTemplate, good);
    EXPECT_EQ(nonEmptyTypes(), kDealTypes);
}

// The last pair on an otherwise empty board, at the first read and at a later one.
TEST_F(TemplateRelearningTest, OneLeftoverPairOnAnOtherwiseEmptyBoard) {
    const std::vector<Tile> lastPair = {{{1, 1}, 9}, {{19, 11}, 9}};
    for (const char* when : {"first read", "later read"}) {
        SCOPED_TRACE(when);
        ASSERT_EQ(show(dealt(lastPair)), BoardRead::Board);
        EXPECT_EQ(reader.emptyTemplate, synthetic::expectedSample(dealt(lastPair), {2, 1}));
        EXPECT_EQ(nonEmptyTypes(), (std::map<std::int32_t, std::int32_t>{{1, 1}, {209, 1}}));
        EXPECT_EQ(burst(), clicksOn({{1, 1}, {19, 11}}));
    }
}

// 209 samples of the panel: a cleared board, with a template or without
// one yet (then it is learned). Nothing to click, but a board all the same.
TEST_F(TemplateRelearningTest, ClearedBoard) {
    const Picture cleared = dealt({});
    for (const char* when : {"no template yet", "with the template"}) {
        SCOPED_TRACE(when);
        ASSERT_EQ(show(cleared), BoardRead::Board);
        EXPECT_EQ(reader.emptyTemplate, synthetic::expectedSample(cleared, {1, 1}));
        EXPECT_TRUE(nonEmptyTypes().empty());
        EXPECT_EQ(solver.typeCounter, 0);
        EXPECT_TRUE(burst().empty());
    }
}

// A blank window (no board panel), a window covered all over (the panel
// hidden), and a panel whose 209 samples are equal but not the template (a
// uniform drawing over the whole board). No board: every cell empty, the
// template untouched, nothing clicked; the next read of the board clears it
// with that template.
TEST_F(TemplateRelearningTest, UniformCaptureIsNoBoard) {
    ASSERT_EQ(show(dealt(kDeal)), BoardRead::Board);
    const TileImage good = reader.emptyTemplate;
    burst();

    const struct {
        const char* what;
        Picture picture;
        std::vector<Rect> covers;
        BoardRead read;
    } captures[] = {
        {"a blank white window", Picture::plain(0xFFFFFF, kWindow), {}, BoardRead::NotTheBoard},
        {"covered all over", covered(dealt(kDeal), 0, 0, kWidth, kHeight), coverAt(0, 0, kWidth, kHeight),
         BoardRead::NoBoard},
        {"the board under one plain drawing", covered(dealt(kDeal), 12, 181, 602, 568), {}, BoardRead::NoBoard},
    };
    for (const auto& capture : captures) {
        SCOPED_TRACE(capture.what);
        EXPECT_EQ(show(capture.picture, capture.covers), capture.read);
        EXPECT_EQ(reader.emptyTemplate, good);
        EXPECT_EQ(solver.typeCounter, 0);
        for (std::int32_t index = 1; index <= kCellCount; ++index) {
            ASSERT_EQ(solver.board->cell(index).typeId, 0) << index;
            ASSERT_EQ(solver.board->cell(index).image, std::optional<TileImage>(good)) << index;
        }
        EXPECT_TRUE(burst().empty());
    }

    ASSERT_EQ(show(dealt(kDeal)), BoardRead::Board);
    EXPECT_EQ(reader.emptyTemplate, good);
    EXPECT_EQ(burst(), clicksOn(kDealClicks));
}

// Before any template: 209 equal samples too busy to be background are no board
// either, and leave no template.
TEST_F(TemplateRelearningTest, UniformBusyCaptureIsNoBoardBeforeAnyTemplate) {
    std::vector<Tile> sameEverywhere;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        sameEverywhere.push_back({{(index - 1) % kColumns + 1, (index - 1) / kColumns + 1}, 7});
    }
    EXPECT_EQ(show(dealt(sameEverywhere)), BoardRead::NoBoard);
    EXPECT_TRUE(reader.emptyTemplate.empty());
    EXPECT_TRUE(nonEmptyTypes().empty());
}

// A plain dialog over part of the board while the background shows elsewhere:
// its cells are hidden. They are never clicked, and no path runs through them,
// so the pair on either side of the dialog stays.
TEST_F(TemplateRelearningTest, PlainDialogHidesTheCellsItCovers) {
    std::vector<Tile> tiles = {{{4, 4}, 5}, {{9, 4}, 5}, {{2, 10}, 6}, {{3, 10}, 6}};
    // Tiles of kinds of their own in columns 5 to 8 of rows 5 and beyond: the way round is shut too.
    for (std::int32_t row = 5; row <= kRows; ++row) {
        for (std::int32_t column = 5; column <= 8; ++column) {
            tiles.push_back({{column, row}, 10 + (row - 5) * 4 + column - 5});
        }
    }
    // Over columns 5 to 8 of rows 1 to 4.
    const Picture picture = covered(dealt(tiles), sampleLeft(5) - 2, 0, sampleLeft(9) - 2, sampleTop(5) - 2);
    ASSERT_EQ(show(dealt({})), BoardRead::Board);  // the background learned first
    ASSERT_EQ(show(picture, coverAt(sampleLeft(5) - 2, 0, sampleLeft(9) - 2, sampleTop(5) - 2)), BoardRead::Board);
    EXPECT_EQ(reader.emptyTemplate, synthetic::expectedSample(dealt({}), {1, 1}));
    for (std::int32_t row = 1; row <= 4; ++row) {
        for (std::int32_t column = 5; column <= 8; ++column) ASSERT_EQ(typeAt({column, row}), kHiddenCell);
    }
    EXPECT_EQ(typeAt({4, 4}), typeAt({9, 4}));
    EXPECT_GT(typeAt({4, 4}), 0);
    EXPECT_EQ(burst(), clicksOn({{2, 10}, {3, 10}}));
}

}  // namespace
}  // namespace morvish
