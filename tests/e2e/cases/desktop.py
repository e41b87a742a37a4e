"""What a real desktop adds around the game window: the window moved between two presses of
Home, partly off the screen or under another window, or larger than the board. These need Wine's
virtual desktop (captions to drag, a window manager's stacking). The minimised game is in
user_faults.py: it runs on a bare screen as well."""
from morvish_e2e import config
from morvish_e2e.game_log import GameLog
from morvish_e2e.registry import case, check, report
from morvish_e2e.steps import GAME_POSITION, bring_to_front, press_home, start_clearable_game, start_game, \
    start_morvish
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


# Left of Morvish's centred window and below the top: every coordinate of the board changes.
MOVED_TO = (10, 380)


@case(time_limit=480)
def game_moved_between_presses(session):
    """Home clears the board; the board is started again and the window dragged elsewhere by its
    caption; the next Home must find the window at its new place and clear it there."""
    require_desktop(session)
    morvish = start_morvish(session)
    seeded, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    board = seeded.game().board
    seeded.close()
    game = start_game(session, board=board, position=GAME_POSITION)

    press_home(session, game)
    game.wait_solved(timeout=60)
    check_game_cleared(game.wait_settled(), predicted)

    new_game_key(session, game)
    game.move_to(*MOVED_TO)
    figures = home_clears(session, morvish, game, predicted, "after the second Home")
    report(f"seed {seed}: cleared at {GAME_POSITION}, then at {game.rect()[:2]} after a drag: {figures}")


def home_answered(session, morvish, game, what):
    """Home with a game on the screen, the label reading "no game" before: the game got clicks
    or the label says something else, either way Home arrived and was answered. Returns the
    label's text then."""
    before = len(game.game().clicks)
    check(morvish.label_text() == config.LABEL_NO_GAME, f"the label reads {morvish.label_text()!r} before Home")
    press_home(session)
    wait_until(lambda: len(game.game().clicks) > before or morvish.label_text() != config.LABEL_NO_GAME, 30,
               f"Home's answer with the game {what}: clicks in the game or a new text in the label")
    return morvish.label_text()


def home_without_game(session, morvish):
    """Home with no game window: the label then reads "no game", which no Home with a game on
    the screen leaves it reading."""
    press_home(session)
    morvish.wait_label(config.LABEL_NO_GAME, "after Home without a game window")


@case(time_limit=540)
def game_partly_hidden(session):
    """The game partly off the screen, then partly under Morvish's own window. The capture then
    holds black or another window's pixels where tiles should be: whatever Morvish makes of them,
    Home is answered (clicks, or the label's text), Morvish stays up, shows no box, and the game
    sees only legal removals."""
    require_desktop(session)
    morvish = start_morvish(session)
    home_without_game(session, morvish)

    # Columns 1-13 and rows 1-5 of the board on the screen, the rest beyond its corner.
    game = start_game(session, seed=1, types=24, tiles=176, position=(1500, 700))
    game.wait_painted()
    session.x.screenshot(session.dir / "off-screen-before-home.png")
    bring_to_front(session, game.hwnd)
    label = home_answered(session, morvish, game, "partly off the screen")
    off_screen = check_removals_legal(game.wait_settled(quiet=2.0))
    check_steady(session, morvish, "after Home with the game partly off the screen")
    check(not GameLog.read(game.log_path).errors, "the game logged errors")
    report(f"off the screen at 1500,700: {len(game.game().clicks)} clicks, {off_screen.removed_pairs} legal "
           f"removals, {off_screen.tiles_left()} tiles left; the label reads {label!r}")
    game.close()
    home_without_game(session, morvish)

    # The game's left part under Morvish's right part, board rows 1-4 level with Morvish's
    # window; then a click on the uncovered left part of Morvish's caption puts Morvish over it.
    left, top, right, bottom = morvish.rect()
    game_left = left + 140
    game = start_game(session, seed=2, types=24, tiles=176, position=(game_left, top - 170))
    game.wait_painted()
    bring_to_front(session, morvish.hwnd, caption_x=(left + game_left) // 2)
    session.x.screenshot(session.dir / "covered-before-home.png")
    label = home_answered(session, morvish, game, "under Morvish's window")
    covered = check_removals_legal(game.wait_settled(quiet=2.0))
    check_steady(session, morvish, "after Home with the game under Morvish's window")
    report(f"under Morvish's window ({left},{top})-({right},{bottom}): {len(game.game().clicks)} clicks, "
           f"{covered.removed_pairs} legal removals, {covered.tiles_left()} tiles left; the label reads {label!r}")


LARGER_CLIENT = (900, 960)


@case(time_limit=300)
def game_window_larger_than_board(session):
    """A game window taller and wider than its 800 x 600 picture: the board keeps its place in
    the client area and is cleared."""
    require_desktop(session)
    morvish = start_morvish(session)
    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176, position=(1000, 10),
                                                 size=LARGER_CLIENT)
    check(game.client_size() == LARGER_CLIENT, f"the game's client area is {game.client_size()}")
    figures = home_clears(session, morvish, game, predicted, "after Home")
    report(f"seed {seed}, client area {LARGER_CLIENT[0]} x {LARGER_CLIENT[1]}, window at {game.rect()}: {figures}")
