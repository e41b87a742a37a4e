"""Solving runs: Home against the practice game, checked click by click against Morvish's own
burst run natively on the same layout, and every removal judged by an independent referee."""
from morvish_e2e import config
from morvish_e2e.registry import case, check, report
from morvish_e2e.replay import boards_before_removals, link_path_cells, replay
from morvish_e2e.steps import press_home, start_clearable_game, start_morvish
from morvish_e2e.waiting import wait_until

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
PLAYED_BEFORE = 4  # pairs removed by hand before Home, so that the board has cells long empty


def lightning_cells_at(game, ms, read_within_ms=300):
    """The cells where a lightning may have been drawn when a read came at `ms` (give or take the
    read's own delay): every cell of the fewest-segment links of the removals whose lightning ran
    then."""
    boards = boards_before_removals(game)
    cells = set()
    for removal, board in zip(game.removals, boards):
        lightning = next((e for e in game.effects if e.kind == "lightning"
                          and set(e.cells) == {removal.first, removal.second} and e.start_ms >= removal.ms), None)
        if lightning and lightning.start_ms <= ms + read_within_ms and (lightning.end_ms or ms) >= ms:
            cells |= link_path_cells(board, removal.first, removal.second)
    return cells


@case(time_limit=400)
def second_home_during_burst(session):
    """Home again while the first tick's clicks are still going out: Morvish handles it after
    that tick, reads the board again and the following ticks go on with what it read.

    The read sees what the game has painted. Clicks the game has not yet worked through are
    not on the screen, so the new board can still hold tiles the first tick's clicks are about
    to remove: those are clicked again, harmlessly (a click on an empty cell only clears the
    selection), and counted in the report. What must never be clicked is a tile the game had
    removed and painted before either press."""
    morvish = start_morvish(session)
    for attempt in range(1, 4):
        # A full board: more pairs than one tick removes, so the burst spans two ticks.
        game, predicted, seed = start_clearable_game(session, SEEDS, types=12, tiles=208)
        hwnd = session.probe.wait_find(exe=config.GAME_EXE, title_has=config.GAME_TITLE, visible=True)
        check(session.probe.clicks(hwnd, predicted[:2 * PLAYED_BEFORE]), "cannot post the first clicks")
        wait_until(lambda: len(game.game().removals) == PLAYED_BEFORE, 20, "the pairs played by hand")
        game.wait_painted()
        played_by_hand = {cell for r in game.game().removals for cell in (r.first, r.second)}

        first = press_home(session, game)
        clicks_by_hand = 2 * PLAYED_BEFORE
        wait_until(lambda: len(game.game().clicks) > clicks_by_hand, 30, "the first click of the burst",
                   interval=0.001)
        second = press_home(session, focus_xid=game.xid)
        played = game.wait_settled(quiet=3.0)  # the re-read pauses the burst; it must not pass for its end
        burst = played.clicks[clicks_by_hand:]
        first_tick = burst[:2 * PAIRS_PER_TICK]
        if second < first_tick[-1].ms:
            break
        report(f"attempt {attempt}: the second Home came {second - first_tick[-1].ms} ms after the first tick")
        game.close()
    else:
        check(False, "the second Home never landed inside the first tick")

    judged = replay(played)
    check(not judged.problems, "; ".join(judged.problems[:5]))
    check(morvish.alive() and morvish.error_box() is None, "Morvish ended or shows an error")
    # The first tick's removals draw their lightning along their paths, which may cross the cells
    # played by hand; the second read takes alike pieces there for a pair like any Home's first
    # read, and the game takes those clicks as clicks on empty cells.
    drawn = lightning_cells_at(played, second)
    clicked_long_gone = [c for c in burst if c.cell in played_by_hand and c.cell not in drawn]
    check(not clicked_long_gone, f"{len(clicked_long_gone)} clicks hit tiles removed and painted before Home: "
                                 f"{[c.cell for c in clicked_long_gone[:6]]}")
    later_removals = [r for r in played.removals if r.ms > first_tick[-1].ms]
    check(later_removals, "nothing was removed after the first tick: the burst did not go on")
    after_first_tick = burst[len(first_tick):]
    report(f"seed {seed}: Home -> first click {burst[0].ms - first} ms; second Home {second - first} ms "
           f"after the first, inside the first tick (ended at {first_tick[-1].ms - first} ms); pause before "
           f"the next tick {after_first_tick[0].ms - first_tick[-1].ms} ms (the re-read); "
           f"{len(judged.stale_clicks)} clicks on tiles the first tick had just removed; "
           f"{judged.tiles_left()} tiles left; last click {burst[-1].ms - first} ms")
