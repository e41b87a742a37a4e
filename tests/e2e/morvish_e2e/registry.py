"""The end-to-end cases by name, with what each needs from its session."""
from dataclasses import dataclass

from .waiting import E2EFailure


@dataclass
class Case:
    run: callable
    time_limit: int   # seconds, inside ctest's TIMEOUT so that clean-up still happens
    tray: bool        # a wmdocker notification area on the display
    wine: bool        # needs a session (display, prefix, program copy) at all
    locale: str       # the locale every program of the session runs under (None: config.WINE_ENV's)


CASES = {}


def case(time_limit=300, tray=False, wine=True, locale=None):
    def register(function):
        CASES[function.__name__] = Case(function, time_limit, tray, wine, locale)
        return function
    return register


def check(condition, message):
    if not condition:
        raise E2EFailure(message)


def report(message):
    """A measured figure or an observation worth seeing in the test output."""
    print(f"e2e: {message}", flush=True)
