"""Windows that carry the game's title but are not the game: a browser showing a guide to it (the
probe's page), with pictures where the game's tiles would be, twins among them. Pairs of equal
pictures prove nothing; Home plays only a window that shows the game's board panel, so the game
behind such a page is cleared, and the page alone gets no click and a label that says why.

Whether the page got anything from Morvish is read from its log of mouse messages. The harness
moves the pointer to PARKED before the page comes up and after each click on its caption, so the
pointer never enters the page's client area: client-area mouse messages in its log (the only
kind Morvish posts; a caption click brings non-client ones) can only have been posted to it. One
click posted through the probe at the end shows that the page takes posted messages and logs
them, and, as posted messages come in order, that everything posted before has been logged."""
from morvish_e2e import config
from morvish_e2e.registry import case, check, report
from morvish_e2e.steps import GAME_POSITION, bring_to_front, press_home, start_clearable_game, start_morvish, \
    wait_home_end
from morvish_e2e.waiting import E2EFailure, wait_until
from morvish_e2e.wine import mouse_messages

from .desktop import require_desktop
from .solving import SEEDS, check_game_cleared

# Where the pointer rests: clear of the page, the game and Morvish's centred window
# (820..1099 x 468..611), above the taskbar.
PARKED = (1700, 960)
# Behind the page: the frameless game left of Morvish's window (10..810 x 60..660). The page
# (806 x 625 with its frame) lies over the game's right part, client x 630 on, which is past its
# board panel (client x 9..604), and over nothing of the panel's rows above 180.
GAME_BEHIND_PAGE = (10, 60)
PAGE_OVER_GAME = (640, 240)
# The page alone, left of Morvish's window; the game of the later Home comes up right of it.
PAGE_ALONE = (10, 60)

# As probe_page.cpp draws them: the twins, (column, row) of each, at the game's face places.
PAGE_TWINS = (((2, 2), (6, 2)), ((4, 5), (4, 9)), ((9, 3), (13, 8)), ((10, 10), (11, 10)))
PANEL_COLOUR = bytes((48, 76, 112))
WHITE = bytes((255, 255, 255))
# The reader's sample of a cell: 26 x 30 px at client (14 + 31 (c - 1), 185 + 35 (r - 1)).
SAMPLE_SIZE = (26, 30)
# A click posted to the page's text, away from every cell's click point (x at most 31 * 19 - 2).
PROOF_POINT = (700, 120)
WM_CLOSE, WM_LBUTTONDOWN, WM_LBUTTONUP = 0x0010, 0x0201, 0x0202


def client_origin(session, hwnd):
    state = session.probe.state(hwnd)["window"]
    left, top = state["rect"][:2]
    return left + state["client"][0], top + state["client"][1]


def page_picture_fault(session, page):
    """What is wrong with the fixture itself as it shows on the screen, None when nothing is: it
    must show no pixel of the game's panel colour, and each pair of twins must give two equal
    samples that are not plain white, so that a reader of samples alone pairs and clicks them."""
    x, y = client_origin(session, page)
    width, height = session.probe.state(page)["window"]["client_size"]
    pixels = session.x.pixels((x, y, width, height))
    panel = sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] == PANEL_COLOUR)
    if panel:
        return f"the page shows {panel} pixels of the game's panel colour"

    def sample(cell):
        column, row = cell
        left, top = 14 + 31 * (column - 1), 185 + 35 * (row - 1)
        return b"".join(pixels[3 * ((top + j) * width + left):3 * ((top + j) * width + left + SAMPLE_SIZE[0])]
                        for j in range(SAMPLE_SIZE[1]))

    blank = WHITE * (SAMPLE_SIZE[0] * SAMPLE_SIZE[1])
    unequal = [(a, b) for a, b in PAGE_TWINS if sample(a) != sample(b) or sample(a) == blank]
    return f"the page's pictures at {unequal} are not pairs of equal tiles" if unequal else None


def check_page_picture(session, page):
    faults = []

    def shown():
        faults.append(page_picture_fault(session, page))
        return faults[-1] is None

    try:
        wait_until(shown, 10, "the page's picture", interval=0.2)
    except E2EFailure as failure:
        raise E2EFailure(f"{failure}: {faults[-1]}") from None


def open_page(session, left, top):
    """The page with its corner at (left, top), in front and active, the pointer parked away
    from it. Returns its handle and its log."""
    log = session.dir / "page.log"
    session.x.move_pointer(*PARKED)  # the page must not come up under the pointer
    _, page = session.probe.start_page(log, left, top)
    bring_to_front(session, page)
    session.x.move_pointer(*PARKED)
    check_page_picture(session, page)
    return page, log


def press_home_on_page(session, page):
    """Home with the page active and holding the keyboard focus, as a player reading the guide
    presses it. Returns the Unix ms before the key went out."""
    session.x.focus(session.desktop.xid)
    check(session.probe.state(page)["foreground"], "the page is not the active window when Home goes out")
    check(session.x.pointer() == PARKED, f"the pointer is at {session.x.pointer()}, not parked at {PARKED}")
    return press_home(session)


def cell_of(point):
    """The cell whose click point (31 c - 2, 34 r + 163) this is, else None."""
    x, y = point
    if (x + 2) % 31 or (y - 163) % 34:
        return None
    return (x + 2) // 31, (y - 163) // 34


def posted_to_page(session, page, log):
    """The client-area mouse messages the page got before a click posted to it now, once that
    click is in its log."""
    check(session.x.pointer() == PARKED, f"the pointer moved to {session.x.pointer()} during the case")
    check(session.probe.clicks(page, [PROOF_POINT]), "cannot post a click to the page")
    proof = PROOF_POINT[0] | PROOF_POINT[1] << 16

    def proof_logged():
        client = [m for m in mouse_messages(log) if m.in_client_area()]
        up = next((i for i, m in enumerate(client) if m.message == WM_LBUTTONUP and m.lparam == proof), None)
        return up is not None and client[:up + 1]

    try:
        client = wait_until(proof_logged, 10, f"the click posted to the page at {PROOF_POINT} in its log")
    except E2EFailure as failure:
        raise E2EFailure(f"{failure}: the page does not show what is posted to it, so its log proves "
                         f"nothing; it logged {mouse_messages(log)[-6:]}") from None
    check(any(m.message == WM_LBUTTONDOWN and m.lparam == proof for m in client),
          "the button-down of the click posted to the page is not in its log")
    return [m for m in client if m.lparam != proof]


def describe(messages):
    clicked = sorted({cell_of(m.point) for m in messages if m.message == WM_LBUTTONDOWN} - {None})
    return (f"{len(messages)} mouse messages, {sum(m.message == WM_LBUTTONDOWN for m in messages)} of them "
            f"button-downs, on cells {clicked[:12]}; first {[(hex(m.message), m.point) for m in messages[:3]]}")


def close_page(session, page):
    check(session.probe.post(page, WM_CLOSE), "cannot ask the page to close")
    wait_until(lambda: not session.probe.state(page)["exists"], 20, "the page to close", interval=0.2)


@case(time_limit=360)
def stranger_page_in_front_of_game(session):
    """The page lies in front of the game, over part of it that is not the board, and has the
    focus; Home clears the game behind it as predicted and posts nothing to the page."""
    require_desktop(session)
    morvish = start_morvish(session)
    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176, position=GAME_BEHIND_PAGE)
    page, log = open_page(session, *PAGE_OVER_GAME)
    stacking = [w["hwnd"] for w in session.probe.windows(visible=True)]
    check(stacking.index(page) < stacking.index(game.hwnd), "the page is not in front of the game")
    label = morvish.label_text()

    sent = press_home_on_page(session, page)
    problems = []
    try:
        wait_home_end(morvish, game, label)
    except E2EFailure as failure:
        problems.append(str(failure))
    played = game.wait_settled()
    stray = posted_to_page(session, page, log)
    if stray:
        problems.append(f"the page in front got {describe(stray)}")
    try:
        judged = check_game_cleared(played, predicted)
    except E2EFailure as failure:
        problems.append(f"the game behind the page: {failure}")
    if morvish.label_text() != config.LABEL_HOME:
        problems.append(f"the label reads {morvish.label_text()!r}")
    check(not problems, "; ".join(problems))
    check(morvish.alive() and morvish.error_box() is None, "Morvish ended or shows an error")
    close_page(session, page)
    report(f"seed {seed}: the page at {PAGE_OVER_GAME} in front with the focus, the game at {GAME_BEHIND_PAGE} "
           f"behind it: {judged.removed_pairs} pairs removed, first click {played.clicks[0].ms - sent} ms after "
           f"Home; no mouse message posted to the page, the click posted by the probe arrived")


@case(time_limit=360)
def stranger_page_alone(session):
    """Only the page carries the game's title: Home clicks nothing and says that the window
    shows no board. A later Home, with the game started beside the page, clears it."""
    require_desktop(session)
    morvish = start_morvish(session)
    page, log = open_page(session, *PAGE_ALONE)
    label = morvish.label_text()
    check(label == config.LABEL_HOME, f"the label reads {label!r} before Home")

    press_home_on_page(session, page)
    problems = []
    try:
        wait_until(lambda: morvish.label_text() != label, 30, "the label to answer Home", interval=0.1)
    except E2EFailure as failure:
        problems.append(str(failure))
    if morvish.label_text() != config.LABEL_NO_BOARD_IN_WINDOW:
        problems.append(f"the label reads {morvish.label_text()!r}, not {config.LABEL_NO_BOARD_IN_WINDOW!r}")
    stray = posted_to_page(session, page, log)
    if stray:
        problems.append(f"the page got {describe(stray)}")
    check(not problems, "; ".join(problems))
    picture = morvish.keep_label_picture("label-no-board-in-window.png")
    check(morvish.alive() and morvish.error_box() is None, "Morvish ended or shows an error")

    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176, position=GAME_POSITION)
    press_home(session, game)
    game.wait_solved(timeout=60)
    check_game_cleared(game.wait_settled(), predicted)
    morvish.wait_label(config.LABEL_HOME, "after Home cleared the game beside the page")
    close_page(session, page)
    report(f"the page alone: the label read {config.LABEL_NO_BOARD_IN_WINDOW!r} ({picture}), no mouse message "
           f"posted to the page, the click posted by the probe arrived; then seed {seed} cleared beside it")
