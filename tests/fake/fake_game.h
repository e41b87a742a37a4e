// The practice game's twin in memory, for native tests of what Home does over
// time: a frameless 800 x 600 game window on the fake platform whose picture is
// the twin painter's, which takes the clicks posted to it a while after they
// come (as a game takes its queue and repaints), removes linked pairs by the
// game's own rules, and can show what a player's game shows over the tiles: a
// selected tile, the lightning along a removed pair's link and the puffs over its
// tiles, a combo text, a cover. Like the game's --repaint-lag, its picture can
// show the removals one after another while the board has them all at once.
// Time is virtual: the test moves it on with advance(), and the platform's tick count with it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board_effects.h"
#include "board_grid.h"
#include "fake/fake_platform.h"
#include "game_model.h"
#include "picture_lag.h"
#include "twin_layout.h"

namespace morvish::fake {

class FakeGame {
public:
    // The game on screen with its outer corner at `corner`.
    FakeGame(FakePlatform& platform, const practice::Grid& layout, Point corner = {100, 50});

    WindowHandle window() const { return window_; }
    // The board, which takes every click at once; the picture may show it later (lagPicture).
    const practice::Grid& grid() const { return model_.grid(); }
    std::int64_t now() const { return now_; }

    // Clicks are taken this long after they were posted (the first advance()
    // that reaches it); 0 takes them at the next advance().
    void setClickDelay(std::int64_t ms) { clickDelayMs_ = ms; }
    // A game that never takes a click (hanging, or its input dropped).
    void ignoreClicks() { ignoresClicks_ = true; }
    // A slow game: it takes at most `clicks` of the clicks due at each advance()
    // and keeps the rest queued, so its picture follows a burst by degrees.
    void takeSlowly(int clicks) { takesPerAdvance_ = clicks; }
    // Removals start their lightning, puffs and combo runs, as the game does; off: a removed
    // pair is panel as soon as the picture shows it.
    void showEffects(bool on) { showsEffects_ = on; }
    // The picture shows each removal `ms` after the one before (the first at once when none
    // waits and the last came `ms` or longer ago), while the board has it at once; 0: at once.
    // For a new lag, set before any removal.
    void lagPicture(std::int64_t ms);

    // Virtual time passes: clicks due are taken, effects move on, the picture follows.
    void advance(std::int64_t ms);

    // What a player leaves on the board before Home: a click on a tile (it becomes the selection)...
    void playerClicks(practice::CellPos cell);
    // ... or a pair removed by hand just now (its lightning and puffs, and a combo run).
    void playerRemoves(practice::CellPos first, practice::CellPos second);
    // A plain window over part of the game (client coordinates), topmost; none: gone.
    void cover(std::optional<practice::PixelRect> area, std::uint32_t colour = 0xD0D0D0);
    // The combo text, as after a quick run of removals (for `forMs`).
    void showCombo(int count, std::int64_t forMs);

    // The clicks the game took, as cells (0 0 outside the board), in order.
    const std::vector<practice::CellPos>& takenClicks() const { return taken_; }
    // Whether the picture now shows a lightning, a puff or a combo text.
    bool drawingEffects() const;
    // Whether the picture shows every removal the board has made.
    bool pictureCaughtUp() const { return picture_.caughtUp(); }

private:
    struct PendingClick {
        std::int64_t postedAt = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    void collectPostedClicks();
    void take(std::int32_t x, std::int32_t y);
    void revealDue();
    void repaint();

    FakePlatform& platform_;
    WindowHandle window_ = 0;
    practice::GameModel model_;
    practice::BoardEffects effects_;
    practice::PictureLag picture_;
    std::int64_t now_ = 1000;
    std::int64_t clickDelayMs_ = 0;
    bool ignoresClicks_ = false;
    std::optional<int> takesPerAdvance_;
    bool showsEffects_ = true;
    std::size_t postsSeen_ = 0;
    std::vector<PendingClick> pending_;
    std::vector<practice::CellPos> taken_;
    std::optional<practice::PixelRect> cover_;
    std::uint32_t coverColour_ = 0;
    WindowHandle coverWindow_ = 0;
    int forcedCombo_ = 0;
    std::int64_t forcedComboUntil_ = 0;
};

}  // namespace morvish::fake
