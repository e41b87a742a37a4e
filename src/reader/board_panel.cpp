/*
 * Judges whether a capture shows the board panel by its ring. judgePanel first passes the six full
 * ring rows, then the three ring columns of every other row, to one RingCheck. RingCheck takes its
 * colour from the first ring pixel in view, which must be near the panel's, and then demands exact
 * equality. CaptureView excuses pixels outside the screen or under a cover. The verdict is Hidden
 * when fewer than kRingPixelsToJudge pixels were in view.
 */
#include "reader/board_panel.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace morvish {

namespace {

constexpr std::int32_t kPanelWidth = kPanelRight - kPanelLeft;    // 596
constexpr std::int32_t kPanelHeight = kPanelBottom - kPanelTop;  // 411

// The ring's rows and columns, from the panel's corner: client rows 179-180,
// 570-571 and 588-589, client columns 9 and 603-604.
constexpr std::array<std::int32_t, 6> kRingRows = {0, 1, 391, 392, 409, 410};
constexpr std::array<std::int32_t, 3> kRingColumns = {0, 594, 595};

bool inside(const Rect& r, std::int32_t x, std::int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Edges are exclusive, so rectangles that only touch do not overlap.
bool overlaps(const Rect& r, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    return r.left < right && left < r.right && r.top < bottom && top < r.bottom;
}

bool isRingRow(std::int32_t dy) {
    for (std::int32_t row : kRingRows) {
        if (row == dy) return true;
    }
    return false;
}

// The bytes promote to int before subtracting, so nothing wraps; a blue of 105 lies 7 away and
// passes.
bool nearPanelColour(const std::uint8_t* bgr) {
    return std::abs(bgr[0] - kPanelBlue) <= kPanelColourTolerance &&
           std::abs(bgr[1] - kPanelGreen) <= kPanelColourTolerance &&
           std::abs(bgr[2] - kPanelRed) <= kPanelColourTolerance;
}

// The ring's pixels in view: the first sets the colour, which must be the
// panel's; every later one must equal it. With nothing excused, a run of
// pixels is compared with the colour repeated, at once.
class RingCheck {
public:
    // With no screen and no covers nothing can be hidden, so pass never asks the view.
    explicit RingCheck(const CaptureView& view) : view_(view), excuses_(view.screen || !view.covers.empty()) {}

    // Pixels x .. x + count - 1 of row y (at most a panel's width), as blue, green, red bytes.
    bool pass(std::int32_t x, std::int32_t y, std::int32_t count, const std::uint8_t* bgr) {
        // count may not exceed kPanelWidth, since the one-memcmp path compares against repeated_,
        // which holds that many copies.
        const std::size_t bytes = 3 * static_cast<std::size_t>(count);
        const bool partHidden = excuses_ && view_.hidesPartOfRun(x, y, count);
        if (!partHidden && judged_ > 0) {
            if (std::memcmp(bgr, repeated_.data(), bytes) != 0) return false;
            judged_ += count;
            return true;
        }
        for (std::int32_t i = 0; i < count; ++i, bgr += 3) {
            // A hidden pixel neither sets the colour nor counts as judged.
            if (partHidden && view_.hides(x + i, y)) continue;
            if (judged_ == 0) {
                if (!nearPanelColour(bgr)) return false;
                // Only the first pixel gets the tolerance. Filling repeated_ with its colour lets
                // later unhidden runs take the memcmp path.
                for (std::size_t at = 0; at < repeated_.size(); at += 3) std::memcpy(&repeated_[at], bgr, 3);
            } else if (std::memcmp(bgr, repeated_.data(), 3) != 0) {
                return false;
            }
            ++judged_;
        }
        return true;
    }

    std::int32_t judged() const { return judged_; }

private:
    const CaptureView& view_;
    const bool excuses_;
    std::array<std::uint8_t, 3 * kPanelWidth> repeated_{};
    std::int32_t judged_ = 0;
};

}  // namespace

bool CaptureView::hides(std::int32_t x, std::int32_t y) const {
    if (screen && !inside(*screen, x, y)) return true;
    for (const Rect& cover : covers) {
        if (inside(cover, x, y)) return true;
    }
    return false;
}

bool CaptureView::hidesPartOfRun(std::int32_t x, std::int32_t y, std::int32_t count) const {
    // Any part of the run past a screen edge counts as hidden. right is exclusive, so x + count
    // may equal it.
    if (screen && (y < screen->top || y >= screen->bottom || x < screen->left || x + count > screen->right)) {
        return true;
    }
    for (const Rect& cover : covers) {
        if (overlaps(cover, x, y, x + count, y + 1)) return true;
    }
    return false;
}

bool CaptureView::hidesPartOfPanel(std::int32_t panelLeft, std::int32_t panelTop) const {
    const std::int32_t right = panelLeft + kPanelWidth;
    const std::int32_t bottom = panelTop + kPanelHeight;
    // The whole panel must lie inside the screen.
    if (screen && (screen->left > panelLeft || screen->top > panelTop || screen->right < right ||
                   screen->bottom < bottom)) {
        return true;
    }
    for (const Rect& cover : covers) {
        if (overlaps(cover, panelLeft, panelTop, right, bottom)) return true;
    }
    return false;
}

std::optional<Point> panelCornerIn(WindowFrame frame, std::int32_t width, std::int32_t height) {
    // Summed in 64 bits so no frame offset can overflow. A frame at (0, 0) in an 800 x 600 capture
    // gives (9, 179), since 9 + 596 <= 800 and 179 + 411 <= 600.
    const std::int64_t left = frame.x + kPanelLeft;
    const std::int64_t top = frame.y + kPanelTop;
    if (left < 0 || top < 0 || left + kPanelWidth > width || top + kPanelHeight > height) return std::nullopt;
    return Point{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top)};
}

PanelSight judgePanel(const Bitmap& capture, Point corner, const CaptureView& view) {
    // Checked again so that any corner, not only panelCornerIn's, stays inside the capture.
    if (capture.empty() || corner.x < 0 || corner.y < 0 || corner.x + kPanelWidth > capture.width() ||
        corner.y + kPanelHeight > capture.height()) {
        return PanelSight::OutOfCapture;
    }
    RingCheck ring(view);
    std::array<std::uint8_t, 3 * kPanelWidth> buffer{};
    // The panel's part of row y, as blue, green, red bytes: in place in a capture.
    const auto panelRow = [&](std::int32_t y) {
        // A row readable in place is used directly. Otherwise it is copied into buffer, which the
        // next call overwrites, so each row must be used before the next is fetched.
        if (const std::uint8_t* row = capture.rowBgr(y)) return row + 3 * static_cast<std::size_t>(corner.x);
        capture.readPixelsBgr(corner.x, y, kPanelWidth, buffer.data());
        return static_cast<const std::uint8_t*>(buffer.data());
    };
    for (std::int32_t dy : kRingRows) {
        const std::int32_t y = corner.y + dy;
        // Returns at the first ring row that fails.
        if (!ring.pass(corner.x, y, kPanelWidth, panelRow(y))) return PanelSight::NotShown;
    }
    for (std::int32_t dy = 0; dy < kPanelHeight; ++dy) {
        // The column pixels of ring rows were judged in the row pass; passing them again would
        // count them twice.
        if (isRingRow(dy)) continue;
        const std::int32_t y = corner.y + dy;
        const std::uint8_t* row = panelRow(y);
        for (std::int32_t dx : kRingColumns) {
            if (!ring.pass(corner.x + dx, y, 1, row + 3 * dx)) return PanelSight::NotShown;
        }
    }
    // A ring mostly under covers, say 50 pixels in view, gives Hidden rather than Shown.
    return ring.judged() >= kRingPixelsToJudge ? PanelSight::Shown : PanelSight::Hidden;
}

}  // namespace morvish
