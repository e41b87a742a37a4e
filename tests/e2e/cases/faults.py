"""Faults around Morvish that a user's desktop produces: Home held down or hammered, the game
closed while clicks are on their way, a second copy started, a game window too small for the
board. After each, Morvish must still run, show no error box, and not have grown in memory."""
from morvish_e2e import config
from morvish_e2e.game_log import GameLog
from morvish_e2e.registry import case, check, report
from morvish_e2e.replay import replay
from morvish_e2e.steps import GAME_CLIENT_SIZE, MORVISH_TITLE_RE, Morvish, press_home, start_clearable_game, \
    start_game, start_morvish, x_window_of
from morvish_e2e.waiting import E2EFailure, now_ms, wait_until

from .solving import SEEDS, check_game_cleared

# Resident size may move by allocator noise; a leak per read or per burst would show well above it.
MEMORY_GROWTH_LIMIT_KB = 8 * 1024


def settle(session, morvish):
    """Morvish has handled what was sent to it: its thread answers messages again."""
    check(morvish.alive(), "Morvish has ended")
    session.probe.wait_answers(morvish.hwnd)


def check_healthy(session, morvish, baseline_kb, when):
    """Still running, no error box, and resident size within the limit of the baseline.
    Returns the resident size now."""
    settle(session, morvish)
    check(morvish.error_box() is None, f"Morvish shows an error box {when}")
    now_kb = morvish.resident_kb()
    growth = now_kb - baseline_kb
    check(growth <= MEMORY_GROWTH_LIMIT_KB,
          f"Morvish's resident size grew by {growth} KiB {when} ({baseline_kb} -> {now_kb} KiB)")
    return now_kb


def check_removals_legal(played):
    judged = replay(played)
    check(not judged.problems, "; ".join(judged.problems[:5]))
    return judged


@case(time_limit=540)
def home_pressed_100_times(session):
    """Every press re-reads the game window; after the first has cleared the board the others read
    an empty board. None may leave memory behind or click a cell that holds no tile."""
    presses = 100
    morvish = start_morvish(session)
    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    press_home(session, game)
    game.wait_solved(timeout=60)
    game.wait_settled()
    settle(session, morvish)
    first_kb = morvish.resident_kb()
    peak_kb = first_kb

    tenth_kb = None
    for press in range(2, presses + 1):
        press_home(session, game)
        settle(session, morvish)
        peak_kb = max(peak_kb, morvish.resident_kb())
        if press == 10:
            tenth_kb = morvish.resident_kb()

    played = game.wait_settled(quiet=2.0)
    judged = check_game_cleared(played, predicted)  # the later presses added no click at all
    final_kb = check_healthy(session, morvish, first_kb, f"after {presses} Home presses")
    report(f"seed {seed}: {judged.removed_pairs} pairs removed by the first press, {len(played.clicks)} clicks "
           f"in all after {presses} presses; resident size after the first press {first_kb} KiB, "
           f"after the 10th {tenth_kb} KiB, peak {peak_kb} KiB, final {final_kb} KiB (growth {final_kb - first_kb} KiB)")


@case(time_limit=540)
def game_closed_mid_burst(session):
    """The game process goes while the burst's clicks are still on their way to it: the rest of the
    clicks are posted to a window that no longer exists. Morvish carries on, and the next game
    opened is solved by the next Home."""
    morvish = start_morvish(session)
    total_pairs = None
    for attempt in range(1, 4):
        game, predicted, seed = start_clearable_game(session, SEEDS, types=12, tiles=208)
        total_pairs = len(predicted) // 2
        sent = press_home(session, game)
        wait_until(lambda: (g := game.game()) is not None and g.removals, 30, "the first removal of the burst",
                   interval=0.001)
        closed = now_ms()
        game.close()  # ends the game process: clicks not yet handled die with it
        played = game.game()
        if played.solved_ms is None:
            break
        report(f"attempt {attempt}: the game had handled the whole burst before it was closed")
    else:
        check(False, "the game never got closed before it had handled the whole burst")

    check_removals_legal(played)
    settle(session, morvish)
    check(morvish.error_box() is None, "Morvish shows an error box after the game was closed")
    baseline_kb = morvish.resident_kb()
    report(f"seed {seed}: Home -> close {closed - sent} ms; {len(played.removals)} of {total_pairs} pairs "
           f"removed before the game went; resident size {baseline_kb} KiB")

    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    press_home(session, game)
    game.wait_solved(timeout=60)
    judged = check_game_cleared(game.wait_settled(), predicted)
    final_kb = check_healthy(session, morvish, baseline_kb, "after the new game was solved")
    report(f"reopened (seed {seed}): {judged.removed_pairs} pairs removed, cleared; resident size "
           f"{baseline_kb} -> {final_kb} KiB (growth {final_kb - baseline_kb} KiB)")


def start_second_copy(session, first, log_name="morvish-2.out"):
    """Morvish started again from the same directory while the copy `first` runs."""
    process = session.start(session.program / config.MORVISH_EXE, cwd=session.program, log_name=log_name)

    def shown():
        if not process.alive():
            raise E2EFailure(f"the second copy ended at start-up with exit code {process.popen.returncode}")
        return True

    wait_until(shown, 5, "the second copy to start")

    def its_window():
        found = session.probe.windows(exe=config.MORVISH_EXE, visible=True)
        return next((w["hwnd"] for w in found if w["title"] == config.MORVISH_TITLE and w["hwnd"] != first.hwnd),
                    None)

    hwnd = wait_until(its_window, 60, "the second copy's window in Windows' list", interval=0.2)
    return Morvish(session, process, x_window_of(session, process.popen.pid, MORVISH_TITLE_RE), hwnd)


@case(time_limit=540)
def second_copy_keeps_first_working(session):
    """Home belongs to the first copy; the second's registration is refused and it runs on without
    it. Only one copy may answer Home: two would click every pair twice."""
    first = start_morvish(session)
    second = start_second_copy(session, first)
    settle(session, second)
    check(first.error_box() is None, "an error box came up when the second copy started")
    check(first.alive(), "the first copy ended when the second started")

    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    press_home(session, game)
    game.wait_solved(timeout=60)
    judged = check_game_cleared(game.wait_settled(), predicted)  # one copy's clicks, not two
    settle(session, first)
    settle(session, second)
    check(first.error_box() is None, "an error box came up after Home")
    first_kb, second_kb = first.resident_kb(), second.resident_kb()
    game.close()

    # Without the first copy nobody answers Home: so it was the first copy that solved.
    first.process.kill()
    wait_until(lambda: not session.probe.state(first.hwnd)["exists"], 20, "the first copy's window to go",
               interval=0.2)
    game = start_game(session, seed=seed, types=24, tiles=176)
    press_home(session, game)
    settle(session, second)
    played = game.wait_settled(quiet=2.0)
    check(not played.clicks, f"the second copy answered Home with {len(played.clicks)} clicks")
    check(second.label_text() == config.LABEL_HOME_TAKEN, f"the second copy's label reads {second.label_text()!r}")
    final_kb = check_healthy(session, second, second_kb, "in the second copy after the first ended")

    # The key did reach Wine: a copy started now takes Home and clears the same board, alone.
    third = start_second_copy(session, second, log_name="morvish-3.out")
    settle(session, third)
    press_home(session, game)
    game.wait_solved(timeout=60)
    check_game_cleared(game.wait_settled(), predicted)
    check(second.label_text() == config.LABEL_HOME_TAKEN, f"the second copy's label reads {second.label_text()!r}")
    report(f"seed {seed}: {judged.removed_pairs} pairs removed once with two copies running; after the first "
           f"copy ended, Home left the game untouched and the second copy's label kept "
           f"{config.LABEL_HOME_TAKEN!r}; a copy started then cleared it; resident sizes: first {first_kb} KiB, "
           f"second {second_kb} -> {final_kb} KiB")


@case(time_limit=540)
def game_smaller_than_board(session):
    """A 400 x 300 game: the capture cannot hold the board. Every Home says the board cannot be
    seen and clicks nothing, without growing Morvish; once the window has its full size again,
    the next Home clears the game as predicted."""
    presses = 10
    morvish = start_morvish(session)
    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176, size=(400, 300))
    left, top, right, bottom = game.rect()
    width, height = game.client_size()
    check((width, height) == (400, 300), f"the game's client area is {width} x {height}, not 400 x 300")
    game.wait_painted()

    press_home(session, game)
    morvish.wait_label(config.LABEL_CANNOT_SEE, "after Home on the small window")
    settle(session, morvish)
    check(morvish.error_box() is None, "Morvish shows an error box after Home")
    first_kb = morvish.resident_kb()

    for _ in range(presses - 1):
        press_home(session, game)
        settle(session, morvish)
    played = game.wait_settled(quiet=2.0)
    check(not played.clicks, f"{presses} Home presses on the small window posted {len(played.clicks)} clicks")
    check(not GameLog.read(game.log_path).errors, "the game logged errors")
    final_kb = check_healthy(session, morvish, first_kb, f"after {presses} Home presses")
    check(morvish.label_text() == config.LABEL_CANNOT_SEE, f"the label reads {morvish.label_text()!r}")

    frame_width, frame_height = right - left - width, bottom - top - height
    full_size = (GAME_CLIENT_SIZE[0] + frame_width, GAME_CLIENT_SIZE[1] + frame_height)
    check(session.probe.move(game.hwnd, left, top, full_size), "cannot give the game window its full size")
    wait_until(lambda: game.client_size() == GAME_CLIENT_SIZE, 10, "the game window at its full size",
               interval=0.1)
    game.wait_painted()
    sent = press_home(session, game)
    game.wait_solved(timeout=60)
    cleared = game.wait_settled()
    judged = check_game_cleared(cleared, predicted)
    morvish.wait_label(config.LABEL_HOME, "after Home cleared the full-size game")
    report(f"seed {seed}, client area {width} x {height}: {presses} presses said {config.LABEL_CANNOT_SEE!r} and "
           f"posted no click; resident size after the first press {first_kb} KiB, final {final_kb} KiB "
           f"(growth {final_kb - first_kb} KiB); at {GAME_CLIENT_SIZE[0]} x {GAME_CLIENT_SIZE[1]} Home removed "
           f"{judged.removed_pairs} pairs, first click {cleared.clicks[0].ms - sent} ms after Home")
