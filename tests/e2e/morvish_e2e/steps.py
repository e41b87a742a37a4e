"""The steps the tests are made of: start Morvish, start the practice game, press Home, follow
the game's log."""
import re
import subprocess
from pathlib import Path

from . import config
from .game_log import GameLog, board_text
from .waiting import E2EFailure, now_ms, wait_until, wait_until_stable
from .wine import win_path

# The game sits right of Morvish's centred window, so that window never covers the board.
GAME_POSITION = (1240, 60)
MORVISH_TITLE_RE = "^" + re.escape(config.MORVISH_TITLE) + "$"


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


def start_morvish(session, cwd=None, program=None):
    program = Path(program or session.program)
    process = session.start(program / config.MORVISH_EXE, cwd=cwd or program, log_name="morvish.out")

    def shown():
        if not process.alive():
            raise E2EFailure(f"Morvish ended at start-up with exit code {process.popen.returncode}")
        return (session.x.find(MORVISH_TITLE_RE, pid=process.popen.pid) or [None])[0]

    xid = wait_until(shown, 60, "Morvish's window")
    hwnd = session.probe.wait_find(exe=config.MORVISH_EXE, title_has=config.MORVISH_TITLE, visible=True)
    return Morvish(session, process, xid, hwnd)


class PracticeGame:
    def __init__(self, session, process, log_path, xid):
        self.session, self.process, self.log_path, self.xid = session, process, log_path, xid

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
        """Waits until the game has stopped logging for `quiet` seconds."""
        wait_until_stable(self.log_size, quiet, timeout, "the game's log")
        return self.game()

    def wait_painted(self, quiet=0.3, timeout=20):
        """Waits until the window's picture has stopped changing."""
        area = self.session.x.geometry(self.xid)
        return wait_until_stable(lambda: self.session.x.pixels(area), quiet, timeout, "the game's picture")

    def wait_solved(self, timeout=60):
        return wait_until(lambda: (g := self.game()) is not None and g.solved_ms is not None and g, timeout,
                          "the game to be solved")

    def close(self):
        self.process.kill()
        wait_until(lambda: self.xid not in self.session.x.find(config.GAME_TITLE), 20, "the game window to go")


def start_game(session, seed=None, types=None, tiles=None, board=None, position=GAME_POSITION, size=None):
    """Starts PracticeGame.exe with a log and waits until its board is up and logged."""
    number = len(list(session.dir.glob("game-*.log"))) + 1
    log_path = session.dir / f"game-{number}.log"
    args = ["--log", win_path(log_path), "--pos", *position]
    if seed is not None:
        args += ["--seed", seed]
    if types is not None:
        args += ["--types", types]
    if tiles is not None:
        args += ["--tiles", tiles]
    if size is not None:
        args += ["--size", *size]
    if board is not None:
        board_path = session.dir / f"board-{number}.txt"
        board_path.write_text(board_text(board))
        args += ["--board", win_path(board_path)]
    process = session.start(config.TOOLS / config.GAME_EXE, args, log_name=f"game-{number}.out")

    def up():
        if not process.alive():
            raise E2EFailure(f"the practice game ended at start with exit code {process.popen.returncode}")
        return session.x.find(config.GAME_TITLE, pid=process.popen.pid)

    xid = wait_until(up, 60, "the practice game's window")[0]
    game = PracticeGame(session, process, log_path, xid)
    wait_until(game.game, 10, "the game's starting board in its log")
    return game


def press_home(session, focus_xid, raise_xid=None):
    """Home as a user presses it: X focus on a Wine window (hotkeys need one), the game in
    front. Returns the Unix ms just before the key went out."""
    session.x.focus(focus_xid)
    if raise_xid:
        session.x.raise_window(raise_xid)
    sent = now_ms()
    session.x.key("Home")
    return sent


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


def start_clearable_game(session, seeds, types, tiles, position=GAME_POSITION):
    """A seeded game whose layout Morvish's burst clears completely (the prediction says so).
    Tries the seeds in order; returns the game and the predicted clicks."""
    for seed in seeds:
        game = start_game(session, seed=seed, types=types, tiles=tiles, position=position)
        board = game.game().board
        clicks = predict_clicks(session, board, name=f"seed-{seed}")
        if len(clicks) == sum(1 for row in board for v in row if v):
            return game, clicks, seed
        game.close()
    raise E2EFailure(f"none of the seeds {seeds} gives a layout ({types} types, {tiles} tiles) "
                     "that the burst clears")
