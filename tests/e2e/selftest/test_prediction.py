"""predict_clicks runs the real burst code; checked on layouts whose clicks are known by hand."""
import os
import subprocess
import tempfile
import unittest

from morvish_e2e.game_log import board_text
from .test_referee import board_with

PREDICT = os.environ.get("MORVISH_E2E_PREDICT", "")


@unittest.skipUnless(PREDICT, "MORVISH_E2E_PREDICT is not set")
class Prediction(unittest.TestCase):
    def predict(self, board):
        with tempfile.NamedTemporaryFile("w", suffix=".txt") as file:
            file.write("# a comment line\n\n" + board_text(board))
            file.flush()
            result = subprocess.run([PREDICT, file.name], stdout=subprocess.PIPE, check=True)
        return [tuple(map(int, line.split())) for line in result.stdout.decode().splitlines()]

    def test_layouts(self):
        cases = [
            ({}, [], "no tiles"),
            ({(1, 1): 1, (3, 1): 1}, [(29, 197), (91, 197)], "one pair"),
            ({(1, 1): 1, (4, 1): 1, (1, 2): 1}, [(29, 197), (122, 197)], "lowest flat index partner first"),
            ({(1, 1): 1, (2, 1): 2, (1, 2): 3, (10, 6): 1, (5, 5): 2, (7, 7): 3},
             [(60, 197), (153, 333), (29, 197), (308, 367), (29, 231), (215, 401)], "a shut-in first tile"),
            ({(19, 11): 4, (19, 9): 4}, [(587, 469), (587, 537)], "bottom-right corner"),
        ]
        for tiles, clicks, why in cases:
            with self.subTest(why):
                self.assertEqual(self.predict(board_with(tiles)), clicks)

    def test_bad_board_files_are_refused(self):
        for text in ["1 2 3\n", "".join(["0 " * 19 + "\n"] * 12), "x" * 19 + "\n"]:
            with self.subTest(text[:10]), tempfile.NamedTemporaryFile("w", suffix=".txt") as file:
                file.write(text)
                file.flush()
                result = subprocess.run([PREDICT, file.name], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
