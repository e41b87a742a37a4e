"""Saving the record of the last Home: Ctrl+S in Morvish's window and the tray menu's
"保存诊断信息" write a folder beside Morvish.exe with the report's text and the pictures Morvish
captured, and open it in the file manager. The folder is checked against what the game itself
knows (its board, its logged clicks, its picture on the screen before Home) and then read back by
morvish-replay, which must agree with it: a report that the replay cannot reproduce is no use to
us."""
import codecs
import os
import re
import shutil
import signal
import struct
import subprocess
import time
from dataclasses import dataclass, field
from pathlib import Path

from morvish_e2e import config
from morvish_e2e.registry import case, check, report
from morvish_e2e.steps import press_home, start_clearable_game, start_morvish, wait_home_end
from morvish_e2e.waiting import E2EFailure, wait_until
from morvish_e2e.wine import win_path

from .faults import settle
from .home_plays_on import burst_clicks, cell_of, gaps
from .solving import SEEDS
from .window import activate, menu_windows

LABEL_SAVED = "已保存诊断信息"
REPORT_NAME = "报告.txt"
FIRST_PICTURE = "第一次读到的画面.bmp"
LAST_PICTURE = "最后一次读到的画面.bmp"
FOLDER_NAME = re.compile(r"Morvish诊断-(\d{8}-\d{6})(-\d+)?")
COLUMNS, ROWS = 19, 11
# Where Morvish samples a cell, in client coordinates: (14 + 31(c-1), 185 + 35(r-1)), 26 x 30.
SAMPLE_LEFT, SAMPLE_TOP, SAMPLE_WIDTH, SAMPLE_HEIGHT = 14, 185, 26, 30
CELL_WIDTH, CELL_HEIGHT = 31, 35
# In the tray menu no item is highlighted at first; Down moves down one item.
TRAY_SAVE_KEYS = ["Down", "Down", "Return"]
# Wine opens a folder in another explorer.exe, whose window has this class and the folder's name.
FILE_MANAGER_CLASS = "ExplorerWClass"


def kind_at(board, cell):
    column, row = cell
    return board[row - 1][column - 1]


def cells():
    return [(column, row) for row in range(1, ROWS + 1) for column in range(1, COLUMNS + 1)]


# --- the report's text -------------------------------------------------------------------------

@dataclass
class Burst:
    keys: dict = field(default_factory=dict)
    pairs: list = field(default_factory=list)  # (c1, r1, c2, r2, x1, y1, x2, y2)


@dataclass
class Report:
    keys: dict
    boards: list  # (its "read:" value, 11 rows of 19 numbers)
    bursts: list

    def clicks(self):
        """Every burst's clicks in order: ((column, row), (x, y)) in client coordinates."""
        return [click for burst in self.bursts for c1, r1, c2, r2, x1, y1, x2, y2 in burst.pairs
                for click in (((c1, r1), (x1, y1)), ((c2, r2), (x2, y2)))]

    def numbers(self, key):
        return tuple(int(v) for v in self.keys[key].split())


BURST_KEYS = ("start-ms", "end-ms", "end", "tiles-left", "refusal", "pairs", "pair")


def read_report(path):
    """The report as its layout (src/report/diagnostic_report.h) has it: UTF-8 with a byte-order
    mark, CRLF line ends, people's text up to the first "report:" line, then keys, boards and
    bursts."""
    raw = path.read_bytes()
    check(raw.startswith(codecs.BOM_UTF8), f"{path.name} does not start with UTF-8's byte-order mark")
    text = raw[len(codecs.BOM_UTF8):].decode("utf-8")
    check("\n" not in text.replace("\r\n", "") and "\r" not in text.replace("\r\n", ""),
          f"{path.name} has line ends other than CRLF")
    lines = text.split("\r\n")
    start = next((i for i, line in enumerate(lines) if line.startswith("report:")), None)
    check(start is not None and start > 0, f"{path.name} has no paragraph for the player before its keys")
    keys, boards, bursts, burst = {}, [], [], None
    i = start
    while i < len(lines):
        line = lines[i]
        if re.fullmatch(r"board \d+", line):
            read = lines[i + 1].partition("read: ")[2]
            rows = [[int(v) for v in lines[i + 2 + r].split()] for r in range(ROWS)]
            check(all(len(row) == COLUMNS for row in rows), f"{line} in {path.name} is not 11 rows of 19 numbers")
            boards.append((read, rows))
            burst, i = None, i + 2 + ROWS
            continue
        if re.fullmatch(r"burst \d+", line):
            burst = Burst()
            bursts.append(burst)
        elif line:
            key, _, value = line.partition(": ")
            if burst is not None and key in BURST_KEYS:
                if key == "pair":
                    burst.pairs.append(tuple(int(v) for v in value.split()))
                else:
                    burst.keys[key] = value
            else:
                burst = None
                keys.setdefault(key, value)
        i += 1
    check(int(keys.get("reads", -1)) == len(boards), f"{path.name} says reads: {keys.get('reads')} and has "
                                                      f"{len(boards)} boards")
    check(int(keys.get("bursts", -1)) == len(bursts), f"{path.name} says bursts: {keys.get('bursts')} and has "
                                                       f"{len(bursts)} bursts")
    for number, each in enumerate(bursts, start=1):
        check(int(each.keys.get("pairs", -1)) == len(each.pairs),
              f"burst {number} says pairs: {each.keys.get('pairs')} and has {len(each.pairs)} pair lines")
    return Report(keys, boards, bursts)


# --- pictures ------------------------------------------------------------------------------------

@dataclass
class Picture:
    """RGB bytes, rows from the top, as X hands out a part of the screen."""
    width: int
    height: int
    rgb: bytes

    def block(self, left, top, width, height):
        stride = self.width * 3
        return b"".join(self.rgb[(top + y) * stride + left * 3:(top + y) * stride + (left + width) * 3]
                        for y in range(height))


def read_bmp(path):
    """A 24-bit uncompressed BMP as a Picture."""
    data = path.read_bytes()
    check(data[:2] == b"BM" and len(data) >= 54, f"{path.name} is not a BMP file")
    (offset,) = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    check(bits == 24 and compression == 0, f"{path.name} has {bits} bits per pixel, compression {compression}")
    rows, stride = abs(height), (width * 3 + 3) & ~3
    check(len(data) >= offset + rows * stride, f"{path.name} is cut short")
    order = range(rows - 1, -1, -1) if height > 0 else range(rows)  # positive height: bottom row first
    bgr = bytearray(b"".join(data[offset + r * stride:offset + r * stride + width * 3] for r in order))
    rgb = bytearray(len(bgr))
    rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
    return Picture(width, rows, bytes(rgb))


def sample(picture, frame, cell):
    """The cell's sample rectangle in a picture of the game window (its corner at the picture's)."""
    column, row = cell
    return picture.block(frame[0] + SAMPLE_LEFT + CELL_WIDTH * (column - 1),
                         frame[1] + SAMPLE_TOP + CELL_HEIGHT * (row - 1), SAMPLE_WIDTH, SAMPLE_HEIGHT)


def cells_differing(a, b, frame):
    return [cell for cell in cells() if sample(a, frame, cell) != sample(b, frame, cell)]


def screen_picture(game):
    """The game window on the screen now, down to the clock (which moves once a second), once its
    picture has settled: what Home's first read sees at every cell's sample."""
    pixels = game.wait_painted()
    _, _, width, height = game.settling_area()
    return Picture(width, height, pixels)


# --- saving --------------------------------------------------------------------------------------

def report_folders(session):
    return {path.name for path in session.program.iterdir() if path.is_dir() and FOLDER_NAME.fullmatch(path.name)}


def tray_menu_by_keys(session, morvish, keys):
    """Opens the icon's menu with a click and picks an item with the keyboard. Keys reach Wine's
    menu only through its own X window: with X focus on the desktop's window, they are lost."""
    x, y, width, height = wait_until(session.tray.icons, 30, "Morvish's icon in the notification area")[0]
    session.x.click_at(x + width // 2, y + height // 2)
    menu = wait_until(lambda: menu_windows(session), 10, "the notification-area menu", interval=0.1)[0]
    left, top, right, bottom = menu["rect"]
    wanted = (left, top, right - left, bottom - top)

    def menu_x_window():
        for window in session.x.find_class("morvish.exe"):
            if session.x.placement(window) == wanted:
                return window
        return None

    session.x.focus(wait_until(menu_x_window, 10, f"the menu's X window at {wanted}", interval=0.1))
    session.x.key(*keys)
    wait_until(lambda: not menu_windows(session), 10, "the menu to close", interval=0.1)


def file_managers(folder):
    """The Unix processes of the programs started to show `folder`: Wine opens a folder by
    starting another explorer.exe with the folder's path as its argument."""
    path = win_path(folder)
    found = []
    for entry in Path("/proc").iterdir():
        try:
            args = (entry / "cmdline").read_bytes().decode("utf-8", errors="replace").split("\0")
            ended = "\nState:\tZ" in (entry / "status").read_text()
        except (OSError, ValueError):  # not a process, or gone meanwhile
            continue
        if not ended and any(arg.lower().endswith("explorer.exe") for arg in args) and path in args:
            found.append(int(entry.name))
    return found


def end_file_manager(session, folder):
    """Checks that Morvish asked the system to open the folder, then ends the file manager that
    came up, by its process: under qemu the 32-bit explorer sometimes never shows its window, and
    while a window whose thread hangs is there, every listing of windows waits on it."""
    pid = wait_until(lambda: file_managers(folder), 30, f"a file manager started on {folder.name}", interval=0.2)[0]
    os.kill(pid, signal.SIGTERM)
    try:
        wait_until(lambda: pid not in file_managers(folder), 10, "the file manager to end")
    except E2EFailure:
        os.kill(pid, signal.SIGKILL)
        wait_until(lambda: pid not in file_managers(folder), 10, "the file manager to end when killed")
    wait_until(lambda: not session.probe.windows(cls=FILE_MANAGER_CLASS), 10, "the file manager's windows to go")


def wait_saved(session, morvish, folders_before, how):
    """Waits until the label says the save went well and a new folder lies beside Morvish.exe,
    named for the time it was saved, and a file manager has been started on it (then ended).
    Returns the folder."""
    asked = time.time()
    morvish.wait_label(LABEL_SAVED, f"after {how}")
    new = wait_until(lambda: report_folders(session) - folders_before, 10, "the report's folder beside Morvish.exe")
    check(len(new) == 1, f"{how} made {len(new)} folders: {sorted(new)}")
    folder = session.program / new.pop()
    stamp = time.strftime("%Y%m%d-%H%M%S", time.localtime(asked - 2)), time.strftime("%Y%m%d-%H%M%S")
    named = FOLDER_NAME.fullmatch(folder.name).group(1)
    check(stamp[0] <= named <= stamp[1], f"the folder {folder.name} is not named for the time of {how} "
                                         f"({stamp[0]} .. {stamp[1]})")
    end_file_manager(session, folder)
    settle(session, morvish)
    report(f"{how}: {folder.name} beside Morvish.exe; explorer.exe started on it, and ended")
    return folder


# --- the folder's checks -------------------------------------------------------------------------

def check_partition(read, board, selected=None):
    """The read numbers the game's kinds one to one (0 where the game has no tile); the selected
    tile, framed, is a kind of its own."""
    problems, number_of_kind, kind_of_number = [], {}, {}
    for cell in cells():
        if cell == selected:
            continue
        kind, number = kind_at(board, cell), kind_at(read, cell)
        if kind == 0 or number <= 0:
            if kind != number:
                problems.append(f"{cell}: game {kind}, report {number}")
            continue
        if number_of_kind.setdefault(kind, number) != number or kind_of_number.setdefault(number, kind) != kind:
            problems.append(f"{cell}: game kind {kind} read as {number}, elsewhere {number_of_kind[kind]} "
                            f"(and {number} is kind {kind_of_number[number]} elsewhere)")
    if selected is not None:
        number = kind_at(read, selected)
        if number <= 0 or number in kind_of_number:
            problems.append(f"the selected tile {selected} reads {number}, not a kind of its own")
    check(not problems, "board 1 does not number the cells as the game's board: " + "; ".join(problems[:5]))


def check_folder(session, folder, game, before_home, board, sent, selected=None):
    """The folder against the game: the files, the first picture against the screen before Home,
    board 1 against the game's board, every burst's clicks against the clicks the game logged,
    and the replay's verdict. Returns the report."""
    names = {path.name for path in folder.iterdir()}
    check({REPORT_NAME, FIRST_PICTURE} <= names, f"the folder holds {sorted(names)}")
    shutil.copy2(folder / REPORT_NAME, session.dir / "saved-report.txt")  # kept with a failure's artifacts
    saved = read_report(folder / REPORT_NAME)
    check(saved.keys.get("present") == "yes" and saved.keys.get("game-found") == "yes",
          f"the report says present: {saved.keys.get('present')}, game-found: {saved.keys.get('game-found')}")
    later = saved.keys.get("later-read") == "yes"
    expected = {REPORT_NAME, FIRST_PICTURE} | ({LAST_PICTURE} if later else set())
    check(names == expected, f"the folder holds {sorted(names)}, not {sorted(expected)}")

    rect, frame = game.rect(), game.frame()
    check(saved.numbers("window-rect") == rect, f"window-rect {saved.keys['window-rect']}, the game is at {rect}")
    check(saved.numbers("client-origin") == (rect[0] + frame[0], rect[1] + frame[1]),
          f"client-origin {saved.keys['client-origin']}, the game's client area starts at "
          f"{(rect[0] + frame[0], rect[1] + frame[1])}")
    first = read_bmp(folder / FIRST_PICTURE)
    check((first.width, first.height) == game.size(),
          f"{FIRST_PICTURE} is {first.width} x {first.height}, the game window {game.size()}")
    differing = cells_differing(first, before_home, frame)
    check(not differing, f"{FIRST_PICTURE} differs from the game on the screen before Home at the samples of "
                         f"{len(differing)} cells: {differing[:8]}")

    read, cells_read = saved.boards[0]
    check(read.split()[-1] == "board", f"board 1 was read as {read!r}")
    check_partition(cells_read, board, selected)

    clicked = [(click.cell, (click.x, click.y)) for click in burst_clicks(game.game(), sent)]
    listed = saved.clicks()
    if listed != clicked:
        at = next((i for i, (a, b) in enumerate(zip(listed, clicked)) if a != b), min(len(listed), len(clicked)))
        check(False, f"the report's bursts list {len(listed)} clicks, the game logged {len(clicked)}; first "
                     f"difference at click {at}: report {listed[at:at + 1]}, game {clicked[at:at + 1]}")
    ends = [burst.keys.get("end") for burst in saved.bursts]
    check("running" not in ends and saved.keys.get("watch-end") != "watching"
          and saved.keys.get("answer") == config.LABEL_HOME,
          f"the report does not have the Home's end: bursts ended {ends}, watch-end "
          f"{saved.keys.get('watch-end')}, answer {saved.keys.get('answer')!r}")

    check(config.REPLAY, "MORVISH_E2E_REPLAY does not name the morvish-replay tool")
    replayed = subprocess.run([config.REPLAY, str(folder)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=120)
    (session.dir / "replay.txt").write_bytes(replayed.stdout)
    output = replayed.stdout.decode("utf-8", errors="replace").strip()
    check(replayed.returncode == 0, f"morvish-replay exited {replayed.returncode}: {output[-600:]}")
    return saved


def check_last_picture(folder, saved, frame, selected):
    """The last picture is the last read's. Against the first picture it has changed at every cell
    where the first read saw a tile and the last read none, and at no cell where both saw a tile;
    the selected tile, if still there, has lost its frame (the first burst's first click)."""
    last, first = read_bmp(folder / LAST_PICTURE), read_bmp(folder / FIRST_PICTURE)
    check((last.width, last.height) == (first.width, first.height),
          f"{LAST_PICTURE} is {last.width} x {last.height}, {FIRST_PICTURE} {first.width} x {first.height}")
    cells_first, (_, cells_last) = saved.boards[0][1], saved.boards[-1]
    changed = set(cells_differing(first, last, frame))
    taken = {cell for cell in cells() if kind_at(cells_first, cell) and not kind_at(cells_last, cell)}
    kept = {cell for cell in cells() if kind_at(cells_first, cell) and kind_at(cells_last, cell)}
    check(taken and taken <= changed, f"{LAST_PICTURE} still shows {sorted(taken - changed)[:8]}, which the last "
                                      f"read found empty")
    check(not (kept - {selected}) & changed,
          f"{LAST_PICTURE} changed at {sorted((kept - {selected}) & changed)[:8]}, tiles both reads found")
    check(selected not in kept or selected in changed, f"{LAST_PICTURE} still shows the selection's frame")
    return len(taken)


# --- the cases -------------------------------------------------------------------------------------

@case(time_limit=420)
def diagnostic_report_by_ctrl_s(session):
    """A tile selected at Home, as in home_with_tile_selected: the first read sees it as a kind of
    its own, the watch reads again and a second burst clears the game. Ctrl+S in Morvish's window
    then saves the two reads' pictures and both bursts."""
    morvish = start_morvish(session)
    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    game.wait_painted()
    board = game.game().board
    first_pair_kind = kind_at(board, cell_of(predicted[0]))
    # Another kind than the burst's first pair, so that its first click only moves the selection.
    selected = next(cell for cell in map(cell_of, reversed(predicted)) if kind_at(board, cell) != first_pair_kind)
    game.click_as_player(selected)
    check(game.game().selections and game.game().selections[-1].cell == selected,
          f"the game did not log the selection of {selected}")
    before_home = screen_picture(game)

    sent = press_home(session, game)
    wait_home_end(morvish, game, config.LABEL_HOME)
    game.wait_solved()
    played = game.wait_settled()
    settle(session, morvish)
    check(gaps(burst_clicks(played, sent)), "all clicks came in one burst: the first read did not see the selection")

    folders = report_folders(session)
    activate(session, morvish)
    session.x.key("ctrl+s")
    folder = wait_saved(session, morvish, folders, "Ctrl+S")
    saved = check_folder(session, folder, game, before_home, board, sent, selected)
    check(len(saved.bursts) >= 2, f"the report holds {len(saved.bursts)} bursts; the game saw "
                                  f"{len(gaps(burst_clicks(played, sent))) + 1}")
    check(saved.keys.get("later-read") == "yes", "the report says the watch never read again")
    taken = check_last_picture(folder, saved, game.frame(), selected)
    report(f"seed {seed}: {selected} selected; {len(saved.boards)} reads, {len(saved.bursts)} bursts, "
           f"{len(saved.clicks())} clicks in the report as the game logged them; the last picture lacks the "
           f"{taken} tiles taken before it; morvish-replay agrees")


@case(time_limit=300, tray=True)
def diagnostic_report_by_tray_item(session):
    """A plain Home clears the game in one burst; the icon's menu item "保存诊断信息", picked with the
    keyboard, saves it."""
    morvish = start_morvish(session)
    game, _, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    before_home = screen_picture(game)
    board = game.game().board

    sent = press_home(session, game)
    wait_home_end(morvish, game, config.LABEL_HOME)
    game.wait_solved()
    game.wait_settled()
    settle(session, morvish)

    folders = report_folders(session)
    tray_menu_by_keys(session, morvish, TRAY_SAVE_KEYS)
    folder = wait_saved(session, morvish, folders, "the tray item 保存诊断信息")
    saved = check_folder(session, folder, game, before_home, board, sent)
    check(len(saved.bursts) == 1, f"the report holds {len(saved.bursts)} bursts, the Home played one")
    report(f"seed {seed}: one burst of {len(saved.clicks())} clicks in the report as the game logged them; "
           f"morvish-replay agrees")
