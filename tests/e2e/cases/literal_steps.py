"""The Windows calls Morvish leaves out (the process list without a process name, the cursor
for clicks whose coordinates are given, the wait for the burst's first timer tick, the capture's
extra copies) change nothing the game sees: the literal-steps build, which makes them all, clicks
the same. So do the whole-program benchmark's other programs: the floor, given the clicks
predicted for each board, and Morvish-marks.exe, whose latency marks must come in the order of
the calls from the key to the first post."""
from morvish_e2e.home_runs import (differences, floor_program, home_runs, literal_steps_program, marks_of,
                                   marks_program)
from morvish_e2e.registry import case, check, report

SEEDS = (3, 11, 29)
# The marks each Home must leave, in this order; the window search's own mark differs.
MARKED_CALLS = ("WM_HOTKEY", "GetWindowRect", "GetWindowDC", "BitBlt", "GetDIBits", "ReleaseDC", "first PostMessageA")


def check_marks(name, runs):
    for run in runs:
        times = marks_of(run)
        missing = [what for what in MARKED_CALLS if what not in times]
        check(not missing, f"{name}, seed {run.seed}: no mark of {missing} in {run.marks}")
        ordered = [times[what] for what in MARKED_CALLS]
        check(ordered == sorted(ordered) and 0 < ordered[0],
              f"{name}, seed {run.seed}: marks out of order after the key: {list(zip(MARKED_CALLS, ordered))}")
        report(f"{name}, seed {run.seed}: WM_HOTKEY {times['WM_HOTKEY']:.1f} ms, BitBlt {times['BitBlt']:.1f} ms, "
               f"first post {times['first PostMessageA']:.1f} ms after the key")


@case(time_limit=500)
def literal_steps_click_the_same(session):
    literal = literal_steps_program(session)
    program_runs = home_runs(session, session.program, SEEDS)
    literal_runs = home_runs(session, literal, SEEDS)
    check(not differences(program_runs, literal_runs), "; ".join(differences(program_runs, literal_runs)))
    for program, literal in zip(program_runs, literal_runs):
        report(f"seed {program.seed}: {len(program.clicks)} clicks and {len(program.removals)} removals alike; "
               f"Home -> first / last click {program.first_click_ms} / {program.last_click_ms} ms, "
               f"literal steps {literal.first_click_ms} / {literal.last_click_ms} ms")

    floor_runs = home_runs(session, floor_program(session), SEEDS, floor=True, marks=True)
    marks_runs = home_runs(session, marks_program(session), SEEDS, marks=True)
    for name, runs in (("the floor", floor_runs), ("Morvish-marks.exe", marks_runs)):
        check(not differences(program_runs, runs), f"{name}: " + "; ".join(differences(program_runs, runs)))
        check_marks(name, runs)
