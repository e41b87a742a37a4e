"""Waiting on conditions with deadlines: the harness never sleeps blindly to let things happen."""
import time

from . import config


class E2EFailure(AssertionError):
    """A check of the end-to-end run failed; the message says what was expected."""


def now_ms():
    return int(time.time() * 1000)


def wait_until(condition, timeout, what, interval=0.05):
    """Polls condition() until it returns something truthy, and returns that; fails after timeout s
    (times the build's deadline scale)."""
    timeout *= config.DEADLINE_SCALE
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise E2EFailure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def wait_until_stable(read, quiet, timeout, what, interval=0.05):
    """Waits until read() has returned the same value for `quiet` seconds; returns that value.

    For "the game stopped changing": the condition is the absence of change over a window.
    The deadline scales with the build; the quiet period does not.
    """
    timeout *= config.DEADLINE_SCALE
    deadline = time.monotonic() + timeout
    last = read()
    since = time.monotonic()
    while True:
        time.sleep(interval)
        value = read()
        if value != last:
            last, since = value, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return value
        if time.monotonic() >= deadline:
            raise E2EFailure(f"timed out after {timeout:g} s waiting for {what} to settle")
