"""What a real desktop adds around the game window: the window moved between two presses of
Home, partly off the screen or under another window, or larger than the board. These need Wine's
virtual desktop (captions to drag, a window manager's stacking). The minimised game is in
user_faults.py: it runs on a bare screen as well."""
from morvish_e2e.game_log import GameLog
from morvish_e2e.registry import case, check, report
from morvish_e2e.steps import bring_to_front, press_home, start_clearable_game, start_game, start_morvish
from morvish_e2e.waiting import wait_until

from .faults import check_removals_legal, settle
from .solving import SEEDS, check_game_cleared


def require_desktop(session):
    check(session.desktop is not None, "this case needs Wine's virtual desktop (MORVISH_E2E_DESKTOP=1)")


def check_steady(session, morvish, when):
    settle(session, morvish)
    check(morvish.error_box() is None, f"Morvish shows an error box {when}")


def home_clears(session, morvish, game, predicted, when):
    """Home with the game in front clears it as predicted and leaves Morvish steady; the figures
    for the report: Home -> first and last click, pairs removed."""
    sent = press_home(session, game)
    game.wait_solved(timeout=60)
    played = game.wait_settled()
    judged = check_game_cleared(played, predicted)
    check_steady(session, morvish, when)
    return (f"{judged.removed_pairs} pairs; Home -> first click {played.clicks[0].ms - sent} ms, "
            f"last {played.clicks[-1].ms - sent} ms")


def new_game_key(session, game):
    """F2 in the game, as a user presses it: the game in front, then the key. With a board file
    the game starts the same board again."""
    starts = len(game.log().games)
    bring_to_front(session, game.hwnd)
    session.x.focus(session.desktop.xid)
    session.x.key("F2")
    wait_until(lambda: len(game.log().games) > starts and game.game() is not None, 10, "the restarted board")
    game.wait_painted()


@case(time_limit=480)
def game_moved_between_presses(session):
    """Home clears the board; the board is started again and the window dragged elsewhere by its
    caption; the next Home must find the window at its new place and clear it there."""
    require_desktop(session)
    morvish = start_morvish(session)
    seeded, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    board = seeded.game().board
    seeded.close()
    game = start_game(session, board=board, position=(1240, 60))

    press_home(session, game)
    game.wait_solved(timeout=60)
    check_game_cleared(game.wait_settled(), predicted)

    new_game_key(session, game)
    game.move_to(700, 420)
    figures = home_clears(session, morvish, game, predicted, "after the second Home")
    report(f"seed {seed}: cleared at 1240,60, then at {game.rect()[:2]} after a drag: {figures}")


@case(time_limit=540)
def game_partly_hidden(session):
    """The game partly off the screen, then partly under Morvish's own window. The capture then
    holds black or another window's pixels where tiles should be: whatever Morvish makes of them,
    it stays up, shows no box, and the game sees only legal removals."""
    require_desktop(session)
    morvish = start_morvish(session)

    game = start_game(session, seed=1, types=24, tiles=176, position=(1500, 700))
    game.wait_painted()
    session.x.screenshot(session.dir / "off-screen-before-home.png")
    press_home(session, game)
    off_screen = check_removals_legal(game.wait_settled(quiet=2.0))
    check_steady(session, morvish, "after Home with the game partly off the screen")
    check(not GameLog.read(game.log_path).errors, "the game logged errors")
    report(f"off the screen at 1500,700: {len(game.game().clicks)} clicks, {off_screen.removed_pairs} legal "
           f"removals, {off_screen.tiles_left()} tiles left")
    game.close()

    # The game's right end over Morvish's left part, its board rows level with Morvish's window;
    # then a click on the uncovered part of Morvish's caption puts Morvish over the game.
    left, top, right, bottom = morvish.rect()
    game_left = left + 140 - 640
    game = start_game(session, seed=2, types=24, tiles=176, position=(game_left, top - 170))
    game.wait_painted()
    bring_to_front(session, morvish.hwnd, caption_x=game_left + 640 + 20)
    session.x.screenshot(session.dir / "covered-before-home.png")
    press_home(session)
    covered = check_removals_legal(game.wait_settled(quiet=2.0))
    check_steady(session, morvish, "after Home with the game under Morvish's window")
    report(f"under Morvish's window ({left},{top})-({right},{bottom}): {len(game.game().clicks)} clicks, "
           f"{covered.removed_pairs} legal removals, {covered.tiles_left()} tiles left")


@case(time_limit=300)
def game_window_larger_than_board(session):
    """A framed game window taller and wider than the board: the board keeps its place from the
    window's corner and is cleared."""
    require_desktop(session)
    morvish = start_morvish(session)
    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176, position=(1000, 40),
                                                 size=(900, 960))
    left, top, right, bottom = game.rect()
    check((right - left, bottom - top) == (900, 960), f"the game window is {right - left} x {bottom - top}")
    figures = home_clears(session, morvish, game, predicted, "after Home")
    report(f"seed {seed}, window 900 x 960: {figures}")
