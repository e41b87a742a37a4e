"""An independent referee: the linking rule written afresh, and a replay of a game log against it.

Positions are (column, row), 1-based; a board is 11 rows of 19 type numbers, 0 = empty.
"""
from dataclasses import dataclass, field

from .game_log import COLUMNS, ROWS, Click, Removal, Select


def _inside(cell):
    return 1 <= cell[0] <= COLUMNS and 1 <= cell[1] <= ROWS


def type_at(board, cell):
    return board[cell[1] - 1][cell[0] - 1]


def _empty(board, cell):
    return _inside(cell) and type_at(board, cell) == 0


def _clear_between(board, a, b):
    """a and b on one line, every cell strictly between them empty."""
    if a[0] != b[0] and a[1] != b[1]:
        return False
    return all(_empty(board, cell) for cell in cells_between(a, b))


def _one_corner(board, a, b):
    for corner in ((a[0], b[1]), (b[0], a[1])):
        if _empty(board, corner) and _clear_between(board, a, corner) and _clear_between(board, corner, b):
            return True
    return False


def can_link(board, a, b):
    """Two distinct tiles of one type joined by at most three straight segments of empty cells,
    never leaving the board."""
    if a == b or not (_inside(a) and _inside(b)):
        return False
    if type_at(board, a) == 0 or type_at(board, a) != type_at(board, b):
        return False
    if _clear_between(board, a, b) or _one_corner(board, a, b):
        return True
    turns = [(c, a[1]) for c in range(1, COLUMNS + 1)] + [(a[0], r) for r in range(1, ROWS + 1)]
    return any(_empty(board, c) and _clear_between(board, a, c) and _one_corner(board, c, b) for c in turns)


def cells_between(a, b):
    """The cells strictly between two cells of one line."""
    if a[0] == b[0]:
        low, high = sorted((a[1], b[1]))
        return [(a[0], r) for r in range(low + 1, high)]
    low, high = sorted((a[0], b[0]))
    return [(c, a[1]) for c in range(low + 1, high)]


def link_path_cells(board, a, b):
    """Every cell of every link between a and b with the fewest segments (a and b left out): where
    the game's lightning for their removal may run, whichever of those paths it takes. Empty when
    they do not link."""
    if not can_link(board, a, b):
        return set()
    if _clear_between(board, a, b):
        return set(cells_between(a, b))
    corners = [c for c in ((a[0], b[1]), (b[0], a[1]))
               if _empty(board, c) and _clear_between(board, a, c) and _clear_between(board, c, b)]
    if corners:
        return {cell for c in corners for cell in cells_between(a, c) + [c] + cells_between(c, b)}
    cells = set()
    turns = [(c, a[1]) for c in range(1, COLUMNS + 1)] + [(a[0], r) for r in range(1, ROWS + 1)]
    for first in turns:
        if first == a or not (_empty(board, first) and _clear_between(board, a, first)):
            continue
        for second in ((first[0], b[1]), (b[0], first[1])):
            if second != b and _empty(board, second) and _clear_between(board, first, second) \
                    and _clear_between(board, second, b):
                cells |= set(cells_between(a, first) + [first] + cells_between(first, second) + [second]
                             + cells_between(second, b))
    return cells


def cell_of(point):
    """The cell whose click point (31 c - 2, 34 r + 163) this is."""
    x, y = point
    return (x + 2) // 31, (y - 163) // 34


def pairs_of(points):
    """Click points two by two, as pairs of cells."""
    return [(cell_of(points[i]), cell_of(points[i + 1])) for i in range(0, len(points) - 1, 2)]


def without(board, cells):
    """The board with `cells` emptied."""
    board = [list(row) for row in board]
    for column, row in cells:
        board[row - 1][column - 1] = 0
    return board


def boards_before_removals(game):
    """The board as it stood before each of the game's removals, in order."""
    board, boards = [list(row) for row in game.board], []
    for removal in game.removals:
        boards.append([list(row) for row in board])
        for column, row in (removal.first, removal.second):
            if _inside((column, row)):
                board[row - 1][column - 1] = 0
    return boards


@dataclass
class Replay:
    problems: list = field(default_factory=list)     # illegal or inconsistent removals
    stale_clicks: list = field(default_factory=list)  # clicks on cells that were already empty
    board: list = None                                # the board after the last event
    removed_pairs: int = 0

    def tiles_left(self):
        return sum(1 for row in self.board for value in row if value)


def replay(game):
    """Walks the game's clicks, selections and removals over its starting board and judges every
    removal, and every selection (the tile just clicked). The drawings (lightning, puffs,
    combo text) change no cell."""
    board = [list(row) for row in game.board]
    result = Replay(board=board)
    previous_click = last_click = None
    for event in game.events:
        if isinstance(event, Click):
            if _inside(event.cell) and type_at(board, event.cell) == 0:
                result.stale_clicks.append(event)
            previous_click, last_click = last_click, event
            continue
        if isinstance(event, Select):
            if getattr(last_click, "cell", None) != event.cell or not _inside(event.cell) \
                    or type_at(board, event.cell) == 0:
                result.problems.append(f"selection of {event.cell} at {event.ms} is not a click on a tile")
            continue
        assert isinstance(event, Removal)
        first, second = event.first, event.second
        if not can_link(board, first, second):
            result.problems.append(f"removal of {first} and {second} at {event.ms} is not a legal link")
        clicked = {getattr(previous_click, "cell", None), getattr(last_click, "cell", None)}
        if clicked != {first, second}:
            result.problems.append(f"removal of {first} and {second} at {event.ms} does not follow clicks on them")
        for cell in (first, second):
            if _inside(cell):
                board[cell[1] - 1][cell[0] - 1] = 0
        result.removed_pairs += 1
        if event.left != result.tiles_left():
            result.problems.append(f"the game reports {event.left} tiles left after {event.ms}, "
                                   f"the replay {result.tiles_left()}")
    return result
