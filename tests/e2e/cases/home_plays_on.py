"""One Home plays on while the game draws over its own board: a tile the player has selected
(framed, without its bevel), the lightning and puffs of the pair the player has just removed, the
combo text of two quick removals, a picture that shows the removals later than the game takes
them. The first read then sees tiles that match nothing and drawings where cells are empty, so
its burst leaves tiles; Morvish watches the game until its picture can be trusted and plays on.
Each Home must leave what the prediction leaves on the undisturbed board: nothing."""
from dataclasses import dataclass

from morvish_e2e import config
from morvish_e2e.registry import case, check, report
from morvish_e2e.replay import can_link, cell_of, cells_between, pairs_of, replay, type_at, without
from morvish_e2e.steps import predict_clicks, press_home, start_clearable_game, start_morvish, wait_home_end
from morvish_e2e.waiting import E2EFailure, now_ms, wait_until

from .faults import settle
from .solving import SEEDS

ATTEMPTS = 3  # a Home that came too late for the disturbance is tried again on the next seed
# A tile of a kind of its own: how a tile drawn over reads, for the seeds' choice below.
DRAWN_OVER = 1000


def tiles(board):
    return sum(1 for row in board for value in row if value)


def clears(session, board, name):
    """Whether the burst clears `board` (its prediction clicks every tile)."""
    return len(predict_clicks(session, board, name=name)) == tiles(board)


def drawn_over(board, cells):
    """The board as a read that sees `cells` drawn over sees it: each one a tile of its own kind,
    or each list of cells among them one kind (a drawing whose pieces look alike)."""
    board = [list(row) for row in board]
    for number, item in enumerate(cells):
        for column, row in item if isinstance(item, list) else [item]:
            board[row - 1][column - 1] = DRAWN_OVER + number
    return board


def flat_cells(cells):
    """The cells of `cells` as drawn_over takes them, lists opened."""
    return [cell for item in cells for cell in (item if isinstance(item, list) else [item])]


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


def check_cleared_by_one_home(session, morvish, game, sent, drawn_at_home=()):
    """The Home ends with the board cleared, every removal legal, no click on an emptied cell, and
    the label's usual text. Returns the game's log and the replay. The first burst plays the board
    as Home read it: a drawing over empty cells (`drawn_at_home`) that reads as a pair there is
    clicked like one, and the game takes those clicks as clicks on empty cells; no later burst may."""
    played = wait_home_end(morvish, game, config.LABEL_HOME)
    judged = replay(game.wait_settled())
    check(not judged.problems, "; ".join(judged.problems[:5]))
    check(played.solved_ms is not None and judged.tiles_left() == 0,
          f"one Home left {judged.tiles_left()} tiles; the label reads {morvish.label_text()!r}")
    clicks = burst_clicks(game.game(), sent)
    first = first_burst(clicks)
    emptied = [c for c in clicks if c in judged.stale_clicks and not (c in first and c.cell in drawn_at_home)]
    check(not emptied, f"Morvish clicked cells already emptied: {[c.cell for c in emptied[:5]]}")
    settle(session, morvish)
    check(morvish.label_text() == config.LABEL_HOME, f"the label reads {morvish.label_text()!r}")
    return game.game(), judged


def gaps(clicks, longer_than_ms=100):
    """The pauses between Morvish's bursts: where the clicks stop for longer than a tick's."""
    return [b.ms - a.ms for a, b in zip(clicks, clicks[1:]) if b.ms - a.ms > longer_than_ms]


def first_burst(clicks, longer_than_ms=100):
    """Morvish's clicks up to its first pause."""
    for number, (a, b) in enumerate(zip(clicks, clicks[1:])):
        if b.ms - a.ms > longer_than_ms:
            return clicks[:number + 1]
    return clicks


@case(time_limit=420)
def home_with_tile_selected(session):
    """The player has clicked a tile: the game frames it. The first read sees that tile as a kind
    of its own and its partner without a partner; the burst's first click takes the selection
    away, the watch reads the plain tile again, and a second burst removes the pair."""
    morvish = start_morvish(session)
    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    game.wait_painted()
    selected = select_before_home(game, predicted)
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


def select_before_home(game, predicted):
    """The player clicks a tile of another kind than the first pair the burst plays, so that the
    burst's first click only moves the selection; returns that tile."""
    board = game.game().board
    first_burst_kind = board[cell_of(predicted[0])[1] - 1][cell_of(predicted[0])[0] - 1]
    selected = next(cell for cell in map(cell_of, reversed(predicted))
                    if board[cell[1] - 1][cell[0] - 1] != first_burst_kind)
    game.click_as_player(selected)
    check(game.game().selections and game.game().selections[-1].cell == selected,
          f"the game did not log the selection of {selected}")
    return selected


REPAINT_LAG_MS = 100


@case(time_limit=600)
def home_with_tile_selected_on_lagging_game(session):
    """A game that takes every click at once but shows its removals 100 ms apart, a tile selected
    at Home: the first burst's 88 pairs take 8.8 s to show, and it leaves the selected pair. The
    watch must not play what the picture still shows of the removed tiles, nor answer before the
    picture has caught up: one Home clears the board, and every click is half of a removal."""
    morvish = start_morvish(session)
    # A label that the Home's answer changes, so that the moment of the answer shows.
    press_home(session, focus_xid=morvish.xid)
    morvish.wait_label(config.LABEL_NO_GAME, "after a Home without the game", timeout=30)
    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176, repaint_lag=REPAINT_LAG_MS)
    game.wait_painted()
    selected = select_before_home(game, predicted)
    game.wait_painted()

    sent = press_home(session, game)
    last_unanswered = [now_ms()]

    def answered():
        if morvish.label_text() == config.LABEL_NO_GAME:
            last_unanswered[0] = now_ms()
            return False
        return True

    wait_until(answered, 120, "the Home to answer", interval=0.05)
    check(morvish.label_text() == config.LABEL_HOME, f"the Home answered {morvish.label_text()!r}")
    played = game.wait_settled()
    judged = replay(played)
    check(not judged.problems, "; ".join(judged.problems[:5]))
    check(played.solved_ms is not None and judged.tiles_left() == 0, f"one Home left {judged.tiles_left()} tiles")
    caught_up = max(played.picture_caught_up, default=None)
    check(caught_up is not None and caught_up >= sent, "the game never logged its picture catching up after Home")
    check(last_unanswered[0] >= caught_up,
          f"the label answered {caught_up - last_unanswered[0]} ms or more before the picture caught up")

    clicks = burst_clicks(played, sent)
    removals = [r for r in played.removals if r.ms >= sent]
    halves = {cell for removal in removals for cell in (removal.first, removal.second)}
    strays = [c.cell for c in clicks if c.cell not in halves]
    check(not strays and len(clicks) == 2 * len(removals),
          f"{len(clicks)} clicks for {len(removals)} removals after Home; clicks on no removed tile: {strays[:5]}")
    check(gaps(clicks), "all clicks came in one burst: the first read did not see the selection")
    report(f"seed {seed}: {selected} selected, picture {REPAINT_LAG_MS} ms a removal behind; one Home removed "
           f"{judged.removed_pairs} pairs in {len(gaps(clicks)) + 1} bursts (pauses {gaps(clicks)} ms); the picture "
           f"caught up {caught_up - sent} ms after Home, the label answered within "
           f"{last_unanswered[0] - sent}..{now_ms() - sent} ms")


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
        played_cells = [cell for pair in player_pairs for cell in pair]
        played, judged = check_cleared_by_one_home(session, morvish, game, sent,
                                                   flat_cells(disturbed_cells(played_cells)))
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


def straight_over_empty_cells(board, pair):
    """A pair of one row or column, linked straight across empty cells: the game's lightning runs
    over those cells, the same piece on each."""
    first, second = pair
    between = cells_between(first, second)
    return (first[0] == second[0] or first[1] == second[1]) and len(between) >= 2 and \
        all(board[r - 1][c - 1] == 0 for c, r in between) and can_link(board, first, second)


def lightning_cells(played_cells):
    """What the game draws over at Home: a puff over each of the pair's cells (one picture on both),
    the lightning over the cells between them (one piece on each)."""
    return [list(played_cells), cells_between(*played_cells[:2])]


def straight_pair_and_selection(session, game, predicted, seed):
    """On this game's board: a pair the player can remove straight across two or more empty cells,
    leaving a board the burst still clears, and a tile to select then, of another kind than the
    first pair the burst plays on what is left. None when the board has no such pair."""
    board = game.game().board
    for pair in pairs_of(predicted):
        if not straight_over_empty_cells(board, pair):
            continue
        after = without(board, pair)
        rest = predict_clicks(session, after, name=f"seed-{seed}-after-{pair[0][0]}-{pair[0][1]}")
        if len(rest) != tiles(after):
            continue
        first_kind = type_at(after, cell_of(rest[0]))
        selected = next((cell for cell in map(cell_of, reversed(rest)) if type_at(after, cell) != first_kind), None)
        if selected is not None:
            return pair, selected
    return None


@case(time_limit=600)
def home_during_players_lightning(session):
    """The player removes a pair linked straight across empty cells, clicks another tile and
    presses Home at once: the pair's lightning still runs over the cells between, its puffs over
    the pair's own, and the selected tile makes the first burst leave a pair, so the watch reads
    while they are up. The lightning's pieces look alike along the run and read as a pair there;
    the watch must not play them, and plays on once they have gone."""
    morvish = start_morvish(session)
    seeds = iter(SEEDS)
    for attempt in range(1, ATTEMPTS + 1):
        for seed in seeds:
            try:
                game, predicted, _ = start_clearable_game(session, [seed], types=24, tiles=176)
            except E2EFailure:
                continue
            chosen = straight_pair_and_selection(session, game, predicted, seed)
            if chosen:
                break
            game.close()
        else:
            raise E2EFailure("no seed left gives a pair linked straight across two or more empty cells")
        pair, selected = chosen
        game.wait_painted()
        removals = len(game.game().removals)
        game.click_as_player(*pair, selected)  # one go, so that Home comes early in the lightning
        sent = press_home(session, focus_xid=game.xid)
        check(len(game.game().removals) > removals, f"the game did not remove {pair}")
        drawn = lightning_cells(list(pair))
        played, judged = check_cleared_by_one_home(session, morvish, game, sent, flat_cells(drawn))
        clicks = burst_clicks(played, sent)
        lightning = next(e for e in played.effects if e.kind == "lightning" and set(e.cells) == set(pair))
        if clicks[0].ms < lightning.end_ms:
            check(gaps(clicks), "all clicks came in one burst: the first read did not see the selection")
            report(f"seed {seed}: the player removed {pair} and selected {selected}; Home's first click "
                   f"{clicks[0].ms - lightning.start_ms} ms into its lightning (it ended after "
                   f"{lightning.end_ms - lightning.start_ms} ms over {len(drawn[1])} cells); one Home removed "
                   f"{judged.removed_pairs - 1} pairs in {len(gaps(clicks)) + 1} bursts (pauses {gaps(clicks)} ms)")
            return
        report(f"attempt {attempt}: Home's first click came {clicks[0].ms - lightning.end_ms} ms after the "
               f"lightning (removal -> Home {sent - played.removals[0].ms} ms)")
        game.close()
    raise E2EFailure(f"in {ATTEMPTS} attempts Home never came while the player's lightning was up")


# The combo text of a short run ("连击 2", client x 208..306, y 454..486) lies over the samples of
# columns 7-10 of rows 8 and 9.
COMBO_CELLS = [(column, row) for row in (8, 9) for column in range(7, 11)]


@case(time_limit=600)
def home_under_combo_text(session):
    """The player removes two pairs in quick succession: the game shows its combo text over rows 8
    and 9 for a second. Home comes once their lightning and puffs have gone and while the text is
    still up: the
    tiles under it read as kinds of their own. The watch waits until the text has gone and plays
    on."""
    morvish = start_morvish(session)

    def removal_drawings(game):
        return [e for e in game.effects if e.kind in ("lightning", "puff")]

    def drawings_gone(game):
        wait_until(lambda: running_effect(game, "combo"), 10, "the game's combo text")
        wait_until(lambda: all(e.end_ms is not None for e in removal_drawings(game.game())), 10,
                   "the player's lightning and puffs to end", interval=0.01)

    def too_late(home):
        # The combo text the player's removals started (Morvish's own removals may keep it up).
        combo = next(e for e in home.played.effects if e.kind == "combo" and e.start_ms < home.sent)
        drawings_end = max(e.end_ms for e in removal_drawings(home.played) if e.start_ms < home.sent)
        first = home.clicks[0].ms
        if drawings_end <= home.sent and first < combo.end_ms:
            return None
        return (f"Home's first click came {first - combo.end_ms} ms after the combo text (combo -> Home "
                f"{home.sent - combo.start_ms} ms, Home -> first click {first - home.sent} ms)")

    home = home_while_disturbed(session, morvish,
                                lambda board, pairs: [linked_pairs(board, pairs, 2, avoid=COMBO_CELLS)],
                                lambda cells: [c for c in COMBO_CELLS if c not in cells], drawings_gone, too_late,
                                "the combo text alone")
    last_by_hand = home.played.removals[1].ms
    report(f"seed {home.seed}: the player removed {home.player_pairs}; Home's first click "
           f"{home.clicks[0].ms - last_by_hand} ms after the second of them, the drawings gone, the combo text up "
           f"(it goes a second after the last removal); one Home removed {home.judged.removed_pairs - 2} pairs in "
           f"{pauses(home)}")
