#!/usr/bin/env python3
"""The whole program under Wine: Home pressed on fresh practice games of fixed seeds, timed from
the key event to the game's first and to its last logged click, for Morvish as built, for its
literal-steps build (every Windows call of the stated steps, also those whose results nothing
reads) and for the floor (bench/floor: on Home it only finds the game window by its title,
captures it once and posts the clicks predicted for that board before Home, all at once, no
timer), in the same run and the same Wine session. While a press's clicks come, the harness reads
only the game's log (morvish_e2e.home_runs.wait_burst_logged).

    whole_program.py [--presses N] [--rounds R] [--block B] [--json FILE] [--build NAME=EXE ...] [--marks]
                     [--without-literal]

Each build runs N presses (default 15) on seeds 1001 on, R times over (default 1: N x R presses in
all; seeds from 1016 on need a second burst, which the floor does not make), in blocks of B seeds (default 1), the order of the builds
turning from block to block so that a drift of the machine's load weighs on all alike; every
block starts its own Morvish and makes one uncounted warm-up press first. With B = 1 the builds
take turns seed by seed, which a busy machine's changing load disturbs least; the per-seed
differences are printed too. Every build, the floor included, must click
exactly alike on every seed (else exit 1). --build adds further builds of Morvish to the same
run (e.g. one keeping a single left-out call, to measure what leaving it out saves). --marks
runs Morvish-marks.exe (Morvish with latency marks) as the program and the floor with --marks, and
prints before the figures when each marked Windows call returned, in ms after the key, for both
(bench/README.md, "Where the time goes"), and the post stretch of each against the floor's; with
--marks, a --build must be a build with latency marks too (an experiment's Morvish-marks.exe). Ends with the four lines

    bench: home-first-click <program median> ms, <literal median / program median>x baseline
    bench: home-last-click <program median> ms, <ratio>x baseline
    bench: home-first-click-floor <floor median> ms, <program median / floor median>x floor
    bench: home-last-click-floor <floor median> ms, <ratio>x floor

Needs scripts/build's output (dist/win64, build/win64-tools with PracticeGame.exe, e2e_probe.exe,
Morvish-literal-steps.exe, Morvish-floor.exe and Morvish-marks.exe, build/native's predict_clicks, which gives the
floor its clicks), Xvfb and wine64, like the end-to-end tests.
"""
import argparse
import json
import os
import random
import statistics
import sys
from pathlib import Path

sys.dont_write_bytecode = True
ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
os.environ.setdefault("MORVISH_E2E_PREDICT", str(ROOT / "build" / "native" / "tests" / "e2e" / "predict_clicks"))

from morvish_e2e.home_runs import (differences, floor_program, home_runs, literal_steps_program,  # noqa: E402
                                   marks_of, marks_program, post_times)
from morvish_e2e.session import Session  # noqa: E402

FIRST_SEED = 1001


def quartiles(values):
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, median, q3


def summary(name, values):
    q1, median, q3 = quartiles(values)
    return (f"  {name:<16} median {median:7.1f} ms   quartiles {q1:6.1f} - {q3:6.1f} ms   "
            f"range {min(values):6.1f} - {max(values):6.1f} ms   ({len(values)} presses)")


def print_marks(name, runs):
    """Each mark's median over the runs, in the order of the medians, with the game's clicks, and
    the median of its step: the time since the press's own mark before it (the key for the first),
    what the calls between the two cost."""
    per_mark = {}
    steps = {}
    for run in runs:
        times = marks_of(run)
        times["the game's first click"] = run.first_click_ms
        times["the game's last click"] = run.last_click_ms
        previous = 0.0
        for what, ms in sorted(times.items(), key=lambda item: item[1]):
            per_mark.setdefault(what, []).append(ms)
            steps.setdefault(what, []).append(ms - previous)
            previous = ms
    print(f"latency marks of {name}: when each call returned, ms after the key "
          f"(median, quartiles; median step from the mark before it; presses)")
    rows = sorted(per_mark.items(), key=lambda item: statistics.median(item[1]))
    for what, values in rows:
        q1, median, q3 = quartiles(values) if len(values) > 1 else (values[0],) * 3
        step = statistics.median(steps[what])
        print(f"  {what:<28} {median:7.1f}   {q1:6.1f} - {q3:6.1f}   step {step:5.1f}   ({len(values)})")
    return per_mark


def median_interval(paired, resamples=2000):
    """A 95 % interval of the median of the seed-by-seed differences, by resampling the presses
    (a fixed seed, so the same run prints the same interval): what the run can tell apart from
    no difference. Half its width is the smallest gap the run resolves."""
    draw = random.Random(1001)
    medians = sorted(statistics.median(draw.choices(paired, k=len(paired))) for _ in range(resamples))
    return medians[int(0.025 * resamples)], medians[int(0.975 * resamples) - 1]


# A pair is two clicks of three posts each (move, button down, button up), in both programs.
POSTS_PER_PAIR = 6


def post_stretch(run):
    """The run's posts as three sums, ms: first post to last, of it the gaps between the posts of
    one pair (the posting itself), and the gaps from a pair's last post to the next pair's first
    (the posting plus whatever the program does between pairs)."""
    times = post_times(run)
    within = between = 0.0
    within_gaps = []
    for index in range(1, len(times)):
        gap = times[index] - times[index - 1]
        if index % POSTS_PER_PAIR == 0:
            between += gap
        else:
            within += gap
            within_gaps.append(gap)
    return {"post stretch": times[-1] - times[0] if times else 0.0, "within pairs": within,
            "between pairs": between, "posts": len(times),
            "typical post": 1000 * statistics.median(within_gaps) if within_gaps else 0.0}


def paired_difference(ours, theirs, unit):
    """Ours minus theirs, press by press: the median, its quartiles and its 95 % interval, also as
    shares of their median."""
    paired = [a - b for a, b in zip(ours, theirs)]
    q1, median, q3 = quartiles(paired)
    low, high = median_interval(paired)
    base = statistics.median(theirs)
    return (f"median {median:+.1f} {unit}, quartiles {q1:+.1f} - {q3:+.1f} {unit}, {len(paired)} presses; "
            f"{100 * median / base:+.1f} % of the floor's median; 95 % interval of the median "
            f"{low:+.1f} - {high:+.1f} {unit} ({100 * low / base:+.1f} - {100 * high / base:+.1f} %)")


def print_post_stretch(name, program_runs, floor_runs):
    """The post stretch of a program (`name`) and the floor, press by press, and its split; the
    program minus the floor seed by seed. Returns the figures."""
    program = [post_stretch(run) for run in program_runs]
    floor = [post_stretch(run) for run in floor_runs]
    posts = sorted({p["posts"] for p in program} | {f["posts"] for f in floor})
    print(f"post stretch of {name}, first PostMessageA to last ({', '.join(map(str, posts))} posts a press; "
          f"between pairs: a pair's last post to the next pair's first):")
    figures = {}
    for part in ("post stretch", "within pairs", "between pairs"):
        ours = [p[part] for p in program]
        theirs = [f[part] for f in floor]
        print(summary(f"{part}: {name}", ours))
        print(summary(f"{part}: floor", theirs))
        print(f"  {part}: {name} - floor, seed by seed: {paired_difference(ours, theirs, 'ms')}")
        figures[part] = {name: ours, "floor": theirs}
    # The sums above carry every moment the system was busy elsewhere; the median gap between
    # two posts of a pair leaves those out and says what one post costs.
    ours = [p["typical post"] for p in program]
    theirs = [f["typical post"] for f in floor]
    print(f"  typical post (median gap between two posts of a pair): {name} {statistics.median(ours):.1f} us,"
          f" floor {statistics.median(theirs):.1f} us; {name} - floor, seed by seed: "
          f"{paired_difference(ours, theirs, 'us')}")
    figures["typical post"] = {name: ours, "floor": theirs}
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--presses", type=int, default=15)
    parser.add_argument("--block", type=int, default=1)
    parser.add_argument("--json")
    parser.add_argument("--build", action="append", default=[], metavar="NAME=EXE")
    parser.add_argument("--marks", action="store_true")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--without-literal", action="store_true")
    options = parser.parse_args()

    # Seeds from 1016 on need a second burst, which the floor does not make: more presses come
    # from further rounds over the same seeds, each press a measurement of its own.
    seeds = list(range(FIRST_SEED, FIRST_SEED + options.presses)) * options.rounds
    blocks = [seeds[i:i + options.block] for i in range(0, len(seeds), options.block)]
    extra = dict(item.split("=", 1) for item in options.build)
    with Session("bench-whole-program") as session:
        programs = {"program": marks_program(session) if options.marks else session.program,
                    "literal": literal_steps_program(session),
                    "floor": floor_program(session)}
        if options.without_literal:
            del programs["literal"]
        for name, exe in extra.items():
            programs[name] = literal_steps_program(session, exe=exe, name=name)
        runs = {variant: [] for variant in programs}
        names = list(programs)
        for number, block in enumerate(blocks):
            turned = names[number % len(names):] + names[:number % len(names)]
            order = turned if number % 2 == 0 else list(reversed(turned))
            # The warm-up seeds below the first, which all clear in one burst, taken in turn.
            warm_up = FIRST_SEED - 1 - number % options.presses
            for variant in order:
                runs[variant] += home_runs(session, programs[variant], block, warm_up_seed=warm_up,
                                           floor=variant == "floor",
                                           marks=options.marks and variant != "literal")

    # Sorted by seed, each seed's rounds in the order they ran: the pairs line up across builds.
    runs = {variant: sorted(found, key=lambda run: run.seed) for variant, found in runs.items()}
    unlike = [f"{variant}: {text}" for variant in runs if variant != "program"
              for text in differences(runs["program"], runs[variant])]
    clicks = sum(len(run.clicks) for run in runs["program"])
    print(f"\nwhole program under Wine: {options.presses} presses per build, seeds {seeds[0]}-{seeds[-1]}, "
          f"24 types, 176 tiles; {clicks} clicks per build, "
          + ("every click, removal and board alike in all builds" if not unlike else "BUILDS DIFFER"))
    marks = {}
    if options.marks:
        marks["program"] = print_marks("the program (Morvish-marks.exe)", runs["program"])
        marks["floor"] = print_marks("the floor", runs["floor"])
        marks["posts"] = print_post_stretch("program", runs["program"], runs["floor"])
        for name in extra:
            marks[f"posts of {name}"] = print_post_stretch(name, runs[name], runs["floor"])
    figures = {}
    for measure, label in (("first_click_ms", "home-first-click"), ("last_click_ms", "home-last-click")):
        print(f"{label}:")
        figures[label] = {}
        for variant in runs:
            values = [getattr(run, measure) for run in runs[variant]]
            figures[label][variant] = values
            print(summary(variant, values))
        for variant in runs:
            if variant == "program":
                continue
            paired = [a - b for a, b in zip(figures[label][variant], figures[label]["program"])]
            low, high = median_interval(paired)
            print(f"  {variant} - program, seed by seed: median {statistics.median(paired):+.1f} ms, "
                  f"quartiles {quartiles(paired)[0]:+.1f} - {quartiles(paired)[2]:+.1f} ms, "
                  f"95 % interval of the median {low:+.1f} - {high:+.1f} ms")
    if options.json:
        Path(options.json).write_text(json.dumps(dict(figures, **({"marks": marks} if marks else {})), indent=1))
    if unlike:
        print("builds click otherwise: " + "; ".join(unlike))
        return 1
    for label, values in figures.items():
        if "literal" not in values:
            continue
        program = statistics.median(values["program"])
        literal = statistics.median(values["literal"])
        print(f"bench: {label} {program:.1f} ms, {literal / program:.2f}x baseline")
    for label, values in figures.items():
        program = statistics.median(values["program"])
        floor = statistics.median(values["floor"])
        print(f"bench: {label}-floor {floor:.1f} ms, {program / floor:.2f}x floor")
    return 0


if __name__ == "__main__":
    sys.exit(main())
