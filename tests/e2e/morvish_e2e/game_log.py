"""The practice game's --log file: one event a line, each starting with Unix milliseconds.

    <ms> start types=K tiles=T         <ms> board, then 11 x <ms> row <r> <19 numbers>
    <ms> click <x> <y> <col> <row>     (col row 0 0: outside the board)
    <ms> select <col> <row>            the tile clicked is now the selection
    <ms> remove <c1> <r1> <c2> <r2> left=<n>
    <ms> lightning <c1> <r1> <c2> <r2> start | end  the removed pair shown: the lightning along its
                                       link starts, and a puff over each of its two tiles
    <ms> puff <c> <r> end              the puff over a removed tile is gone
    <ms> combo ... start | end         the combo text, after removals in quick succession
    <ms> picture caught up             the picture shows every removal again (--repaint-lag)
    <ms> solved                        <ms> final (each followed by a board)

The lightning, the puffs and the combo text are drawn over the board: until each has ended, the
window's picture is still changing. With --repaint-lag the picture shows a removal after its
remove line, at its lightning start line; `solved` then comes after `picture caught up`.
"""
from dataclasses import dataclass, field

COLUMNS, ROWS = 19, 11


@dataclass
class Click:
    ms: int
    x: int
    y: int
    cell: tuple  # (column, row); (0, 0) outside the board


@dataclass
class Select:
    ms: int
    cell: tuple


@dataclass
class Effect:
    """A drawing over the board, from its start to its end line (None while it runs):
    kind "lightning" (`cells` the removed pair), "puff" (`cells` the one removed tile, started by
    its pair's lightning start line) or "combo" (`cells` empty)."""
    kind: str
    cells: tuple
    start_ms: int
    end_ms: int = None


@dataclass
class Removal:
    ms: int
    first: tuple
    second: tuple
    left: int
    shown_ms: int = None  # when the picture showed it (its lightning start); None until then


@dataclass
class Game:
    """One game of the log, from its start line up to the next start."""
    start_ms: int
    board: list = None  # 11 rows of 19 type numbers
    clicks: list = field(default_factory=list)
    removals: list = field(default_factory=list)
    selections: list = field(default_factory=list)
    events: list = field(default_factory=list)  # clicks, selections and removals, in log order
    effects: list = field(default_factory=list)  # lightning, puffs and combo texts, by their start
    picture_caught_up: list = field(default_factory=list)  # ms of each "picture caught up" line
    solved_ms: int = None
    final_board: list = None  # from the solved or final line, whichever came last

    def tiles(self):
        return sum(1 for row in self.board for value in row if value)

    def effects_running(self):
        """Lightning, puffs or combo texts started and not yet ended."""
        return [effect for effect in self.effects if effect.end_ms is None]

    def removals_unshown(self):
        """Removals the picture does not show yet (--repaint-lag): no lightning start for them."""
        return [removal for removal in self.removals if removal.shown_ms is None]

    def picture_moving(self):
        """Whether the picture has yet to settle: a drawing runs or a removal is still to be shown."""
        return bool(self.effects_running() or self.removals_unshown())

    def _shown(self, ms, cells):
        removal = next((r for r in self.removals if r.shown_ms is None and (r.first, r.second) == cells), None)
        if removal is not None:
            removal.shown_ms = ms

    def _effect(self, ms, kind, cells, phase):
        if phase == "start":
            self.effects.append(Effect(kind, cells, ms))
            return
        running = next((e for e in reversed(self.effects_running()) if e.kind == kind and e.cells == cells), None)
        if running is not None:
            running.end_ms = ms


class GameLog:
    def __init__(self, text):
        self.games = []
        self.errors = []
        rows, board_owner = [], None
        for line in text.splitlines(keepends=True):
            if not line.endswith("\n"):
                break  # the game is still writing this line
            parts = line.split()
            if len(parts) < 2:
                continue
            ms, event, args = int(parts[0]), parts[1], parts[2:]
            if event == "row" and board_owner is not None:
                rows.append([int(v) for v in args[1:]])
                if len(rows) == ROWS:
                    board_owner(rows)
                    rows, board_owner = [], None
                continue
            if event == "start":
                self.games.append(Game(start_ms=ms))
            elif not self.games:
                if event == "error":
                    self.errors.append(" ".join(args))
                continue
            game = self.games[-1]
            if event == "board":
                rows = []
                board_owner = self._board_target(game)
            elif event == "click":
                x, y, column, row = map(int, args[:4])
                game.clicks.append(Click(ms, x, y, (column, row)))
                game.events.append(game.clicks[-1])
            elif event == "select":
                game.selections.append(Select(ms, tuple(map(int, args[:2]))))
                game.events.append(game.selections[-1])
            elif event == "lightning" and args and args[-1] in ("start", "end"):
                cells = tuple(map(int, args[:4]))
                pair = (cells[:2], cells[2:])
                game._effect(ms, "lightning", pair, args[-1])
                if args[-1] == "start":
                    game._shown(ms, pair)
                    for cell in pair:
                        game._effect(ms, "puff", (cell,), "start")
            elif event == "puff" and args and args[-1] == "end":
                game._effect(ms, "puff", (tuple(map(int, args[:2])),), "end")
            elif event == "picture" and args == ["caught", "up"]:
                game.picture_caught_up.append(ms)
            elif event == "combo" and args and args[-1] in ("start", "end"):
                game._effect(ms, "combo", (), args[-1])
            elif event == "remove":
                c1, r1, c2, r2 = map(int, args[:4])
                game.removals.append(Removal(ms, (c1, r1), (c2, r2), int(args[4].split("=")[1])))
                game.events.append(game.removals[-1])
            elif event == "solved":
                game.solved_ms = ms
            elif event == "error":
                self.errors.append(" ".join(args))

    @staticmethod
    def _board_target(game):
        if game.board is None:
            return lambda rows: setattr(game, "board", rows)
        return lambda rows: setattr(game, "final_board", rows)

    @classmethod
    def read(cls, path):
        try:
            with open(path, encoding="utf-8", errors="replace") as file:
                return cls(file.read())
        except FileNotFoundError:
            return cls("")

    def current(self):
        """The latest game whose starting board has been logged in full, or None."""
        for game in reversed(self.games):
            if game.board is not None:
                return game
        return None


def board_text(board):
    return "".join(" ".join(str(v) for v in row) + "\n" for row in board)
