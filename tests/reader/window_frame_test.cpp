// Reads of the game in windows with the frames players have. The game draws
// the same 800 x 600 client picture in every window, its first sample at
// client (14, 185); the capture starts at the window's outer corner, so the
// reader finds the board the frame further on, and the burst clicks in client
// coordinates as ever.
#include <gtest/gtest.h>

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
using synthetic::WindowShape;

struct FrameCase {
    const char* what;
    WindowShape window;
    BoardRead read;  // what the whole window reads as
};

const FrameCase kFrames[] = {
    {"no frame", synthetic::framedWindow({0, 0}), BoardRead::Board},
    {"classic fixed frame", synthetic::framedWindow({3, 22}), BoardRead::Board},
    {"Windows 8 to 11, fixed frame", synthetic::framedWindow({3, 26}), BoardRead::Board},
    {"taller caption", synthetic::framedWindow({4, 30}), BoardRead::Board},
    {"Windows 10 and 11, resizable frame", synthetic::framedWindow({8, 31}), BoardRead::Board},
    // An 800 x 600 window whose caption pushes the last row of samples 5 pixels past its bottom.
    {"a caption that pushes the board out of the window", {{3, 40}, 800, 600}, BoardRead::NoBoard},
};

// A process of its own with a burst timer window.
struct Process {
    Process() {
        reader.screenImage = std::make_unique<Bitmap>();
        createBoard(solver);
        fake::FakeWindow timer;
        timer.visible = false;
        solver.burstTimer.window = platform.addWindow(timer);
    }

    BoardRead read(WindowHandle window) { return readBoard(platform, reader, solver, window); }

    fake::FakePlatform platform;
    ReaderState reader;
    SolverState solver;
};

// Four pairs that link at once, in the order the burst removes them, among
// tiles of one kind each that sit right beside them; types of the practice game.
const practice::Grid kLayout = synthetic::gridOf({
    {{1, 1}, 10}, {{2, 1}, 10}, {{3, 1}, 20}, {{1, 2}, 30}, {{5, 3}, 40}, {{6, 3}, 50},
    {{5, 4}, 40}, {{11, 5}, 6}, {{10, 6}, 7}, {{12, 6}, 7}, {{18, 11}, 8}, {{19, 11}, 8},
});
// The typeIds in walk order: rows outside, columns inside.
const std::vector<std::pair<CellPos, std::int32_t>> kTypeIds = {
    {{1, 1}, 1}, {{2, 1}, 1}, {{3, 1}, 2}, {{1, 2}, 3}, {{5, 3}, 4}, {{6, 3}, 5},
    {{5, 4}, 4}, {{11, 5}, 6}, {{10, 6}, 7}, {{12, 6}, 7}, {{18, 11}, 8}, {{19, 11}, 8},
};
const CellPos kClickedInOrder[] = {{1, 1}, {2, 1}, {5, 3}, {5, 4}, {10, 6}, {12, 6}, {18, 11}, {19, 11}};

// The flat indices of the cells whose typeId is not kTypeIds' (0 where it names none).
std::vector<std::int32_t> cellsOfAnotherType(const SolverState& solver) {
    std::vector<std::int32_t> expected(kCellCount + 1, 0);
    for (const auto& [cell, typeId] : kTypeIds) expected[flatIndex(cell)] = typeId;
    std::vector<std::int32_t> wrong;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        if (solver.board->cell(index).typeId != expected[index]) wrong.push_back(index);
    }
    return wrong;
}

std::vector<std::int32_t> cellsWithAnotherSample(const SolverState& solver, const Picture& picture) {
    std::vector<std::int32_t> wrong;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const CellPos cell{(index - 1) % kColumns + 1, (index - 1) / kColumns + 1};
        if (solver.board->cell(index).image != synthetic::expectedSample(picture, cell)) wrong.push_back(index);
    }
    return wrong;
}

void expectEveryCellEmpty(const SolverState& solver) {
    EXPECT_EQ(solver.typeCounter, 0);
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        ASSERT_EQ(solver.board->cell(index).typeId, 0) << "flat index " << index;
    }
}

// One frame of the table: the read, then the burst.
void readAndBurst(const FrameCase& c) {
    Process process;
    const Picture window(kLayout, c.window);
    const WindowHandle game = synthetic::addPictureWindow(process.platform, window, 120, 80);
    process.solver.targetWindow = game;

    ASSERT_EQ(process.read(game), c.read);
    // The frame and the capture from one outer rectangle, and the client origin through the seam.
    EXPECT_EQ(process.platform.countCalls("GetWindowRect"), 1u);
    bool askedForTheClientOrigin = false;
    for (const fake::RecordedCall& call : process.platform.calls) {
        askedForTheClientOrigin |= call.name == "ClientToScreen" && call.args == std::vector<std::intptr_t>{game, 0, 0};
    }
    EXPECT_TRUE(askedForTheClientOrigin);
    EXPECT_EQ(process.reader.screenImage->width(), c.window.width) << "the whole window was captured";
    EXPECT_EQ(process.reader.screenImage->height(), c.window.height);

    std::vector<synthetic::Click> expected;
    if (c.read == BoardRead::Board) {
        EXPECT_EQ(cellsOfAnotherType(process.solver), std::vector<std::int32_t>{}) << "flat indices";
        EXPECT_EQ(cellsWithAnotherSample(process.solver, window), std::vector<std::int32_t>{}) << "flat indices";
        EXPECT_EQ(process.solver.typeCounter, 8);
        EXPECT_EQ(process.reader.emptyTemplate, synthetic::plainSample(synthetic::kPanelColour))
            << "an empty cell's sample is plain panel";
        for (const CellPos cell : kClickedInOrder) expected.push_back(synthetic::clickOn(game, cell));
    } else {
        expectEveryCellEmpty(process.solver);
        EXPECT_TRUE(process.reader.emptyTemplate.empty());
    }

    process.platform.posted.clear();
    synthetic::burstToTheEnd(process.platform, process.solver);
    EXPECT_EQ(synthetic::leftButtonPresses(process.platform.posted), expected);
}

TEST(WindowFrameTest, EveryFrameReadsTheExactBoardAndClicksTheExpectedCells) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.what);
        readAndBurst(c);
    }
}

// The capture must hold the whole board panel at client (9, 179) + the frame:
// a window that ends exactly at the panel's far corner is the board, a pixel
// less either way is none, whatever is drawn there.
TEST(WindowFrameTest, ACaptureShortOfTheBoardIsNoBoard) {
    for (const FrameCase& c : kFrames) {
        const WindowShape fit = synthetic::panelFit(c.window.frame);
        const struct {
            const char* what;
            std::int32_t width;
            std::int32_t height;
            BoardRead read;
        } sizes[] = {
            {"exactly the board", fit.width, fit.height, BoardRead::Board},
            {"a column short", fit.width - 1, fit.height, BoardRead::NoBoard},
            {"a row short", fit.width, fit.height - 1, BoardRead::NoBoard},
        };
        for (const auto& size : sizes) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << size.what);
            Process process;
            const Picture window(kLayout, {c.window.frame, size.width, size.height});
            const WindowHandle game = synthetic::addPictureWindow(process.platform, window, 120, 80);

            EXPECT_EQ(process.read(game), size.read);
            EXPECT_EQ(process.reader.screenImage->width(), size.width) << "the window was captured";
            if (size.read == BoardRead::Board) {
                EXPECT_EQ(cellsOfAnotherType(process.solver), std::vector<std::int32_t>{}) << "flat indices";
                EXPECT_EQ(cellsWithAnotherSample(process.solver, window), std::vector<std::int32_t>{});
                EXPECT_EQ(process.solver.typeCounter, 8);
            } else {
                expectEveryCellEmpty(process.solver);
                EXPECT_TRUE(process.reader.emptyTemplate.empty());
            }
        }
    }
}

// A client area that starts left of or above the window's corner: the board
// is read while its panel still starts inside the capture, and is none once
// the panel starts a pixel outside.
TEST(WindowFrameTest, AClientOriginOutsideTheWindow) {
    const struct {
        Point frame;
        BoardRead read;
    } cases[] = {
        {{-9, 22}, BoardRead::Board},
        {{-10, 22}, BoardRead::NoBoard},
        {{3, -179}, BoardRead::Board},
        {{3, -180}, BoardRead::NoBoard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame (" << c.frame.x << ", " << c.frame.y << ")");
        Process process;
        const Picture window(kLayout, {c.frame, 800, 700});
        const WindowHandle game = synthetic::addPictureWindow(process.platform, window, 120, 80);
        EXPECT_EQ(process.read(game), c.read);
        if (c.read == BoardRead::Board) {
            EXPECT_EQ(cellsOfAnotherType(process.solver), std::vector<std::int32_t>{}) << "flat indices";
        } else {
            expectEveryCellEmpty(process.solver);
        }
    }
}

// The outer rectangle and the frame as the seam reports them; a window that
// answers neither call has no rectangle and counts as frameless.
TEST(WindowFrameTest, MeasuredFromTheOuterRectangleAndTheClientOrigin) {
    fake::FakePlatform platform;
    fake::FakeWindow window;
    window.rect = {-32000, 2147483000, -31000, 2147483600};
    window.clientOrigin = {2147483000, -2147483000};
    const WindowHandle handle = platform.addWindow(window);
    const MeasuredWindow far = measureWindow(platform, handle);
    EXPECT_EQ(far.frame.x, std::int64_t{2147483000} + 32000);
    EXPECT_EQ(far.frame.y, std::int64_t{-2147483000} - 2147483000);

    platform.window(handle).rect = {100, 50, 740, 680};
    platform.window(handle).clientOrigin = {108, 81};
    const MeasuredWindow resizable = measureWindow(platform, handle);
    ASSERT_TRUE(resizable.outer.has_value());
    EXPECT_EQ(resizable.outer->left, 100);
    EXPECT_EQ(resizable.outer->bottom, 680);
    EXPECT_EQ(resizable.frame.x, 8);
    EXPECT_EQ(resizable.frame.y, 31);

    for (const WindowHandle none : {WindowHandle{-1}, WindowHandle{0}}) {
        const MeasuredWindow measured = measureWindow(platform, none);
        EXPECT_FALSE(measured.outer.has_value()) << none;
        EXPECT_TRUE(measured.frame.frameless()) << none;
    }
}

}  // namespace
}  // namespace morvish
