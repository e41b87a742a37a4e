// Whether a capture shows the game's board panel: its ring, and only its ring,
// decides; what other windows or the screen's edge hide is excused.
#include "reader/board_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "fake/fake_platform.h"
#include "reader/tile_reader.h"
#include "solver/solver_state.h"
#include "support/synthetic_capture.h"

namespace morvish {
namespace {

using synthetic::Picture;
using synthetic::Tile;

const std::vector<Tile> kTiles = {{{1, 1}, 3}, {{19, 1}, 4}, {{1, 11}, 5}, {{19, 11}, 6}, {{10, 6}, 7}};

Bitmap captureOf(const Picture& picture) {
    Bitmap bitmap;
    bitmap.createBlank(picture.width(), picture.height(), 24);
    for (std::int32_t y = 0; y < picture.height(); ++y) {
        for (std::int32_t x = 0; x < picture.width(); ++x) {
            bitmap.setPixel(x, y, picture.at(x - picture.frame().x, y - picture.frame().y));
        }
    }
    return bitmap;
}

PanelSight judge(const Picture& picture, const CaptureView& view = {}) {
    const std::optional<Point> corner =
        panelCornerIn({picture.frame().x, picture.frame().y}, picture.width(), picture.height());
    if (!corner) return PanelSight::OutOfCapture;
    return judgePanel(captureOf(picture), *corner, view);
}

TEST(BoardPanelTest, TheTwinsBoardShowsThePanelInEveryFrame) {
    for (const Point frame : {synthetic::kNoFrame, synthetic::kClassicFrame, Point{8, 31}}) {
        SCOPED_TRACE(testing::Message() << "frame (" << frame.x << ", " << frame.y << ")");
        EXPECT_EQ(judge(Picture(synthetic::gridOf(kTiles), synthetic::framedWindow(frame))), PanelSight::Shown);
        EXPECT_EQ(judge(Picture(practice::Grid{}, synthetic::framedWindow(frame))), PanelSight::Shown);
        EXPECT_EQ(judge(Picture(practice::Grid{}, synthetic::panelFit(frame))), PanelSight::Shown);
        const synthetic::WindowShape fit = synthetic::panelFit(frame);
        EXPECT_EQ(judge(Picture(practice::Grid{}, {frame, fit.width - 1, fit.height})), PanelSight::OutOfCapture);
        EXPECT_EQ(judge(Picture(practice::Grid{}, {frame, fit.width, fit.height - 1})), PanelSight::OutOfCapture);
    }
}

// One pixel changed, at each part of the ring: no board. Just inside the ring,
// where the game draws (bevels, the countdown), a change decides nothing.
TEST(BoardPanelTest, EveryRingPixelCountsAndNothingInsideIt) {
    const struct {
        std::int32_t x;
        std::int32_t y;
        PanelSight sight;
    } cases[] = {
        {9, 179, PanelSight::NotShown},   {604, 179, PanelSight::NotShown}, {300, 180, PanelSight::NotShown},
        {300, 570, PanelSight::NotShown}, {14, 571, PanelSight::NotShown},  {300, 588, PanelSight::NotShown},
        {604, 589, PanelSight::NotShown}, {9, 400, PanelSight::NotShown},   {603, 300, PanelSight::NotShown},
        {604, 580, PanelSight::NotShown}, {10, 400, PanelSight::Shown},     {602, 300, PanelSight::Shown},
        {300, 181, PanelSight::Shown},    {300, 569, PanelSight::Shown},    {300, 572, PanelSight::Shown},
        {300, 587, PanelSight::Shown},    {8, 400, PanelSight::Shown},      {605, 400, PanelSight::Shown},
        {300, 178, PanelSight::Shown},    {300, 590, PanelSight::Shown},
    };
    int notShown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "client (" << c.x << ", " << c.y << ")");
        Picture picture(synthetic::gridOf(kTiles));
        picture.set(c.x, c.y, picture.at(c.x, c.y) ^ 0x000100);
        EXPECT_EQ(judge(picture), c.sight);
        notShown += c.sight == PanelSight::NotShown;
    }
    EXPECT_EQ(notShown, 10);
}

// The ring is one colour near the panel's: a display that rounds the colour
// changes it all alike; a panel of another colour is another picture.
TEST(BoardPanelTest, TheRingIsOneColourNearThePanels) {
    const struct {
        const char* what;
        std::uint32_t colour;
        PanelSight sight;
    } cases[] = {
        {"16-bit rounding", 0x704D31, PanelSight::Shown},     // (49, 77, 112)
        {"8 off in red", 0x704C38, PanelSight::Shown},         // (56, 76, 112)
        {"9 off in red", 0x704C39, PanelSight::NotShown},      // (57, 76, 112)
        {"9 off in blue", 0x794C30, PanelSight::NotShown},     // (48, 76, 121)
        {"white", 0xFFFFFF, PanelSight::NotShown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Picture picture(synthetic::gridOf(kTiles));
        picture.recolour(synthetic::kPanelColour, c.colour);
        EXPECT_EQ(judge(picture), c.sight);
    }
}

// What another window covers, or what lies beyond the screen's edge, is
// excused; the rest of the ring is judged, and too little of it tells nothing.
TEST(BoardPanelTest, HiddenPartsAreExcusedAndTheRestJudged) {
    Picture covered(synthetic::gridOf(kTiles));
    covered.fill(0, 150, 800, 400, 0xD0D0D0);  // a window over rows 1-6, the whole width
    const CaptureView cover{std::nullopt, {{0, 150, 800, 400}}};
    EXPECT_EQ(judge(covered), PanelSight::NotShown) << "unexcused, the cover breaks the ring";
    EXPECT_EQ(judge(covered, cover), PanelSight::Shown);
    Picture coveredAndOff = covered;
    coveredAndOff.set(300, 589, 0);
    EXPECT_EQ(judge(coveredAndOff, cover), PanelSight::NotShown) << "the ring in view still counts";

    Picture offScreen(synthetic::gridOf(kTiles));
    offScreen.fill(0, 500, 800, 600, 0);  // below the screen's edge the capture is black
    EXPECT_EQ(judge(offScreen, {Rect{-100, -100, 1000, 500}, {}}), PanelSight::Shown);

    const struct {
        const char* what;
        CaptureView view;
        PanelSight sight;
    } hidden[] = {
        {"all of it covered", {std::nullopt, {{0, 0, 800, 600}}}, PanelSight::Hidden},
        {"63 ring pixels in view", {Rect{0, 0, 72, 600}, {{0, 0, 800, 589}}}, PanelSight::Hidden},
        {"64 ring pixels in view", {Rect{0, 0, 73, 600}, {{0, 0, 800, 589}}}, PanelSight::Shown},
    };
    Picture white = Picture::plain(0xFFFFFF);
    white.paintPanelRing();
    for (const auto& c : hidden) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(judge(white, c.view), c.sight);
    }
}

// The read asks what lies over the window only when the ring does not show
// whole; a window hidden in part where its ring is off is no board it can see,
// one in plain view is not the board.
TEST(BoardPanelTest, TheReadAsksForTheViewOnlyWhenTheRingFails) {
    fake::FakePlatform platform;
    ReaderState reader;
    reader.screenImage = std::make_unique<Bitmap>();
    SolverState solver;
    createBoard(solver);
    Picture picture(synthetic::gridOf(kTiles));
    const WindowHandle window = synthetic::addPictureWindow(platform, picture);
    int asked = 0;
    CaptureView answer;
    const CaptureViewLookup lookup = [&](WindowHandle, const Rect&) {
        ++asked;
        return answer;
    };

    EXPECT_EQ(readBoard(platform, reader, solver, window, lookup), BoardRead::Board);
    EXPECT_EQ(asked, 0);

    picture.fill(0, 150, 800, 400, 0xD0D0D0);
    platform.window(window).pixels = picture.pixels();
    EXPECT_EQ(readBoard(platform, reader, solver, window, lookup), BoardRead::NotTheBoard) << "nothing said to cover it";
    EXPECT_EQ(asked, 1);
    answer.covers = {{0, 150, 800, 400}};
    EXPECT_EQ(readBoard(platform, reader, solver, window, lookup), BoardRead::Board);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(solver.board->cell(CellPos{1, 11}).typeId, 1) << "the row in sight is read";

    answer.covers = {{0, 150, 800, 300}};  // covers less than the picture shows covered
    EXPECT_EQ(readBoard(platform, reader, solver, window, lookup), BoardRead::NoBoard);
    EXPECT_EQ(reader.lastSight, PanelSight::Hidden);
    EXPECT_EQ(solver.board->cell(CellPos{1, 11}).typeId, 0) << "no board: every cell empty";
}

}  // namespace
}  // namespace morvish
