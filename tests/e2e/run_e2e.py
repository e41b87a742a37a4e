#!/usr/bin/env python3
"""Runs one end-to-end case:  run_e2e.py CASE [--artifacts DIR]
Also the ctest fixture steps:  run_e2e.py --warm-up | --drop
Cases: see cases/*.py. Knobs: see morvish_e2e/config.py."""
import argparse
import importlib
import pkgutil
import signal
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from morvish_e2e import config  # noqa: E402
from morvish_e2e import session as sessions  # noqa: E402
from morvish_e2e.registry import CASES  # noqa: E402
from morvish_e2e.session import Session  # noqa: E402
from morvish_e2e.waiting import E2EFailure  # noqa: E402
from morvish_e2e.wine import loader_for  # noqa: E402


def load_cases():
    """Imports every case module; returns what failed to import, by module name."""
    failures = {}
    for module in pkgutil.iter_modules([str(Path(__file__).parent / "cases")]):
        try:
            importlib.import_module(f"cases.{module.name}")
        except Exception as error:  # noqa: BLE001 - reported when one of its cases is asked for
            failures[module.name] = f"{type(error).__name__}: {error}"
    return failures


class TimeLimit(Exception):
    pass


def _on_alarm(signum, frame):
    raise TimeLimit("the case ran out of time")


def _on_termination(signum, frame):
    raise SystemExit(f"terminated by signal {signum}")


def main():
    broken = load_cases()
    parser = argparse.ArgumentParser()
    parser.add_argument("case", nargs="?")
    parser.add_argument("--artifacts", help="where to keep logs and screenshots of a failed case")
    parser.add_argument("--warm-up", action="store_true")
    parser.add_argument("--drop", action="store_true")
    options = parser.parse_args()

    signal.signal(signal.SIGTERM, _on_termination)
    signal.signal(signal.SIGHUP, _on_termination)
    if options.warm_up:
        sessions.warm_up()
        return 0
    if options.drop:
        sessions.drop()
        return 0
    if not options.case:
        parser.error("name a case: " + ", ".join(sorted(CASES)))
    if options.case not in CASES:
        problems = "".join(f"\n  cases/{name}.py: {error}" for name, error in broken.items())
        parser.error(f"no case {options.case!r}" + (f"; modules that did not load:{problems}" if problems else ""))

    case = CASES[options.case]
    morvish = config.DIST / config.MORVISH_EXE
    if case.wine and morvish.exists():
        print(f"e2e: build {config.BUILD}: {morvish} under {loader_for(morvish)}", flush=True)
    signal.signal(signal.SIGALRM, _on_alarm)
    signal.alarm(case.time_limit * config.DEADLINE_SCALE)
    started = time.monotonic()
    try:
        if case.wine:
            with Session(options.case, tray=case.tray, artifacts=options.artifacts,
                         locale=case.locale) as session:
                case.run(session)
        else:
            case.run(None)
    except (E2EFailure, TimeLimit) as failure:
        print(f"FAILED {options.case} ({config.BUILD}): {failure}", flush=True)
        return 1
    finally:
        signal.alarm(0)
    print(f"PASSED {options.case} ({config.BUILD}) in {time.monotonic() - started:.1f} s", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
