"""The probe's read-only answers: a probe that Wine failed to start under load (any exit code but
0, no output) is run again, never taken for an answer, and three failures in a row say so."""
import unittest

from morvish_e2e.waiting import E2EFailure
from morvish_e2e.wine import Probe


class StubbedProbe(Probe):
    """A probe whose runs give the listed (exit code, output) pairs in turn."""

    def __init__(self, results):
        super().__init__(prefix=None, exe="e2e_probe.exe")
        self.results = list(results)
        self.runs = []

    def _run(self, *args, timeout=30):
        self.runs.append(args)
        code, out = self.results.pop(0)
        self.last_error = (code, "wine: could not load kernel32.dll" if code else "")
        return code, out


class ReadOnlyAnswers(unittest.TestCase):
    def test_a_failed_start_is_run_again(self):
        cases = [
            ("state", lambda p: p.state(65708), '{"exists": true, "foreground": false}',
             {"exists": True, "foreground": False}),
            ("foreground", lambda p: p.foreground(), "null\n", None),
            ("windows", lambda p: p.windows(visible=True), '{"hwnd": 1}\n{"hwnd": 2}\n', [{"hwnd": 1}, {"hwnd": 2}]),
            ("children", lambda p: p.children(7), "", []),
        ]
        for what, ask, out, answer in cases:
            with self.subTest(what):
                probe = StubbedProbe([(1, ""), (0, out)])
                self.assertEqual(ask(probe), answer)
                self.assertEqual(len(probe.runs), 2)

    def test_three_failed_starts_fail_with_what_wine_said(self):
        probe = StubbedProbe([(1, "")] * 3)
        with self.assertRaises(E2EFailure) as raised:
            probe.state(65708)
        self.assertIn("exit code 1", str(raised.exception))
        self.assertIn("could not load", str(raised.exception))
        self.assertEqual(len(probe.runs), 3)


if __name__ == "__main__":
    unittest.main()
