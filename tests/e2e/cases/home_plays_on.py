"""One Home plays on while the game draws over its own board: a tile the player has selected
(framed, without its bevel), the sparkles of the pair the player has just removed, the combo text
of two quick removals. The first read then sees tiles that match nothing and sparkles where cells
are empty, so its burst leaves tiles; Morvish watches the game until its picture settles and
plays on. Each Home must leave what the prediction leaves on the undisturbed board: nothing."""
from dataclasses import dataclass

from morvish_e2e import config
from morvish_e2e.registry import case, check, report
from morvish_e2e.replay import can_link, replay
from morvish_e2e.steps import predict_clicks, press_home, start_clearable_game, start_morvish, wait_home_end
from morvish_e2e.waiting import E2EFailure, wait_until

from .faults import settle
from .solving import SEEDS

ATTEMPTS = 3  # a Home that came too late for the disturbance is tried again on the next seed
# A tile of a kind of its own: how a tile drawn over reads, for the seeds' choice below.
DRAWN_OVER = 1000


def cell_of(point):
    """The cell whose click point (31 c - 2, 34 r + 163) this is."""
    x, y = point
    return (x + 2) // 31, (y - 163) // 34


def pairs_of(clicks):
    return [(cell_of(clicks[i]), cell_of(clicks[i + 1])) for i in range(0, len(clicks), 2)]


def without(board, cells):
    """The board with `cells` emptied."""
    board = [list(row) for row in board]
    for column, row in cells:
        board[row - 1][column - 1] = 0
    return board


def tiles(board):
    return sum(1 for row in board for value in row if value)


def clears(session, board, name):
    """Whether the burst clears `board` (its prediction clicks every tile)."""
    return len(predict_clicks(session, board, name=name)) == tiles(board)


def drawn_over(board, cells):
    """The board as a read that sees `cells` drawn over sees it: each one a tile of its own kind."""
    board = [list(row) for row in board]
    for number, (column, row) in enumerate(cells):
        board[row - 1][column - 1] = DRAWN_OVER + number
    return board


def removed_by(board, clicks):
    """The board less every pair the clicks remove, in order."""
    return without(board, [cell_of(point) for point in clicks])


def cleared_despite(session, board, cells, name):
    """Whether the disturbance matters and the watch can mend it: a first burst on `board` read
    with `cells` drawn over (each a tile of a kind of its own) leaves tiles, and a second burst
    on the plain picture of what it left clears them."""
    first = predict_clicks(session, drawn_over(board, cells), name=f"{name}-drawn-over")
    rest = removed_by(board, first)
    matters = tiles(rest) > 0
    return matters and len(predict_clicks(session, rest, name=f"{name}-rest")) == tiles(rest)


def burst_clicks(played, after_ms):
    return [click for click in played.clicks if click.ms >= after_ms]


def check_cleared_by_one_home(session, morvish, game, sent):
    """The Home ends with the board cleared, every removal legal, no click on an emptied cell, and
    the label's usual text. Returns the game's log and the replay."""
    played = wait_home_end(morvish, game, config.LABEL_HOME)
    judged = replay(game.wait_settled())
    check(not judged.problems, "; ".join(judged.problems[:5]))
    check(played.solved_ms is not None and judged.tiles_left() == 0,
          f"one Home left {judged.tiles_left()} tiles; the label reads {morvish.label_text()!r}")
    check(not [c for c in burst_clicks(game.game(), sent) if c in judged.stale_clicks],
          f"Morvish clicked cells already emptied: {[c.cell for c in judged.stale_clicks[:5]]}")
    settle(session, morvish)
    check(morvish.label_text() == config.LABEL_HOME, f"the label reads {morvish.label_text()!r}")
    return game.game(), judged


def gaps(clicks, longer_than_ms=100):
    """The pauses between Morvish's bursts: where the clicks stop for longer than a tick's."""
    return [b.ms - a.ms for a, b in zip(clicks, clicks[1:]) if b.ms - a.ms > longer_than_ms]


@case(time_limit=420)
def home_with_tile_selected(session):
    """The player has clicked a tile: the game frames it. The first read sees that tile as a kind
    of its own and its partner without a partner; the burst's first click takes the selection
    away, the watch reads the plain tile again, and a second burst removes the pair."""
    morvish = start_morvish(session)
    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    game.wait_painted()
    board = game.game().board
    first_burst_kind = board[cell_of(predicted[0])[1] - 1][cell_of(predicted[0])[0] - 1]
    # A tile of another kind than the first pair the burst plays, so its first click only moves
    # the selection.
    selected = next(cell for cell in map(cell_of, reversed(predicted))
                    if board[cell[1] - 1][cell[0] - 1] != first_burst_kind)
    game.click_as_player(selected)
    check(game.game().selections and game.game().selections[-1].cell == selected,
          f"the game did not log the selection of {selected}")
    game.wait_painted()
    session.keep_picture("selected-before-home.png")

    sent = press_home(session, game)
    played, judged = check_cleared_by_one_home(session, morvish, game, sent)
    clicks = burst_clicks(played, sent)
    before = [e for e in played.events if getattr(e, "ms", 0) < clicks[0].ms]
    check(before[-1].cell == selected, f"the game's last event before Home was {before[-1]}, not the selection")
    check(gaps(clicks), "all clicks came in one burst: the first read did not see the selection")
    report(f"seed {seed}: {selected} selected before Home; one Home removed {judged.removed_pairs} pairs in "
           f"{len(gaps(clicks)) + 1} bursts (pauses {gaps(clicks)} ms); Home -> first click "
           f"{clicks[0].ms - sent} ms, last {clicks[-1].ms - sent} ms")


def linked_pairs(board, pairs, count, avoid=()):
    """The first `count` of `pairs` that a player can remove one after the other from `board`,
    leaving out those touching `avoid`."""
    board, chosen = [list(row) for row in board], []
    for first, second in pairs:
        if len(chosen) == count:
            break
        if {first, second} & set(avoid) or not can_link(board, first, second):
            continue
        chosen.append((first, second))
        board = without(board, (first, second))
    return chosen


def start_game_for_disturbance(session, seeds, player_choices, disturbed_cells):
    """A seeded game and the pairs the player removes first (one of `player_choices(board,
    predicted pairs)`): a Home on what they leave clears it, also when its first read sees
    `disturbed_cells(player's cells)` drawn over, and that read leaves tiles a plain one would
    have played. Returns the game, its seed and the player's pairs."""
    for seed in seeds:
        try:
            game, predicted, _ = start_clearable_game(session, [seed], types=24, tiles=176)
        except E2EFailure:
            continue
        board = game.game().board
        for number, player_pairs in enumerate(player_choices(board, pairs_of(predicted))):
            played_cells = [cell for pair in player_pairs for cell in pair]
            after = without(board, played_cells)
            name = f"seed-{seed}-choice-{number}"
            if clears(session, after, f"{name}-after") and \
                    cleared_despite(session, after, disturbed_cells(played_cells), name):
                return game, seed, player_pairs
        game.close()
    raise E2EFailure("no seed left gives a board where the disturbance matters")


def play_pairs(game, pairs):
    """The player removes `pairs` with the mouse, one click after the other."""
    removals = len(game.game().removals)
    game.click_as_player(*[cell for pair in pairs for cell in pair])
    wait_until(lambda: len(game.game().removals) >= removals + len(pairs), 10, f"the game to remove {pairs}",
               interval=0.02)


def running_effect(game, kind):
    return next((e for e in reversed(game.game().effects) if e.kind == kind), None)


@dataclass
class DisturbedHome:
    seed: int
    player_pairs: list
    played: object   # the game's log once the Home has ended
    judged: object   # its replay
    sent: int        # Unix ms just before Home went out
    clicks: list     # Morvish's clicks, from Home on


def home_while_disturbed(session, morvish, player_choices, disturbed_cells, before_home, too_late, what):
    """The player removes pairs (see start_game_for_disturbance), `before_home(game)` waits for the
    moment, Home goes out, and the one Home must clear the board. `too_late(home)` says why the
    Home came after the disturbance had gone (None: in time); then the next seed is tried."""
    seeds = iter(SEEDS)
    for attempt in range(1, ATTEMPTS + 1):
        game, seed, player_pairs = start_game_for_disturbance(session, seeds, player_choices, disturbed_cells)
        game.wait_painted()
        play_pairs(game, player_pairs)
        before_home(game)
        sent = press_home(session, focus_xid=game.xid)  # the game is in front since the player's clicks
        played, judged = check_cleared_by_one_home(session, morvish, game, sent)
        home = DisturbedHome(seed, player_pairs, played, judged, sent, burst_clicks(played, sent))
        late = too_late(home)
        if late is None:
            check(gaps(home.clicks), f"all clicks came in one burst: the first read did not see {what}")
            return home
        report(f"attempt {attempt}: {late}")
        game.close()
    raise E2EFailure(f"in {ATTEMPTS} attempts Home never came while {what} was there")


def pauses(home):
    return f"{len(gaps(home.clicks)) + 1} bursts (pauses {gaps(home.clicks)} ms)"


def player_sparkle(home):
    return next(e for e in home.played.effects if e.kind == "sparkle" and set(e.cells) == set(home.player_pairs[0]))


@case(time_limit=600)
def home_during_players_sparkles(session):
    """The player removes a pair and presses Home at once: its sparkles still play over the two
    empty cells, which read as tiles and block the paths through them. The watch waits until they
    have gone and plays on."""
    morvish = start_morvish(session)

    def too_late(home):
        sparkle, first = player_sparkle(home), home.clicks[0].ms
        if first < sparkle.end_ms:
            return None
        return (f"Home's first click came {first - sparkle.end_ms} ms after the sparkles (removal -> Home "
                f"{home.sent - home.played.removals[0].ms} ms, Home -> first click {first - home.sent} ms)")

    home = home_while_disturbed(session, morvish, lambda board, pairs: [[p] for p in pairs if can_link(board, *p)],
                                lambda cells: cells, lambda game: None, too_late, "the player's sparkles")
    sparkle = player_sparkle(home)
    report(f"seed {home.seed}: the player removed {home.player_pairs[0]}; Home's first click "
           f"{home.clicks[0].ms - sparkle.start_ms} ms into its sparkles (they ended after "
           f"{sparkle.end_ms - sparkle.start_ms} ms); one Home removed {home.judged.removed_pairs - 1} pairs in "
           f"{pauses(home)}")


# The combo text of a short run ("连击 2", client x 208..306, y 454..486) lies over the samples of
# columns 7-10 of rows 8 and 9.
COMBO_CELLS = [(column, row) for row in (8, 9) for column in range(7, 11)]


@case(time_limit=600)
def home_under_combo_text(session):
    """The player removes two pairs in quick succession: the game shows its combo text over rows 8
    and 9 for a second. Home comes once the sparkles have gone and while the text is still up: the
    tiles under it read as kinds of their own. The watch waits until the text has gone and plays
    on."""
    morvish = start_morvish(session)

    def sparkles_gone(game):
        wait_until(lambda: running_effect(game, "combo"), 10, "the game's combo text")
        wait_until(lambda: all(e.end_ms is not None for e in game.game().effects if e.kind == "sparkle"), 10,
                   "the player's sparkles to end", interval=0.01)

    def too_late(home):
        # The combo text the player's removals started (Morvish's own removals may keep it up).
        combo = next(e for e in home.played.effects if e.kind == "combo" and e.start_ms < home.sent)
        sparkles_end = max(e.end_ms for e in home.played.effects if e.kind == "sparkle" and e.start_ms < home.sent)
        first = home.clicks[0].ms
        if sparkles_end <= home.sent and first < combo.end_ms:
            return None
        return (f"Home's first click came {first - combo.end_ms} ms after the combo text (combo -> Home "
                f"{home.sent - combo.start_ms} ms, Home -> first click {first - home.sent} ms)")

    home = home_while_disturbed(session, morvish,
                                lambda board, pairs: [linked_pairs(board, pairs, 2, avoid=COMBO_CELLS)],
                                lambda cells: [c for c in COMBO_CELLS if c not in cells], sparkles_gone, too_late,
                                "the combo text alone")
    last_by_hand = home.played.removals[1].ms
    report(f"seed {home.seed}: the player removed {home.player_pairs}; Home's first click "
           f"{home.clicks[0].ms - last_by_hand} ms after the second of them, the sparkles gone, the combo text up "
           f"(it goes a second after the last removal); one Home removed {home.judged.removed_pairs - 2} pairs in "
           f"{pauses(home)}")
