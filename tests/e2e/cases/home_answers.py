"""Every Home either clears the game or says why it did not: a board covered at the first read
and uncovered later, a board left stuck, and the game built as a non-Unicode program on systems
whose code page garbles its title."""
from morvish_e2e import config
from morvish_e2e.registry import case, check, report
from morvish_e2e.replay import replay
from morvish_e2e.steps import GAME_POSITION, predict_clicks, press_home, start_clearable_game, start_game, \
    start_morvish, wait_home_end
from morvish_e2e.waiting import E2EFailure, wait_until

from .desktop import new_game_key, require_desktop
from .faults import settle
from .solving import SEEDS, check_game_cleared

# The practice board in the game's client area: cell (c, r) has its face at
# (14 + 31 (c - 1), 181 + 35 (r - 1)), 31 x 35 pixels, and a 4 px bevel below it (over the face
# of the cell below, where that cell is empty).
FACES_TOP, FACE_HEIGHT = 181, 35
COVER_PARKED = (10, 640)  # left of Morvish's window (x 820 on) and below it, clear of the game


def rows_area(game, first, last):
    """The screen area (x, y, width, height) over the faces of rows first..last of the board, the
    window's full width, and no further: the next row's face stays in sight."""
    left, top, right, _ = game.rect()
    _, frame_top = game.frame()
    y = top + frame_top + FACES_TOP + (first - 1) * FACE_HEIGHT
    bottom = top + frame_top + FACES_TOP + last * FACE_HEIGHT
    return left, y, right - left, bottom - y


def start_game_with_pair_in_last_row(session):
    """A clearable seeded game whose row 11 holds two tiles of one type: with rows 1-10 taken for
    empty, Morvish links them through row 10 and clicks them, which shows the covered read happened."""
    for seed in SEEDS:
        game, predicted, _ = start_clearable_game(session, [seed], types=24, tiles=176)
        last_row = [v for v in game.game().board[-1] if v]
        if len(last_row) != len(set(last_row)):
            return game, predicted, seed
        game.close()
    raise E2EFailure(f"no seed of {SEEDS} gives a clearable layout with a pair in row 11")


@case(time_limit=480)
def covered_board_then_uncovered(session):
    """A plain window lies over rows 1-10 during the first Home (a dialog or a window dragged
    across the game); its flat colour must not stay Morvish's idea of an empty cell. Once it has
    moved away, the next Home on the same board clears it as predicted, with no click on an empty
    cell."""
    require_desktop(session)
    morvish = start_morvish(session)
    seeded, predicted, seed = start_game_with_pair_in_last_row(session)
    board = seeded.game().board
    seeded.close()
    game = start_game(session, board=board, position=GAME_POSITION)  # F2 then starts the same board again

    area = rows_area(game, 1, 10)
    _, cover = session.probe.start_cover(session.dir / "cover.out", area)
    game.wait_painted()
    label = morvish.label_text()
    press_home(session, game)
    wait_until(lambda: game.game().clicks, 30, "Morvish's clicks on the pair in row 11 (the covered read)")
    # The cover stays for the whole Home: Morvish watches the game, then says it cannot see it all.
    covered = wait_home_end(morvish, game, label)
    check(morvish.label_text() == config.LABEL_CANNOT_SEE,
          f"the Home under the cover ended with {morvish.label_text()!r}")
    covered = game.wait_settled(quiet=1.0)
    settle(session, morvish)
    covered_clicks = [c.cell for c in covered.clicks]
    on_covered = [cell for cell in covered_clicks if cell[1] <= 10]
    check(not on_covered, f"Morvish clicked covered cells: {on_covered}")
    session.keep_picture("covered-first-home.png")

    check(session.probe.move(cover, *COVER_PARKED), "cannot move the cover away")
    wait_until(lambda: session.probe.state(cover)["window"]["rect"][:2] == list(COVER_PARKED), 10,
               "the cover to move away", interval=0.1)
    new_game_key(session, game)
    check(game.game().board == board, "F2 did not start the same board again")

    sent = press_home(session, game)
    wait_until(lambda: game.game().clicks, 30, "the clicks of the Home after the cover moved away")
    played = game.wait_settled(quiet=2.0)
    on_empty = replay(played).stale_clicks
    check(not on_empty, f"{len(on_empty)} clicks hit empty cells: {[c.cell for c in on_empty[:5]]} ...")
    judged = check_game_cleared(played, predicted)
    morvish.wait_label(config.LABEL_HOME, "after Home cleared the uncovered game")
    report(f"seed {seed}: cover over rows 1-10 at {area}; the first Home clicked {covered_clicks}; uncovered, "
           f"Home removed {judged.removed_pairs} pairs with no click on an empty cell, first click "
           f"{played.clicks[0].ms - sent} ms after Home")


# Three pairs that link, and a 2 x 2 cross of two types in the middle that no path of at most
# two turns can join: the burst leaves exactly those 4 tiles.
STUCK_BOARD_ROWS = {
    1: {1: 1, 19: 1},
    3: {5: 5},
    5: {9: 3, 10: 4},
    6: {9: 4, 10: 3},
    8: {5: 5},
    11: {1: 2, 19: 2},
}
STUCK_TILES = 4


def stuck_board():
    return [[STUCK_BOARD_ROWS.get(r, {}).get(c, 0) for c in range(1, 20)] for r in range(1, 12)]


@case(time_limit=420)
def stuck_board_says_tiles_left(session):
    """The burst removes every pair that links and leaves a cross no path joins: the label says
    how many tiles are left. The next Home that clears a board puts the usual text back."""
    morvish = start_morvish(session)
    board = stuck_board()
    predicted = predict_clicks(session, board, name="stuck")
    game = start_game(session, board=board)
    press_home(session, game)
    morvish.wait_label(config.LABEL_STUCK.format(STUCK_TILES), "after the burst on the stuck board")
    picture = morvish.keep_label_picture("label-stuck.png")
    played = game.wait_settled(quiet=2.0)
    clicked = [(c.x, c.y) for c in played.clicks]
    check(clicked == predicted, f"the game got clicks {clicked}, the prediction is {predicted}")
    judged = replay(played)
    check(not judged.problems, "; ".join(judged.problems[:5]))
    check(judged.tiles_left() == STUCK_TILES, f"{judged.tiles_left()} tiles are left, not {STUCK_TILES}")
    game.close()

    cleared, cleared_predicted, seed = start_clearable_game(session, SEEDS, types=8, tiles=40)
    press_home(session, cleared)
    cleared.wait_solved(timeout=60)
    check_game_cleared(cleared.wait_settled(), cleared_predicted)
    morvish.wait_label(config.LABEL_HOME, "after Home cleared the next game")
    report(f"stuck board: {judged.removed_pairs} pairs removed, the label read "
           f"{config.LABEL_STUCK.format(STUCK_TILES)!r} ({picture}); seed {seed} cleared next, the label "
           f"read {config.LABEL_HOME!r} again")


def non_unicode_game_cleared(session, code_page):
    """The game built as a non-Unicode program, its title stored as GBK bytes, under another code
    page: its wide title is those bytes read in the local code page, not its Chinese name. Home
    finds it by its title's bytes and clears it."""
    found_page = session.probe.code_page()
    check(found_page == code_page, f"under {session.locale} the ANSI code page is {found_page}, not {code_page}")
    morvish = start_morvish(session)
    game = predicted = seed = None
    for seed in SEEDS:
        game = start_game(session, seed=seed, types=24, tiles=176, exe=config.GAME_ANSI_EXE)
        predicted = predict_clicks(session, game.game().board, name=f"seed-{seed}")
        if len(predicted) == game.game().tiles():
            break
        game.close()
    else:
        check(False, f"none of the seeds {SEEDS} gives a layout that the burst clears")
    check(config.GAME_TITLE not in game.title, f"the title reads {game.title!r}: this does not try a garbled one")
    sent = press_home(session, game)
    wait_until(lambda: game.game().clicks, 30, "the first click on the non-Unicode game")
    game.wait_solved(timeout=60)
    played = game.wait_settled()
    judged = check_game_cleared(played, predicted)
    settle(session, morvish)
    check(morvish.error_box() is None, "Morvish shows an error box")
    report(f"{session.locale} (code page {found_page}): the game's title reads {game.title!r} in UTF-16; seed "
           f"{seed} cleared, {judged.removed_pairs} pairs, first click {played.clicks[0].ms - sent} ms after Home")


@case(time_limit=420, locale="en_US.UTF-8")
def non_unicode_game_under_western_code_page(session):
    non_unicode_game_cleared(session, 1252)


@case(time_limit=420, locale="zh_TW.UTF-8")
def non_unicode_game_under_traditional_chinese_code_page(session):
    non_unicode_game_cleared(session, 950)
