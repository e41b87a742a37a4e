"""Home presses on fresh practice games, timed from the key to the game's first and last logged
click, for Morvish as shipped, for its literal-steps build (Morvish-literal-steps.exe in
build/<build>-tools: the same program making every Windows call of the stated steps, also those whose
results nothing reads) and for the floor (Morvish-floor.exe there: on Home it only finds the game,
captures it once and posts the clicks it was given before Home, all at once). The whole-program
benchmark and the check that the builds click alike are made of these."""
import shutil
from dataclasses import dataclass
from pathlib import Path

from . import config
from .steps import LABELS_BEFORE_HOME, predict_clicks, press_home, start_game, start_morvish, wait_home_end
from .waiting import E2EFailure, wait_until, wait_until_stable
from .wine import copy_program, win_path

LITERAL_STEPS_EXE = "Morvish-literal-steps.exe"
FLOOR_EXE = "Morvish-floor.exe"
MARKS_EXE = "Morvish-marks.exe"  # Morvish with latency marks (bench/README.md)
FLOOR_LOAD_CLICKS = 0x8001  # WM_APP + 1: the floor reads its clicks file and answers their number


def literal_steps_program(session, exe=None, name="literal-steps"):
    """A program directory like the shipped one, with the literal-steps build (or `exe`, another
    build of Morvish) as Morvish.exe."""
    source = Path(exe) if exe else config.ROOT / "build" / f"{config.BUILD}-tools" / LITERAL_STEPS_EXE
    if not source.exists():
        raise E2EFailure(f"missing {source} (run scripts/build)")
    directory = copy_program(config.DIST, session.dir / name, leave_out=(config.MORVISH_EXE,))
    shutil.copy2(source, directory / config.MORVISH_EXE)
    return directory


def marks_program(session):
    """A program directory with Morvish-marks.exe as Morvish.exe."""
    return literal_steps_program(session, exe=config.ROOT / "build" / f"{config.BUILD}-tools" / MARKS_EXE,
                                 name="marks")


def floor_program(session):
    """A program directory with the floor as Morvish.exe: the harness knows it by that name, its
    title and its label, as it knows Morvish."""
    return literal_steps_program(session, exe=config.ROOT / "build" / f"{config.BUILD}-tools" / FLOOR_EXE,
                                 name="floor")


class FloorClicks:
    """The clicks the floor posts on its next Home: Morvish's burst predicted natively on the
    game's board (logged before Home), written to the file the floor was started with, then
    loaded by a sent message, so that they are in the floor's memory when Home comes."""

    def __init__(self, session, marks=False):
        self.session = session
        self.marks = marks
        self.path = session.dir / "floor-clicks.txt"
        self.path.write_text("")

    def args(self):
        return (["--marks"] if self.marks else []) + [win_path(self.path)]

    def load(self, morvish, game, seed):
        clicks = predict_clicks(self.session, game.game().board, name=f"floor-seed-{seed}")
        self.path.write_text("".join(f"{x} {y}\n" for x, y in clicks))
        loaded = self.session.probe.send(morvish.hwnd, FLOOR_LOAD_CLICKS)
        if loaded != len(clicks):
            raise E2EFailure(f"seed {seed}: the floor loaded {loaded} of {len(clicks)} clicks")


@dataclass
class HomeRun:
    seed: int
    first_click_ms: int  # Home's key event sent -> the game's first logged click
    last_click_ms: int
    clicks: list         # (x, y) in the order the game got them
    removals: list       # (first cell, second cell) in order
    board_after: list    # the starting board less every removed pair
    sent_ms: float = 0   # Unix ms just before the key went out
    marks: list = None   # (ms after the key, what): the program's latency marks up to the next Home


def board_after(game):
    board = [list(row) for row in game.board]
    for removal in game.removals:
        for column, row in (removal.first, removal.second):
            board[row - 1][column - 1] = 0
    return board


def wait_burst_logged(game, logged_before, quiet=0.3, timeout=60):
    """Waits, reading only the game's log, until the game has logged something after `logged_before`
    bytes and then nothing for `quiet` seconds. Every look through e2e_probe starts a Wine program
    of its own, which would take the machine from the program under measure and from the game
    while the clicks are still coming."""
    wait_until(lambda: game.log_size() > logged_before, timeout, "the game to log Home's first click")
    wait_until_stable(game.log_size, quiet, timeout, "the game's log")


def home_on_fresh_game(session, morvish, seed, types=24, tiles=176, floor=None):
    """Starts a game of `seed`, waits until it is painted, presses Home and waits until the Home
    has ended (every burst it plays) and the game has stopped logging; the game is closed again.
    `floor`: the floor's FloorClicks, loaded with this game's clicks before Home."""
    game = start_game(session, seed=seed, types=types, tiles=tiles)
    game.wait_painted()
    if floor:
        floor.load(morvish, game, seed)
    label = morvish.label_text()
    logged = game.log_size()
    sent = press_home(session, game)
    wait_burst_logged(game, logged)
    wait_home_end(morvish, game, label)
    played = game.wait_settled(quiet=0.5, timeout=60)
    game.close()
    if morvish.label_text() not in LABELS_BEFORE_HOME:
        # The next Home's answer could be this one's again: a Home without a game makes it new.
        press_home(session, focus_xid=morvish.xid)
        wait_until(lambda: morvish.label_text() == config.LABEL_NO_GAME, 20, "the label to read the no-game text")
    if not played.clicks:
        raise E2EFailure(f"seed {seed}: Home brought no click")
    return HomeRun(seed, played.clicks[0].ms - sent, played.clicks[-1].ms - sent,
                   [(c.x, c.y) for c in played.clicks], [(r.first, r.second) for r in played.removals],
                   board_after(played), sent_ms=sent)


def read_marks(path):
    """The "mark <Unix ms> <what>" lines of a program's output: (ms, what) in order."""
    found = []
    for line in Path(path).read_text(encoding="utf-8", errors="replace").splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[0] == "mark":
            found.append((float(parts[1]), parts[2]))
    return found


def attach_marks(runs, marks):
    """Gives each run the marks from its key to the next run's key, in ms after its key."""
    for index, run in enumerate(runs):
        end = runs[index + 1].sent_ms if index + 1 < len(runs) else float("inf")
        run.marks = [(ms - run.sent_ms, what) for ms, what in marks if run.sent_ms <= ms < end]


def post_times(run):
    """When each PostMessageA of a run returned, ms after its key, up to the next Home's WM_HOTKEY."""
    times = []
    hotkeys = 0
    for ms, what in run.marks or []:
        hotkeys += what == "WM_HOTKEY"
        if hotkeys > 1:
            break
        if what == "PostMessageA":
            times.append(ms)
    return times


def marks_of(run):
    """The first time of each of a run's marks after its key, up to the next Home's WM_HOTKEY (the
    harness's no-game press), with the first and the last PostMessageA."""
    first = {}
    last_post = None
    for ms, what in run.marks or []:
        if what == "WM_HOTKEY" and what in first:
            break
        first.setdefault(what, ms)
        if what == "PostMessageA":
            last_post = ms
    if "PostMessageA" in first:
        first["first PostMessageA"] = first.pop("PostMessageA")
        first["last PostMessageA"] = last_post
    return first


def home_runs(session, program, seeds, warm_up_seed=None, floor=False, marks=False):
    """One Morvish from `program` (the floor's with `floor`), a Home press on a fresh game of each
    seed; an optional first press (not returned) so that every counted press finds the program
    warmed up. `marks`: the program writes latency marks (Morvish-marks.exe, or the floor with
    --marks), and each run gets its own."""
    clicks = FloorClicks(session, marks=marks) if floor else None
    morvish = start_morvish(session, program=program, args=clicks.args() if clicks else ())
    try:
        if warm_up_seed is not None:
            home_on_fresh_game(session, morvish, warm_up_seed, floor=clicks)
        runs = [home_on_fresh_game(session, morvish, seed, floor=clicks) for seed in seeds]
    finally:
        morvish.process.kill()
    if marks:
        morvish.process.popen.wait(timeout=30)
        attach_marks(runs, read_marks(session.dir / "morvish.out"))
    return runs


def differences(program_runs, literal_runs):
    """What differs between two lists of runs on the same seeds, one text per seed."""
    found = []
    for program, literal in zip(program_runs, literal_runs):
        if program.clicks != literal.clicks:
            index = next((i for i, (a, b) in enumerate(zip(program.clicks, literal.clicks)) if a != b),
                         min(len(program.clicks), len(literal.clicks)))
            found.append(f"seed {program.seed}: {len(program.clicks)} / {len(literal.clicks)} clicks, "
                         f"first difference at click {index}")
        elif program.removals != literal.removals or program.board_after != literal.board_after:
            found.append(f"seed {program.seed}: same clicks, different removals or board")
    return found
