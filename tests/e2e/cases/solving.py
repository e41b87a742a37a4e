"""Solving runs: Home against the practice game, checked click by click against Morvish's own
burst run natively on the same layout, and every removal judged by an independent referee."""
from itertools import zip_longest

from morvish_e2e import config
from morvish_e2e.game_log import COLUMNS, ROWS
from morvish_e2e.registry import case, check, report
from morvish_e2e.replay import (boards_before_removals, can_link, link_path_cells, pairs_of, replay, type_at,
                                 without)
from morvish_e2e.steps import predict_clicks, press_home, start_clearable_game, start_morvish
from morvish_e2e.waiting import E2EFailure, wait_until

SEEDS = range(1, 40)


def check_game_cleared(played, predicted):
    """The game's clicks are exactly the predicted ones, every removal is legal, all are gone."""
    clicked = [(c.x, c.y) for c in played.clicks]
    if clicked != predicted:
        first_difference = next((i for i, (a, b) in enumerate(zip(clicked, predicted)) if a != b),
                                min(len(clicked), len(predicted)))
        check(False, f"the game got {len(clicked)} clicks, the prediction has {len(predicted)}; "
                     f"first difference at click {first_difference}")
    judged = replay(played)
    check(not judged.problems, "; ".join(judged.problems[:5]))
    check(not judged.stale_clicks, f"{len(judged.stale_clicks)} clicks hit cells already emptied")
    check(judged.tiles_left() == 0 and played.solved_ms is not None,
          f"the board is not cleared: {judged.tiles_left()} tiles left")
    return judged


@case(time_limit=240)
def practice_game_follows_prediction(session):
    """The yardstick itself, without Morvish: the predicted clicks, posted to the game the way
    Morvish posts them, clear it. When this fails, the solving cases below prove nothing."""
    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    hwnd = session.probe.wait_find(exe=config.GAME_EXE, title_has=config.GAME_TITLE, visible=True)
    check(session.probe.clicks(hwnd, predicted), "cannot post the clicks")
    game.wait_solved(timeout=60)
    judged = check_game_cleared(game.wait_settled(), predicted)
    report(f"seed {seed}: {judged.removed_pairs} pairs removed by the predicted clicks")


@case(time_limit=300)
def home_clears_seeded_board(session):
    morvish = start_morvish(session)
    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    sent = press_home(session, game)
    game.wait_solved(timeout=60)
    played = game.wait_settled()
    judged = check_game_cleared(played, predicted)
    check(morvish.alive(), "Morvish ended during the run")
    report(f"seed {seed}: {judged.removed_pairs} pairs removed, {len(played.clicks)} clicks; "
           f"Home -> first click {played.clicks[0].ms - sent} ms, "
           f"Home -> last click {played.clicks[-1].ms - sent} ms")


@case(time_limit=300)
def home_without_game_window(session):
    sentinel_log = session.dir / "sentinel.log"
    sentinel = session.probe.start_sentinel(sentinel_log, 40, 700)
    sentinel_hwnd = int(wait_until(lambda: _ready_line(sentinel_log), 30, "the sentinel window").split()[2])
    sentinel_xid = None if session.desktop else session.x.wait_window("^e2e sentinel$")
    morvish = start_morvish(session)

    # No window titled like the game: the label says so (Home arrived and was answered), and
    # nothing is clicked anywhere.
    press_home(session, focus_xid=sentinel_xid)
    morvish.wait_label(config.LABEL_NO_GAME, "after Home without a game window")
    picture = morvish.keep_label_picture("label-no-game.png")
    session.probe.wait_answers(morvish.hwnd)
    check(morvish.alive(), "Morvish ended after Home without a game window")

    game, predicted, _ = start_clearable_game(session, SEEDS, types=24, tiles=176)
    press_home(session, game)
    game.wait_solved(timeout=60)
    check_game_cleared(game.wait_settled(), predicted)
    morvish.wait_label(config.LABEL_HOME, "after Home cleared the game")

    # The sentinel handles its close request only after every message posted to it before.
    check(session.probe.post(sentinel_hwnd, 0x0010), "cannot ask the sentinel to close")
    check(sentinel.wait_exit(30) == 0, "the sentinel did not end cleanly")
    stray = [line for line in sentinel_log.read_text().splitlines() if " mouse " in line]
    check(not stray, f"mouse messages reached the sentinel windows: {stray[:5]}")
    check(morvish.alive(), "Morvish ended during the run")
    report(f"no game: the label read {config.LABEL_NO_GAME!r} ({picture}); then a game was cleared and the "
           f"label read {config.LABEL_HOME!r} again; no mouse message reached the sentinel")


def _ready_line(path):
    try:
        return next((line for line in path.read_text().splitlines() if " ready " in line), None)
    except FileNotFoundError:
        return None


PAIRS_PER_TICK = 88
PLAYED_BEFORE = 4  # pairs a player removes before Home: cells long empty when Home comes


def cell_click_point(cell):
    """Client (31 column - 2, 34 row + 163): where Morvish, the prediction and a player click a cell."""
    column, row = cell
    return 31 * column - 2, 34 * row + 163


def empty_cells(board):
    return {(column, row) for row in range(1, ROWS + 1) for column in range(1, COLUMNS + 1)
            if type_at(board, (column, row)) == 0}


def pairs_low_on_board(board, count=PLAYED_BEFORE):
    """`count` pairs a player can remove one after the other, each time the legal pair whose
    earlier tile comes last in row order. The burst removes the first linkable pair in row order,
    so it reaches these rows last."""
    in_row_order = [(column, row) for row in range(1, ROWS + 1) for column in range(1, COLUMNS + 1)]
    pairs = []
    for _ in range(count):
        pair = next(((first, second) for at, first in reversed(list(enumerate(in_row_order)))
                     for second in in_row_order[at + 1:] if can_link(board, first, second)), None)
        if pair is None:
            break
        pairs.append(pair)
        board = without(board, pair)
    return pairs


def linkable_pairs(board):
    """How many pairs of alike tiles on `board` link now."""
    tiles = [(column, row) for row in range(1, ROWS + 1) for column in range(1, COLUMNS + 1)
             if type_at(board, (column, row)) > 0]
    return sum(1 for at, first in enumerate(tiles) for second in tiles[at + 1:]
               if type_at(board, first) == type_at(board, second) and can_link(board, first, second))


def links_of(board, pairs):
    """Every cell of the fewest-segment links of `pairs`, removed one after the other from `board`."""
    cells = set()
    for pair in pairs:
        cells |= link_path_cells(board, *pair)
        board = without(board, pair)
    return cells


def start_game_with_cells_apart(session):
    """A seeded game the burst clears, and pairs a player removes before Home (pairs_low_on_board)
    such that the burst from the board they leave clears it in more than one tick, and none of the
    links of its removals crosses some of the cells empty at Home: whichever of its lightnings are
    up at a later read, those cells stay plain. Returns the game, the player's pairs, the clicks
    predicted at Home, those cells and the seed."""
    seeds = list(SEEDS)
    while seeds:
        game, _, seed = start_clearable_game(session, seeds, types=12, tiles=208)
        seeds = [s for s in seeds if s > seed]
        board = game.game().board
        by_hand = pairs_low_on_board(board)
        at_home = without(board, [cell for pair in by_hand for cell in pair])
        predicted = predict_clicks(session, at_home, name=f"seed-{seed}-at-home")
        burst = pairs_of(predicted)
        apart = empty_cells(at_home) - links_of(at_home, burst)
        tiles_at_home = sum(1 for row in at_home for value in row if value)
        if len(by_hand) == PLAYED_BEFORE and len(predicted) == tiles_at_home and len(burst) > PAIRS_PER_TICK and apart:
            return game, by_hand, predicted, apart, seed
        game.close()
    raise E2EFailure(f"no seed of {SEEDS} leaves cells empty at Home that the burst's links keep clear of")


def lightning_cells_between(game, start_ms, end_ms):
    """The cells a lightning may have covered at some moment from `start_ms` to `end_ms`: every
    cell of the fewest-segment links of the removals whose lightning started by `end_ms` and had
    not ended before `start_ms` (the game logs the end once its picture shows it gone)."""
    boards = boards_before_removals(game)
    cells = set()
    for removal, board in zip(game.removals, boards):
        lightning = next((e for e in game.effects if e.kind == "lightning"
                          and set(e.cells) == {removal.first, removal.second} and e.start_ms >= removal.ms), None)
        if lightning and lightning.start_ms <= end_ms and (lightning.end_ms is None or lightning.end_ms >= start_ms):
            cells |= link_path_cells(board, removal.first, removal.second)
    return cells


def first_departure(clicks, predicted):
    """Where `clicks` first differ from the predicted click points: an index into `clicks`, or
    len(clicks) when they all follow the prediction."""
    return next((at for at, (click, point) in enumerate(zip_longest(clicks, predicted))
                 if click is None or (click.x, click.y) != point), len(clicks))


# Morvish's clicks of one burst come a tick (about 10 ms) apart at most; a later burst of the same
# Home waits until the picture has settled, the lightning's 600 ms at least.
BURST_PAUSE_MS = 300


def up_to_pause(clicks, longer_than_ms=BURST_PAUSE_MS):
    """`clicks` up to the first pause longer than `longer_than_ms`."""
    for at, (a, b) in enumerate(zip(clicks, clicks[1:])):
        if b.ms - a.ms > longer_than_ms:
            return clicks[:at + 1]
    return clicks


@case(time_limit=400)
def second_home_during_burst(session):
    """Home again while the first Home's first tick is still reaching the game: Morvish reads the
    board again and plays on from what it read.

    Before Home a player removes four pairs low on the board, where the burst (which removes the
    first linkable pair in row order) comes last; with the cell the layout leaves, nine cells are
    empty at Home. Checked: the first tick clicks exactly what the burst predicts from the settled
    board; every removal is legal; pairs are removed after the first tick; some of the nine cells
    lie outside every excused link (below), so the next check cannot pass for want of cells; and
    no click after the first tick hits one of the nine, with one excuse. The second read sees what
    the game has painted, lightning included, and takes alike pieces of a lightning over empty
    cells for a pair like any Home's first read (the game takes those clicks as clicks on empty
    cells). So a click of the second read's burst is excused on a cell of a fewest-segment link of
    a removal whose lightning was up at some moment from the second Home to the burst's first
    click. That burst starts at the first click that departs from the burst predicted at Home
    (the clicks before it are the first read's; the second read came before it went out) and ends
    at the first pause of more than BURST_PAUSE_MS; later bursts read a settled picture and get no
    excuse. The failure messages and the log say how many clicks were excused, and on which cells.
    The player's pairs are chosen so that no link of the whole predicted burst crosses some of the
    nine cells: no lightning can cover those. Clicks on tiles the first tick has just removed (the
    second read still saw them) are harmless and only counted."""
    morvish = start_morvish(session)
    clicks_by_hand = 2 * PLAYED_BEFORE
    for attempt in range(1, 4):
        # A full board: more pairs than one tick removes, so the burst spans two ticks.
        game, by_hand, predicted, apart, seed = start_game_with_cells_apart(session)
        hwnd = session.probe.wait_find(exe=config.GAME_EXE, title_has=config.GAME_TITLE, visible=True)
        check(session.probe.clicks(hwnd, [cell_click_point(cell) for pair in by_hand for cell in pair]),
              "cannot post the player's clicks")
        wait_until(lambda: len(game.game().removals) == PLAYED_BEFORE, 20, "the pairs played by hand")
        removed = [(r.first, r.second) for r in game.game().removals]
        check(removed == by_hand, f"the game removed {removed}, not the player's pairs {by_hand}")
        game.wait_painted()

        first = press_home(session, game)
        wait_until(lambda: len(game.game().clicks) > clicks_by_hand, 30, "the first click of the burst",
                   interval=0.001)
        second = press_home(session, focus_xid=game.xid)
        played = game.wait_settled(quiet=3.0)  # the re-read pauses the burst; it must not pass for its end
        burst = played.clicks[clicks_by_hand:]
        first_tick = burst[:2 * PAIRS_PER_TICK]
        check(len(first_tick) == 2 * PAIRS_PER_TICK, f"Home clicked {len(burst)} times, less than a tick")
        if second < first_tick[-1].ms:
            break
        report(f"attempt {attempt}: the second Home came {second - first_tick[-1].ms} ms after the first tick")
        game.close()
    else:
        check(False, "the second Home never landed inside the first tick")

    judged = replay(played)
    check(not judged.problems, "; ".join(judged.problems[:5]))
    check(morvish.alive() and morvish.error_box() is None, "Morvish ended or shows an error")
    departs = first_departure(first_tick, predicted)
    check(departs == len(first_tick), f"the first tick departs from the burst predicted at Home at its click "
                                      f"{departs}: {first_tick[departs] if departs < len(first_tick) else None}")
    after_first_tick = burst[len(first_tick):]
    later_removals = [r for r in played.removals if r.ms > first_tick[-1].ms]
    check(later_removals, "nothing was removed after the first tick: the burst did not go on")

    still_predicted = first_departure(after_first_tick, predicted[len(first_tick):])
    second_read_burst = up_to_pause(after_first_tick[still_predicted:])
    # Without a departing click every click after the first tick is the first read's, none on a
    # cell empty at Home, and nothing is excused.
    read_by = (second_read_burst or after_first_tick)[0].ms
    drawn = lightning_cells_between(played, second, read_by)
    empty_at_home = empty_cells(without(played.board, [cell for pair in by_hand for cell in pair]))
    excusable = empty_at_home & drawn
    checked = sorted(empty_at_home - drawn)
    excused = [c for c in second_read_burst if c.cell in excusable]
    wrong = [c for c in after_first_tick if c.cell in empty_at_home and all(c is not e for e in excused)]
    excuses = (f"{len(excused)} clicks of the second read's burst excused on cells empty at Home under a "
               f"lightning up from the second Home to {read_by - second} ms after it: "
               f"{[c.cell for c in excused]}")
    check(len(checked) > 0, f"every cell empty at Home ({sorted(empty_at_home)}) lay under a lightning up at "
                            f"the second read: nothing left to check; the burst's links were to keep clear of "
                            f"{sorted(apart)}")
    check(not wrong, f"{len(wrong)} clicks after the first tick hit cells empty since before Home: "
                     f"{[c.cell for c in wrong[:6]]}; {excuses}; never under a lightning up then: {checked}")
    just_removed = [c for c in judged.stale_clicks if c.ms >= first_tick[-1].ms and c.cell not in empty_at_home]
    report(f"seed {seed}: the player removed {by_hand}; Home -> first click {burst[0].ms - first} ms; second "
           f"Home {second - first} ms after the first, inside the first tick (ended at {first_tick[-1].ms - first} "
           f"ms); after it {still_predicted} clicks still as predicted at Home, then the second read's burst: "
           f"{len(second_read_burst)} clicks from {read_by - first} ms on")
    report(f"{len(checked)} of the {len(empty_at_home)} cells empty at Home never under a lightning up to the second "
           f"read: {checked}; {excuses}; no other click after the first tick on a cell empty at Home; "
           f"{len(just_removed)} clicks on tiles the first tick had just removed; {judged.tiles_left()} tiles "
           f"left, {linkable_pairs(judged.board)} of them linkable; last click {burst[-1].ms - first} ms; "
           f"the label: {morvish.label_text()}")
