// Reads of a game that draws its board at fixed client coordinates (the first
// sample at client (11, 163); without a frame at (14, 185)), in windows with
// the frames players have: the reader finds the board where the frame puts it,
// and the burst clicks in client coordinates as ever.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "fake/fake_platform.h"
#include "reader/tile_reader.h"
#include "reader/window_frame.h"
#include "solver/solver_state.h"
#include "support/burst_clicks.h"
#include "support/synthetic_capture.h"

namespace morvish {
namespace {

using synthetic::Picture;

constexpr std::uint32_t kBackground = 0x2F4F6F;
constexpr std::uint32_t kFrameColour = 0xA05020;
constexpr std::int32_t kClientWidth = 640;
constexpr std::int32_t kClientHeight = 600;

struct FrameCase {
    const char* what;
    Point frame;  // the client area's top-left corner from the window's outer one
};

const FrameCase kFrames[] = {
    {"no frame", {0, 0}},
    {"classic fixed frame", {3, 22}},
    {"thin caption", {3, 19}},
    {"Windows 8 to 11, fixed frame", {3, 26}},
    {"taller caption", {4, 30}},
    {"Windows 10 and 11, resizable frame", {8, 31}},
};

// Where the game draws its first sample in its client area.
SampleGrid boardInClientArea(Point frame) {
    const bool frameless = frame.x == 0 && frame.y == 0;
    return frameless ? SampleGrid{14, 185} : SampleGrid{11, 163};
}

// The window's picture: its frame in one colour around the client picture,
// which starts `frame` from the outer corner; as wide a border on the right
// and at the bottom as on the left.
Picture framed(const Picture& client, Point frame) {
    Picture window(frame.x + client.width() + frame.x, frame.y + client.height() + frame.x, kFrameColour);
    for (std::int32_t y = 0; y < client.height(); ++y) {
        for (std::int32_t x = 0; x < client.width(); ++x) window.set(frame.x + x, frame.y + y, client.at(x, y));
    }
    return window;
}

WindowHandle showFramed(fake::FakePlatform& platform, const Picture& client, Point frame) {
    return synthetic::addPictureWindow(platform, framed(client, frame), 120, 80, frame);
}

// A process of its own with a burst timer window.
struct Process {
    Process() {
        reader.screenImage = std::make_unique<Bitmap>();
        createBoard(solver);
        fake::FakeWindow timer;
        timer.visible = false;
        solver.burstTimer.window = platform.addWindow(timer);
    }

    fake::FakePlatform platform;
    ReaderState reader;
    SolverState solver;
};

struct PlacedTile {
    CellPos cell;
    std::uint32_t kind;  // the picture's seed
    std::int32_t typeId; // numbered by first appearance in the walk
};

// Four pairs that link at once, in the order the burst removes them, among
// tiles of one kind each that sit right beside them.
const std::vector<PlacedTile> kLayout = {
    {{1, 1}, 10, 1},  {{2, 1}, 10, 1},  {{3, 1}, 20, 2},  {{1, 2}, 30, 3},   {{5, 3}, 40, 4},   {{6, 3}, 50, 5},
    {{5, 4}, 40, 4},  {{11, 5}, 60, 6}, {{10, 6}, 70, 7}, {{12, 6}, 70, 7}, {{18, 11}, 80, 8}, {{19, 11}, 80, 8},
};
const CellPos kClickedInOrder[] = {{1, 1}, {2, 1}, {5, 3}, {5, 4}, {10, 6}, {12, 6}, {18, 11}, {19, 11}};

// One frame of the table: the read, then the burst.
void readAndBurst(const FrameCase& c) {
    Process process;
    Picture client(kClientWidth, kClientHeight, kBackground, boardInClientArea(c.frame));
    for (const PlacedTile& tile : kLayout) client.drawTile(tile.cell, tile.kind);
    const WindowHandle game = showFramed(process.platform, client, c.frame);
    process.solver.targetWindow = game;

    ASSERT_EQ(readBoard(process.platform, process.reader, process.solver, game), BoardRead::Board);

    std::map<std::int32_t, std::int32_t> typeByIndex;
    for (const PlacedTile& tile : kLayout) typeByIndex[flatIndex(tile.cell)] = tile.typeId;
    std::vector<std::int32_t> wrongTypes;
    std::vector<std::int32_t> wrongImages;
    for (std::int32_t row = 1; row <= kRows; ++row) {
        for (std::int32_t column = 1; column <= kColumns; ++column) {
            const CellPos cell{column, row};
            const auto placed = typeByIndex.find(flatIndex(cell));
            const Cell& read = process.solver.board->cell(cell);
            if (read.typeId != (placed == typeByIndex.end() ? 0 : placed->second)) wrongTypes.push_back(flatIndex(cell));
            if (read.image != synthetic::expectedSample(client, cell)) wrongImages.push_back(flatIndex(cell));
        }
    }
    EXPECT_EQ(wrongTypes, std::vector<std::int32_t>{}) << "flat indices of cells with another type";
    EXPECT_EQ(wrongImages, std::vector<std::int32_t>{}) << "flat indices of cells with another sample";
    EXPECT_EQ(process.solver.typeCounter, 8);
    EXPECT_EQ(process.reader.emptyTemplate, synthetic::expectedSample(client, {4, 1}));

    // The frame was measured through the seam: the outer rectangle and the client origin.
    EXPECT_GE(process.platform.countCalls("GetWindowRect"), 1u);
    bool askedForTheClientOrigin = false;
    for (const fake::RecordedCall& call : process.platform.calls) {
        askedForTheClientOrigin |= call.name == "ClientToScreen" && call.args == std::vector<std::intptr_t>{game, 0, 0};
    }
    EXPECT_TRUE(askedForTheClientOrigin);

    process.platform.posted.clear();
    synthetic::burstToTheEnd(process.platform, process.solver);
    std::vector<synthetic::Click> expected;
    for (const CellPos cell : kClickedInOrder) expected.push_back(synthetic::clickOn(game, cell));
    EXPECT_EQ(synthetic::leftButtonPresses(process.platform.posted), expected);
}

TEST(WindowFrameTest, EveryFrameReadsTheExactBoardAndClicksTheExpectedCells) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.what);
        readAndBurst(c);
    }
}

// The capture must hold every sample where the frame puts it: a window that
// ends exactly at the last sample's far corner is a board, a pixel less either
// way is none, whatever is drawn there.
TEST(WindowFrameTest, ACaptureShortOfTheShiftedBoardIsNoBoard) {
    for (const FrameCase& c : kFrames) {
        const SampleGrid board = boardInClientArea(c.frame);
        const std::int32_t fitWidth = c.frame.x + board.left + 584;
        const std::int32_t fitHeight = c.frame.y + board.top + 380;
        const struct {
            const char* what;
            std::int32_t width;
            std::int32_t height;
            BoardRead read;
        } sizes[] = {
            {"exactly the board", fitWidth, fitHeight, BoardRead::Board},
            {"a column short", fitWidth - 1, fitHeight, BoardRead::NoBoard},
            {"a row short", fitWidth, fitHeight - 1, BoardRead::NoBoard},
        };
        for (const auto& size : sizes) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << size.what);
            Process process;
            // The window's pixels straight: the client area's picture would be cut anyway.
            const SampleGrid inCapture{c.frame.x + board.left, c.frame.y + board.top};
            Picture tiles(size.width, size.height, kBackground, inCapture);
            tiles.drawTile({19, 11}, 5);
            tiles.drawTile({1, 11}, 5);
            const WindowHandle game = synthetic::addPictureWindow(process.platform, tiles, 120, 80, c.frame);

            EXPECT_EQ(readBoard(process.platform, process.reader, process.solver, game), size.read);
            if (size.read == BoardRead::Board) {
                EXPECT_EQ(process.solver.typeCounter, 1);
                EXPECT_EQ(process.solver.board->cell(CellPos{19, 11}).typeId, 1);
                EXPECT_EQ(process.solver.board->cell(CellPos{19, 11}).image, synthetic::expectedSample(tiles, {19, 11}));
            } else {
                EXPECT_EQ(process.solver.typeCounter, 0);
                EXPECT_TRUE(process.reader.emptyTemplate.empty());
                for (std::int32_t index = 1; index <= kCellCount; ++index) {
                    ASSERT_EQ(process.solver.board->cell(index).typeId, 0) << index;
                }
            }
        }
    }
}

// A client area that starts left of or above the window's corner puts the
// first sample outside the capture: no board.
TEST(WindowFrameTest, AClientOriginOutsideTheWindowIsNoBoard) {
    for (const Point frame : {Point{-12, 22}, Point{3, -164}}) {
        SCOPED_TRACE(testing::Message() << "frame (" << frame.x << ", " << frame.y << ")");
        Process process;
        Picture picture(800, 700, kBackground);
        picture.drawTile({1, 1}, 5);
        picture.drawTile({2, 1}, 5);
        const WindowHandle game = synthetic::addPictureWindow(process.platform, picture, 120, 80, frame);
        EXPECT_EQ(readBoard(process.platform, process.reader, process.solver, game), BoardRead::NoBoard);
        EXPECT_EQ(process.solver.board->cell(1).typeId, 0);
    }
}

// The frame as the seam reports it; a window that answers neither call counts as frameless.
TEST(WindowFrameTest, MeasuredFromTheOuterRectangleAndTheClientOrigin) {
    fake::FakePlatform platform;
    fake::FakeWindow window;
    window.rect = {-32000, 2147483000, -31000, 2147483600};
    window.clientOrigin = {2147483000, -2147483000};
    const WindowHandle handle = platform.addWindow(window);
    const WindowFrame far = measureWindowFrame(platform, handle);
    EXPECT_EQ(far.x, std::int64_t{2147483000} + 32000);
    EXPECT_EQ(far.y, std::int64_t{-2147483000} - 2147483000);

    platform.window(handle).rect = {100, 50, 740, 680};
    platform.window(handle).clientOrigin = {108, 81};
    const WindowFrame resizable = measureWindowFrame(platform, handle);
    EXPECT_EQ(resizable.x, 8);
    EXPECT_EQ(resizable.y, 31);

    for (const WindowHandle none : {WindowHandle{-1}, WindowHandle{0}}) {
        EXPECT_TRUE(measureWindowFrame(platform, none).frameless()) << none;
    }
}

}  // namespace
}  // namespace morvish
