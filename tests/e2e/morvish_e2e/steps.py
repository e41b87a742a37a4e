"""The steps the tests are made of: start Morvish, start the practice game, press Home, follow
the game's log.

Windows are known by their Windows handle (`hwnd`) and rectangle, which mean the same on Wine's
virtual desktop and on a bare screen (the desktop fills the screen from its corner). `xid` is the
X window that takes keys for it: the desktop's own window on a virtual desktop, the program's
X window on a bare screen."""
import re
import subprocess
import sys
from pathlib import Path

from . import config
from .game_log import GameLog, board_text
from .waiting import E2EFailure, now_ms, wait_until, wait_until_stable
from .wine import win_path

# The game (800 x 600 and its frame) sits right of Morvish's centred window (279 x 143, about
# 820..1099 x 468..611 on the 1920 x 1080 screen), so that window never covers the board.
GAME_POSITION = (1100, 60)
GAME_CLIENT_SIZE = (800, 600)
MORVISH_TITLE_RE = "^" + re.escape(config.MORVISH_TITLE) + "$"
WM_SYSCOMMAND, SC_MINIMIZE, SC_RESTORE = 0x0112, 0xF020, 0xF120
MINIMISED_WIDTH = 300  # wider than a minimised caption strip (160), narrower than any board window
# The game draws its own title strip, 30 px tall, at the top of its client area: a frameless
# game is dragged and brought to the front by it, as a framed window by its caption.
TITLE_STRIP_HEIGHT = 30
# From this client row down the game draws the tiles left and the countdown bar, which moves once
# a second from the first click until the game ends: the picture above it is what settles.
CLOCK_TOP = 572


def window_rect(session, hwnd):
    """(left, top, right, bottom) of a window, frame included; None once it is gone."""
    state = session.probe.state(hwnd)
    return tuple(state["window"]["rect"]) if state["exists"] else None


def area_of(rect):
    """(x, y, width, height) of a (left, top, right, bottom) rectangle, cut to the screen."""
    left, top, right, bottom = rect
    width, height = config.SCREEN_SIZE
    left, top = max(left, 0), max(top, 0)
    return left, top, min(right, width) - left, min(bottom, height) - top


def x_window_of(session, pid, name=None):
    """The X window that takes keys for a program's window (see the module's note)."""
    if session.desktop:
        return session.desktop.xid
    return (session.x.find(name or ".", pid=pid) or [None])[0]


def caption_point(session, hwnd, caption_x=None):
    """A screen point on the window's caption: the system's, above the client area, or the
    game's own title strip when the window has no frame. In its middle or at `caption_x`."""
    state = session.probe.state(hwnd)["window"]
    left, top, right, _ = state["rect"]
    above_client = state["client"][1] or TITLE_STRIP_HEIGHT
    x = caption_x if caption_x is not None else (max(left, 0) + min(right, config.SCREEN_SIZE[0])) // 2
    return x, max(top, 0) + above_client // 2


def bring_to_front(session, hwnd, xid=None, caption_x=None):
    """As a user does it: a click on the window's caption on a desktop (Wine gives the window the
    front and activates it), in its middle or at `caption_x` when another window covers that;
    on a bare screen, raising its X window."""
    if not session.desktop:
        session.x.raise_window(xid)
        return
    session.x.click_at(*caption_point(session, hwnd, caption_x))
    wait_until(lambda: session.probe.state(hwnd)["foreground"], 10, "the window to come to the front",
               interval=0.1)


class Morvish:
    def __init__(self, session, process, xid, hwnd):
        self.session, self.process, self.xid, self.hwnd = session, process, xid, hwnd

    def alive(self):
        return self.process.alive()

    def visible(self):
        return self.session.probe.state(self.hwnd).get("window", {}).get("visible", False)

    def answers(self):
        return self.session.probe.answers(self.hwnd)

    def error_box(self):
        """Morvish's message box, if one is open (None otherwise)."""
        return self.session.probe.dialog(config.MORVISH_EXE)

    def resident_kb(self):
        return self.process.resident_kb()

    def rect(self):
        return window_rect(self.session, self.hwnd)

    def label(self):
        """The label 标签1 (control 1004): its text and screen rectangle."""
        labels = [c for c in self.session.probe.children(self.hwnd) if c["id"] == config.LABEL_ID]
        if len(labels) != 1:
            raise E2EFailure(f"expected one label in Morvish's window, found {labels}")
        return labels[0]

    def label_text(self):
        return self.label()["text"]

    def wait_label(self, text, what, timeout=20):
        """Waits until the label reads `text`: the sign that Home arrived and was answered."""
        seen = []

        def reads():
            seen.append(self.label_text())
            return seen[-1] == text

        try:
            wait_until(reads, timeout, f"the label to read {text!r} {what}", interval=0.1)
        except E2EFailure as failure:
            raise E2EFailure(f"{failure}; it reads {seen[-1]!r}") from None

    def keep_label_picture(self, name):
        """A picture of the label as it reads now (for a look at whether its text fits its two
        lines); returns where it is kept."""
        left, top, right, bottom = self.label()["rect"]
        margin = 4
        return self.session.keep_picture(name, crop=area_of((left - margin, top - margin, right + margin,
                                                             bottom + margin)))

    def keep_label_pictures_of(self, texts):
        """Pictures of the label showing texts that no run here can make it say (Wine delivers
        posts to an elevated game, and no queue fills up): each text is set from outside, the
        label's own text put back afterwards. Pictures only, for a look at the fit; returns
        where they are kept."""
        own = self.label()
        kept = []
        for number, text in enumerate(texts, start=1):
            if not self.session.probe.set_text(own["hwnd"], text):
                raise E2EFailure(f"cannot set the label's text to {text!r}")
            wait_until(lambda: self.label_text() == text, 10, f"the label to read {text!r}", interval=0.1)
            kept.append(self.keep_label_picture(f"label-set-{number}.png"))
        self.session.probe.set_text(own["hwnd"], own["text"])
        return kept


def start_morvish(session, cwd=None, program=None, args=()):
    program = Path(program or session.program)
    process = session.start(program / config.MORVISH_EXE, args, cwd=cwd or program, log_name="morvish.out")

    def shown():
        if not process.alive():
            raise E2EFailure(f"Morvish ended at start-up with exit code {process.popen.returncode}"
                             f"{session.log_tail('morvish.out')}")
        if session.desktop:
            return session.probe.find(exe=config.MORVISH_EXE, title_has=config.MORVISH_TITLE, visible=True)
        return (session.x.find(MORVISH_TITLE_RE, pid=process.popen.pid) or [None])[0]

    wait_until(shown, 60, "Morvish's window", interval=0.2)
    xid = x_window_of(session, process.popen.pid, MORVISH_TITLE_RE)
    hwnd = session.probe.wait_find(exe=config.MORVISH_EXE, title_has=config.MORVISH_TITLE, visible=True)
    return Morvish(session, process, xid, hwnd)


class PracticeGame:
    def __init__(self, session, process, log_path, xid, hwnd):
        self.session, self.process, self.log_path, self.xid, self.hwnd = session, process, log_path, xid, hwnd
        self.title = None  # as Windows gives it back in UTF-16

    def frame(self):
        """Where the client area starts from the window's corner: (left, top)."""
        return tuple(self.session.probe.state(self.hwnd)["window"]["client"])

    def rect(self):
        return window_rect(self.session, self.hwnd)

    def client_size(self):
        return tuple(self.session.probe.state(self.hwnd)["window"]["client_size"])

    def screen_area(self):
        """The part of the screen the window covers, frame included: (x, y, width, height)."""
        return area_of(self.rect())

    def settling_area(self):
        """The window's part of the screen down to the client row where the clock starts (all of
        it when it is shorter): (x, y, width, height)."""
        left, top, right, bottom = self.rect()
        return area_of((left, top, right, min(bottom, top + self.frame()[1] + CLOCK_TOP)))

    def log(self):
        return GameLog.read(self.log_path)

    def game(self):
        return self.log().current()

    def log_size(self):
        try:
            return self.log_path.stat().st_size
        except FileNotFoundError:
            return 0

    def wait_settled(self, quiet=1.0, timeout=60):
        """Waits until the game has stopped logging for `quiet` seconds with no lightning, puff or
        combo text still running and no removal still to be shown."""
        wait_until_stable(self.log_size, quiet, timeout, "the game's log")
        wait_until(lambda: not self.game().picture_moving(), timeout, "the game's drawings to end")
        return self.game()

    def wait_painted(self, quiet=0.3, timeout=20):
        """Waits until every lightning, puff and combo text has ended, every removal is shown, and
        the window's picture, the clock left out (it moves once a second once the game is
        clicked), has stopped changing."""
        wait_until(lambda: not (self.game() and self.game().picture_moving()), timeout, "the game's drawings to end")
        area = self.settling_area()
        return wait_until_stable(lambda: self.session.x.pixels(area), quiet, timeout, "the game's picture")

    def cell_point(self, cell):
        """The screen point a player clicks on cell (column, row): where Morvish clicks it too,
        client (31 column - 2, 34 row + 163)."""
        left, top, _, _ = self.rect()
        frame_left, frame_top = self.frame()
        column, row = cell
        return left + frame_left + 31 * column - 2, top + frame_top + 34 * row + 163

    def click_as_player(self, *cells):
        """Clicks on the cells with the mouse, one after the other as quickly as a player; waits
        until the game has logged them all, on those cells."""
        before = len(self.game().clicks)
        self.session.x.click_points([self.cell_point(cell) for cell in cells])
        wait_until(lambda: len(self.game().clicks) >= before + len(cells), 10,
                   f"the game to log the clicks on {list(cells)}", interval=0.02)
        landed = [click.cell for click in self.game().clicks[before:]]
        if landed != [tuple(cell) for cell in cells]:
            raise E2EFailure(f"the clicks meant for {list(cells)} landed on {landed}")

    def wait_solved(self, timeout=60):
        try:
            return wait_until(lambda: (g := self.game()) is not None and g.solved_ms is not None and g, timeout,
                              "the game to be solved")
        except E2EFailure as failure:
            game = self.game()
            raise E2EFailure(f"{failure}: it got {len(game.clicks)} clicks and removed {len(game.removals)} pairs "
                             f"of its {game.tiles()} tiles") from None

    def close(self):
        self.process.kill()
        wait_until(lambda: not self.session.probe.state(self.hwnd)["exists"], 20, "the game window to go",
                   interval=0.2)

    def move_to(self, left, top):
        """Drags the window by its caption (or its own title strip) so that its corner lands at
        (left, top)."""
        now_left, now_top, _, _ = self.rect()
        grip = caption_point(self.session, self.hwnd)

        def followed(dx, dy):
            # Wine moves the whole window with each motion; the next one goes out once it has.
            try:
                wait_until(lambda: self.rect()[:2] == (now_left + dx, now_top + dy), 10,
                           f"the game window to follow the pointer to {now_left + dx},{now_top + dy}", interval=0.05)
            except E2EFailure as failure:
                raise E2EFailure(f"{failure}: dragged from {grip} by {dx},{dy}, it is at {self.rect()[:2]}") from None

        self.session.x.drag(grip, (grip[0] + left - now_left, grip[1] + top - now_top), after_step=followed)
        wait_until(lambda: self.rect()[:2] == (left, top), 10, f"the game window to stay at {left},{top}",
                   interval=0.1)

    def size(self):
        left, top, right, bottom = self.rect()
        return right - left, bottom - top

    def minimise(self):
        """As the caption's minimise box does it (the command it sends); waits until the window is
        down to a caption strip. Returns its size then."""
        self._command(SC_MINIMIZE, lambda width: width < MINIMISED_WIDTH, "minimised")
        return self.size()

    def restore(self):
        """Back from minimised; waits until the window has its size again and is painted."""
        self._command(SC_RESTORE, lambda width: width >= MINIMISED_WIDTH, "restored")
        self.wait_painted()

    def _command(self, command, done, what):
        if not self.session.probe.post(self.hwnd, WM_SYSCOMMAND, command):
            raise E2EFailure(f"cannot post the system command {command:#x} to the game")
        wait_until(lambda: done(self.size()[0]), 20, f"the game to be {what}", interval=0.2)


def start_game(session, seed=None, types=None, tiles=None, board=None, position=GAME_POSITION, size=None,
               framed=None, exe=config.GAME_EXE, repaint_lag=None):
    """Starts the practice game (`exe`: PracticeGame.exe, or its non-Unicode build) with a log and
    waits until its board is up and logged. Frameless as the real game, or `framed` (default:
    the run's MORVISH_E2E_FRAMED), with a sizing frame when the run says so; `size` is the
    client area's; `repaint_lag` (ms) makes its picture show the removals one after another.
    Its window is the new visible one of its process: the title is checked only where it can be
    read back (the Unicode build)."""
    number = len(list(session.dir.glob("game-*.log"))) + 1
    log_path = session.dir / f"game-{number}.log"
    args = ["--log", win_path(log_path), "--pos", *position]
    framed = config.GAME_FRAMED if framed is None else framed
    resizable = framed and config.GAME_RESIZABLE
    if framed:
        args += ["--framed"] + (["--resizable"] if resizable else [])
    if seed is not None:
        args += ["--seed", seed]
    if types is not None:
        args += ["--types", types]
    if tiles is not None:
        args += ["--tiles", tiles]
    if size is not None:
        args += ["--size", *size]
    if repaint_lag is not None:
        args += ["--repaint-lag", repaint_lag]
    if board is not None:
        board_path = session.dir / f"board-{number}.txt"
        board_path.write_text(board_text(board))
        args += ["--board", win_path(board_path)]
    program = config.TOOLS / exe
    if not program.exists():
        raise E2EFailure(f"{program} is missing (run scripts/build)")
    unicode_title = exe == config.GAME_EXE
    older = {w["hwnd"] for w in session.probe.windows(exe=exe)}
    outputs = [f"game-{number}.out"]
    starts = [session.start(program, args, log_name=outputs[0])]

    def up():
        process = starts[-1]
        if not process.alive():
            ended = (f"the practice game ended at start with exit code {process.popen.returncode}"
                     f"{session.log_tail(outputs[-1])}")
            # The game opens its log first thing: without one, Wine failed to start it (a start a
            # loaded machine sometimes loses), and it is started once more; with one, it failed.
            if log_path.exists() or len(starts) > 1:
                raise E2EFailure(ended)
            print(f"{ended}, before its own code ran: started again", file=sys.stderr)
            outputs.append(f"game-{number}-again.out")
            starts.append(session.start(program, args, log_name=outputs[-1]))
            return None
        found = session.probe.windows(exe=exe, title_has=config.GAME_TITLE if unicode_title else None, visible=True)
        return next((w for w in found if w["hwnd"] not in older), None)

    window = wait_until(up, 60, "the practice game's window", interval=0.2)
    process = starts[-1]
    hwnd = window["hwnd"]
    check_frame(session, hwnd, config.expected_frame(framed, resizable))
    xid = wait_until(lambda: x_window_of(session, process.popen.pid, config.GAME_TITLE if unicode_title else "."),
                     30, "the practice game's X window")
    game = PracticeGame(session, process, log_path, xid, hwnd)
    game.title = window["title"]
    wait_until(game.game, 10, "the game's starting board in its log")
    return game


def check_frame(session, hwnd, expected):
    """The window's client area starts where this run's window metrics put it: without that, a
    run meant for another frame would prove nothing."""
    frame = tuple(session.probe.state(hwnd)["window"]["client"])
    if frame != tuple(expected):
        raise E2EFailure(f"the game's client area starts at {frame} from its corner, not at {tuple(expected)} "
                         f"(framed: {config.GAME_FRAMED}, resizable: {config.GAME_RESIZABLE}, caption "
                         f"{config.CAPTION_PX} px, sizing border {config.BORDER_PX} px; unset: Wine's own)")


def press_home(session, front=None, focus_xid=None):
    """Home as a user presses it: the window `front` (the game, usually) brought to the front,
    X focus on a Wine window (hotkeys need one: `focus_xid`, else the front window's). Returns
    the Unix ms just before the key went out."""
    if front is not None:
        bring_to_front(session, front.hwnd, front.xid)
    session.x.focus(session.desktop.xid if session.desktop else focus_xid or front.xid)
    sent = now_ms()
    session.x.key("Home")
    return sent


# What the label may read before a Home whose end is awaited: texts that a Home with the game
# on the screen never answers with, or answers only by clearing the board.
LABELS_BEFORE_HOME = (config.LABEL_HOME, config.LABEL_NO_GAME)


def wait_home_end(morvish, game, label_before, timeout=60):
    """Waits until the Home just pressed has ended: the label answers something else than
    `label_before`, or the game has logged its cleared board (a Home that clears the board leaves
    the usual text as it was). Returns the game as logged then."""
    if label_before not in LABELS_BEFORE_HOME:
        raise E2EFailure(f"the label read {label_before!r} before Home: the same answer would not show")

    def ended():
        played = game.game()
        return played.solved_ms is not None or morvish.label_text() != label_before

    wait_until(ended, timeout, "the Home to end (the label to answer, or the game to be cleared)", interval=0.1)
    return game.game()


def predict_clicks(session, board, name="predicted"):
    """Morvish's own burst run natively on the board: the (x, y) click points in order."""
    if not config.PREDICT:
        raise E2EFailure("MORVISH_E2E_PREDICT does not name the predict_clicks tool")
    path = session.dir / f"{name}-board.txt"
    path.write_text(board_text(board))
    result = subprocess.run([config.PREDICT, str(path)], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=60)
    if result.returncode != 0:
        raise E2EFailure(f"predict_clicks failed: {result.stderr.decode().strip()}")
    (session.dir / f"{name}-clicks.txt").write_bytes(result.stdout)
    return [tuple(map(int, line.split())) for line in result.stdout.decode().splitlines() if line.strip()]


def start_clearable_game(session, seeds, types, tiles, position=GAME_POSITION, size=None, repaint_lag=None):
    """A seeded game whose layout Morvish's burst clears completely (the prediction says so).
    Tries the seeds in order; returns the game and the predicted clicks."""
    for seed in seeds:
        game = start_game(session, seed=seed, types=types, tiles=tiles, position=position, size=size,
                          repaint_lag=repaint_lag)
        board = game.game().board
        clicks = predict_clicks(session, board, name=f"seed-{seed}")
        if len(clicks) == sum(1 for row in board for v in row if v):
            return game, clicks, seed
        game.close()
    raise E2EFailure(f"none of the seeds {seeds} gives a layout ({types} types, {tiles} tiles) "
                     "that the burst clears")
