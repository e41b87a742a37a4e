/*
 * Drives the practice-game twin on the fake platform in virtual time. Clicks arrive as
 * WM_LBUTTONDOWN messages in the platform's posted list; advance() stamps new ones, takes those
 * whose delay has passed, hands each to the GameModel for the board rules and to the PictureLag
 * for when the picture shows a removal, starts effects for reveals that came due, and repaints.
 * Every public change ends in repaint(), which paints the scene into the game window's pixels and
 * then the cover over them.
 */
#include "fake/fake_game.h"

#include <algorithm>

#include "gamewin/window_finder.h"
#include "platform/win32_values.h"
#include "twin_painter.h"

namespace morvish::fake {

namespace {

// The painter's 0x00RRGGBB as the fake's colour value, red + green * 256 + blue * 65536.
std::uint32_t colourValue(std::uint32_t rgb) {
    // E.g. 0x00112233 (red 0x11, green 0x22, blue 0x33) becomes 0x00332211.
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

}  // namespace

FakeGame::FakeGame(FakePlatform& platform, const practice::Grid& layout, Point corner)
    : platform_(platform), model_(layout) {
    // The picture starts out showing the layout as it is.
    picture_.reset(layout);
    FakeWindow game;
    game.title = kGameTitleFragment;
    game.rect = {corner.x, corner.y, corner.x + practice::kClientWidth, corner.y + practice::kClientHeight};
    game.clientOrigin = corner;  // frameless: the client area is the whole window
    window_ = platform_.addWindow(game);
    // Posts made before the game existed are not its clicks.
    postsSeen_ = platform_.posted.size();
    repaint();
}

void FakeGame::advance(std::int64_t ms) {
    // Collected before time moves on, so a click posted before this call is stamped with the old
    // time; with delay 0 it is taken in this same advance.
    collectPostedClicks();
    now_ += ms;
    platform_.tickCount += static_cast<std::uint32_t>(ms);  // one clock for the game and the system
    if (!ignoresClicks_) {
        // With delay 30, a click seen at 1000 is not due after advance(20) at 1020 and is taken by
        // the advance that reaches 1030.
        auto due = [&](const PendingClick& click) { return click.postedAt + clickDelayMs_ <= now_; };
        int taken = 0;
        std::vector<PendingClick> waiting;
        for (const PendingClick& click : pending_) {
            // Clicks over the per-advance cap stay queued with the not-yet-due ones, in their
            // order.
            if (!due(click) || (takesPerAdvance_ && taken == *takesPerAdvance_)) {
                waiting.push_back(click);
                continue;
            }
            take(click.x, click.y);
            ++taken;
        }
        pending_ = std::move(waiting);
    }
    // Reveals run after the clicks so removals taken just now can show in this same repaint.
    revealDue();
    practice::EffectChanges changes;
    effects_.advance(now_, changes);
    repaint();
}

void FakeGame::lagPicture(std::int64_t ms) {
    // A fresh lag synchronised with the board as it is now; reveals the old one still held are
    // dropped.
    picture_ = practice::PictureLag(ms);
    picture_.reset(model_.grid());
    repaint();
}

void FakeGame::playerClicks(practice::CellPos cell) {
    const practice::PixelRect face = practice::faceRect(cell);
    // A point 15 px in from the face's top-left, taken at once: player clicks skip the posted
    // queue and the click delay.
    take(face.left + 15, face.top + 15);
    repaint();
}

void FakeGame::playerRemoves(practice::CellPos first, practice::CellPos second) {
    playerClicks(first);
    playerClicks(second);
}

void FakeGame::cover(std::optional<practice::PixelRect> area, std::uint32_t colour) {
    cover_ = area;
    coverColour_ = colour;
    // Any earlier cover window goes first, so at most one exists.
    if (coverWindow_ != 0) platform_.removeWindow(coverWindow_);
    coverWindow_ = 0;
    if (area) {
        // A window of its own, topmost: the capture shows it in the game's place, and the
        // window list says it lies there.
        const Rect game = platform_.window(window_).rect;
        FakeWindow plain;
        plain.title = "cover";
        // Client coordinates become screen ones by the game's corner, which is its client origin
        // because the game is frameless.
        plain.rect = {game.left + area->left, game.top + area->top, game.left + area->right, game.top + area->bottom};
        plain.clientOrigin = {plain.rect.left, plain.rect.top};
        coverWindow_ = platform_.addWindow(plain);
        // The new window, expected at the back of zOrder after addWindow, is moved to the front.
        platform_.zOrder.pop_back();
        platform_.zOrder.insert(platform_.zOrder.begin(), coverWindow_);
    }
    repaint();
}

void FakeGame::showCombo(int count, std::int64_t forMs) {
    forcedCombo_ = count;
    // Counted from the current virtual time; repaint shows the larger of this and the effects' own
    // combo.
    forcedComboUntil_ = now_ + forMs;
    repaint();
}

bool FakeGame::drawingEffects() const {
    return effects_.drawing() || effects_.combo() > 0 || now_ < forcedComboUntil_;
}

// Posts since the last look are stamped with the time they are first seen.
void FakeGame::collectPostedClicks() {
    // postsSeen_ indexes the next unread post, so each post is looked at once.
    for (; postsSeen_ < platform_.posted.size(); ++postsSeen_) {
        const PostedMessage& message = platform_.posted[postsSeen_];
        if (message.window != window_ || message.message != win32::WM_LBUTTONDOWN) continue;
        const auto lParam = static_cast<std::uint32_t>(message.lParam);
        // lParam carries x in its low word and y in its high word, each signed so negative client
        // coordinates survive: 0x00C80064 gives x 100, y 200.
        pending_.push_back({now_, static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>(lParam >> 16)});
    }
}

void FakeGame::take(std::int32_t x, std::int32_t y) {
    const std::optional<practice::CellPos> cell = practice::cellAt(x, y);
    // A click outside the board is recorded as 0 0 while the model gets no cell.
    taken_.push_back(cell.value_or(practice::CellPos{0, 0}));
    const practice::ClickOutcome outcome = model_.click(cell);
    // The removal goes to the picture stamped with now_, and the lag decides when it shows.
    if (outcome.removed) picture_.pairRemoved(now_, {outcome.removedFirst, outcome.removedSecond, outcome.linkPath});
    revealDue();
}

// Virtual time jumps, so each removal's drawings start at the time it was due, as in a game
// woken exactly on time.
void FakeGame::revealDue() {
    const practice::Reveals due = picture_.takeDue(now_);
    // takeDue runs even with effects off, so the picture still catches up; only the effects are
    // skipped.
    if (!showsEffects_) return;
    for (const practice::Reveals::Reveal& reveal : due.reveals) {
        practice::EffectChanges changes;
        // Each effect starts at its reveal's due time, not at now_.
        effects_.pairRemoved(reveal.due, reveal.pair, changes);
    }
}

void FakeGame::repaint() {
    practice::TwinScene scene;
    scene.grid = &picture_.shown();
    scene.selection = model_.selection();
    scene.lightnings = effects_.lightnings();
    scene.puffs = effects_.puffs();
    scene.combo = std::max(effects_.combo(), now_ < forcedComboUntil_ ? forcedCombo_ : 0);
    scene.countdownLeft = effects_.countdownLeft();
    scene.countdownTotal = effects_.countdownTotal();
    practice::PixelBuffer picture(practice::kClientWidth, practice::kClientHeight);
    practice::paintTwin(picture, scene);
    std::vector<std::uint32_t>& pixels = platform_.window(window_).pixels;
    pixels.resize(picture.pixels.size());
    std::transform(picture.pixels.begin(), picture.pixels.end(), pixels.begin(), colourValue);
    if (cover_) {
        // A plain window in front: its colour is a colour value already.
        const practice::PixelRect area = practice::intersection(*cover_, {0, 0, picture.width, picture.height});
        for (int y = area.top; y < area.bottom; ++y) {
            // Rows are width pixels long: pixel x,y sits at y * width + x.
            std::fill_n(&pixels[static_cast<std::size_t>(y) * picture.width + area.left], area.width(), coverColour_);
        }
    }
}

}  // namespace morvish::fake
