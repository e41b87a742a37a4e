"""The referee the end-to-end tests trust: if it is wrong, they prove nothing."""
import unittest

from morvish_e2e.game_log import GameLog
from morvish_e2e.replay import can_link, link_path_cells, replay


def board_with(tiles):
    """tiles: {(column, row): type}."""
    board = [[0] * 19 for _ in range(11)]
    for (column, row), kind in tiles.items():
        board[row - 1][column - 1] = kind
    return board


class LinkRule(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (tiles, a, b, linkable, why)
            ({(1, 1): 1, (3, 1): 1}, (1, 1), (3, 1), True, "straight through an empty cell"),
            ({(1, 1): 1, (2, 1): 2, (3, 1): 1}, (1, 1), (3, 1), True, "round a blocked straight line"),
            ({(1, 1): 1, (4, 1): 1, (1, 2): 1}, (1, 1), (4, 1), True, "straight"),
            ({(2, 2): 1, (5, 6): 1}, (2, 2), (5, 6), True, "one corner"),
            ({(2, 2): 1, (5, 6): 1, (5, 2): 3, (2, 6): 3}, (2, 2), (5, 6), True, "two corners"),
            ({(1, 1): 1, (2, 1): 2, (1, 2): 3, (10, 6): 1}, (1, 1), (10, 6), False, "shut in"),
            ({(1, 1): 1, (2, 1): 2, (3, 1): 1, (1, 2): 4, (2, 2): 4, (3, 2): 4}, (1, 1), (3, 1), False,
             "the only way round leaves the board"),
            ({(2, 3): 1, (4, 3): 1, (3, 3): 2, (2, 2): 5, (4, 2): 5}, (2, 3), (4, 3), True, "down, across, up"),
            ({(1, 1): 1, (3, 1): 2}, (1, 1), (3, 1), False, "different types"),
            ({(1, 1): 1}, (1, 1), (1, 1), False, "a tile with itself"),
        ]
        for tiles, a, b, linkable, why in cases:
            with self.subTest(why):
                self.assertEqual(can_link(board_with(tiles), a, b), linkable)
                self.assertEqual(can_link(board_with(tiles), b, a), linkable)

    def test_three_corners_are_too_many(self):
        # (1, 1) can only go down to (1, 3); from there the way to (3, 1) turns three times:
        # right to (4, 3), up to (4, 1), left to (3, 1).
        tiles = {(1, 1): 1, (3, 1): 1, (2, 1): 9, (2, 2): 9, (3, 2): 9, (1, 4): 9}
        self.assertFalse(can_link(board_with(tiles), (1, 1), (3, 1)))
        del tiles[(3, 2)]  # now down, right, up: two corners
        self.assertTrue(can_link(board_with(tiles), (1, 1), (3, 1)))

class LinkPathCells(unittest.TestCase):
    def test_every_fewest_segment_path_and_no_other(self):
        cases = [
            # (tiles, a, b, cells, why)
            ({(1, 1): 1, (4, 1): 1}, (1, 1), (4, 1), {(2, 1), (3, 1)}, "straight: only the cells between"),
            ({(1, 1): 1, (2, 1): 1}, (1, 1), (2, 1), set(), "neighbours"),
            ({(2, 2): 1, (4, 4): 1}, (2, 2), (4, 4),
             {(3, 2), (4, 2), (4, 3), (2, 3), (2, 4), (3, 4)}, "one corner, either way round"),
            ({(2, 2): 1, (4, 4): 1, (4, 2): 3}, (2, 2), (4, 4), {(2, 3), (2, 4), (3, 4)}, "the one corner left"),
            # Round a tile between them, over row 1: the way under is walled off.
            ({(1, 2): 1, (3, 2): 1, (2, 2): 2, (1, 3): 4, (3, 3): 5}, (1, 2), (3, 2),
             {(1, 1), (2, 1), (3, 1)}, "two corners"),
            # Under, every row down to the bottom makes a path of three segments too.
            ({(1, 1): 1, (3, 1): 1, (2, 1): 2}, (1, 1), (3, 1),
             {(c, r) for r in range(2, 12) for c in (1, 2, 3)}, "two corners, each row below"),
            ({(1, 1): 1, (3, 1): 2}, (1, 1), (3, 1), set(), "no link"),
        ]
        for tiles, a, b, cells, why in cases:
            with self.subTest(why):
                self.assertEqual(link_path_cells(board_with(tiles), a, b), cells)


def log_text(board, lines):
    rows = "".join(f"1 row {r + 1} " + " ".join(map(str, board[r])) + "\n" for r in range(11))
    return "1 start types=1 tiles=2\n1 board\n" + rows + "".join(line + "\n" for line in lines)


class Replay(unittest.TestCase):
    board = board_with({(1, 1): 1, (3, 1): 1, (1, 3): 2, (3, 3): 2})

    def judge(self, lines):
        return replay(GameLog(log_text(self.board, lines)).current())

    def test_a_legal_game_passes(self):
        result = self.judge(["2 click 29 197 1 1", "3 click 91 197 3 1", "3 remove 1 1 3 1 left=2",
                             "4 click 29 265 1 3", "5 click 91 265 3 3", "5 remove 1 3 3 3 left=0", "5 solved"])
        self.assertEqual((result.problems, result.stale_clicks, result.tiles_left()), ([], [], 0))

    def test_selections_and_effects_change_no_cell(self):
        result = self.judge(["2 click 29 197 1 1", "2 select 1 1", "3 click 91 197 3 1", "3 remove 1 1 3 1 left=2",
                             "3 lightning 1 1 3 1 start", "4 click 29 265 1 3", "4 select 1 3",
                             "5 click 91 265 3 3", "5 remove 1 3 3 3 left=0", "5 lightning 1 3 3 3 start",
                             "5 solved", "6 combo start", "400 puff 1 1 end", "400 puff 3 1 end",
                             "600 lightning 1 1 3 1 end", "604 lightning 1 3 3 3 end", "1005 combo end"])
        self.assertEqual((result.problems, result.stale_clicks, result.tiles_left()), ([], [], 0))

    def test_faults_are_caught(self):
        cases = [
            (["2 click 29 197 1 1", "3 click 91 265 3 3", "3 remove 1 1 3 3 left=2"], "not a legal link"),
            (["2 click 29 197 1 1", "3 click 91 197 3 1", "3 remove 1 1 3 1 left=3"], "tiles left"),
            (["2 click 29 265 1 3", "3 click 91 197 3 1", "3 remove 1 1 3 1 left=2"], "does not follow clicks"),
            (["2 click 29 197 1 1", "2 select 3 1"], "selection of (3, 1)"),
            (["2 click 29 231 1 2", "2 select 1 2"], "selection of (1, 2)"),
        ]
        for lines, expected in cases:
            with self.subTest(expected):
                self.assertIn(expected, " ".join(self.judge(lines).problems))

    def test_a_click_on_a_removed_tile_is_stale(self):
        result = self.judge(["2 click 29 197 1 1", "3 click 91 197 3 1", "3 remove 1 1 3 1 left=2",
                             "4 click 29 197 1 1"])
        self.assertEqual([c.ms for c in result.stale_clicks], [4])


class LogReading(unittest.TestCase):
    def test_a_line_still_being_written_is_left_out(self):
        text = log_text(Replay.board, ["2 click 29 197 1 1", "3 click 91 19"])
        log = GameLog(text[:-1])
        self.assertEqual(len(log.current().clicks), 1)

    def test_effects_run_from_start_to_end(self):
        log = GameLog(log_text(Replay.board, ["3 remove 1 1 3 1 left=2", "3 lightning 1 1 3 1 start",
                                              "4 combo start", "5 remove 1 3 3 3 left=0",
                                              "5 lightning 1 3 3 3 start", "400 puff 1 1 end", "400 puff 3 1 end",
                                              "405 puff 3 3 end", "600 lightning 1 1 3 1 end", "900 combo end"]))
        game = log.current()
        self.assertEqual([(e.kind, e.cells, e.start_ms, e.end_ms) for e in game.effects],
                         [("lightning", ((1, 1), (3, 1)), 3, 600), ("puff", ((1, 1),), 3, 400),
                          ("puff", ((3, 1),), 3, 400), ("combo", (), 4, 900), ("lightning", ((1, 3), (3, 3)), 5, None),
                          ("puff", ((1, 3),), 5, None), ("puff", ((3, 3),), 5, 405)])
        self.assertEqual([(e.kind, e.cells) for e in game.effects_running()],
                         [("lightning", ((1, 3), (3, 3))), ("puff", ((1, 3),))])
        self.assertTrue(game.picture_moving())

    def test_a_lagging_picture_shows_removals_at_their_lightning(self):
        lines = ["3 remove 1 1 3 1 left=2", "3 lightning 1 1 3 1 start", "4 remove 1 3 3 3 left=0",
                 "300 lightning 1 3 3 3 start", "300 picture caught up", "300 solved"]
        cases = [
            # (lines read so far, removals shown at, caught up at, solved at)
            (3, [3, None], [], None),
            (4, [3, 300], [], None),
            (6, [3, 300], [300], 300),
        ]
        for read, shown, caught_up, solved in cases:
            with self.subTest(read=read):
                game = GameLog(log_text(Replay.board, lines[:read])).current()
                self.assertEqual([r.shown_ms for r in game.removals], shown)
                self.assertEqual(game.removals_unshown() != [], None in shown)
                self.assertEqual((game.picture_caught_up, game.solved_ms), (caught_up, solved))

    def test_the_picture_settles_once_shown_and_drawn(self):
        lines = ["3 remove 1 1 3 1 left=2", "3 lightning 1 1 3 1 start", "400 puff 1 1 end", "400 puff 3 1 end",
                 "600 lightning 1 1 3 1 end"]
        moving = [GameLog(log_text(Replay.board, lines[:read])).current().picture_moving() for read in range(6)]
        self.assertEqual(moving, [False, True, True, True, True, False])

    def test_boards_after_the_start_are_final_boards(self):
        empty = "".join(f"9 row {r + 1} " + " ".join(["0"] * 19) + "\n" for r in range(11))
        log = GameLog(log_text(Replay.board, ["8 solved", "9 board"]) + empty)
        game = log.current()
        self.assertEqual((game.board, game.final_board, game.solved_ms), (Replay.board, [[0] * 19] * 11, 8))


if __name__ == "__main__":
    unittest.main()
