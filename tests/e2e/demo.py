#!/usr/bin/env python3
"""The demo behind scripts/demo: the practice game (frameless, 800 x 600, as the game players run),
Morvish from dist/win64 (or from dist/win32 with MORVISH_E2E_BUILD=win32), one Home press.

Prints one line on stdout:
  demo: removed P pairs, T tiles left, first removal X ms and last removal Y ms after Home
and saves the whole desktop before and after (the game, Morvish's window, the taskbar with
Morvish's icon in its notification area) as build/demo/before.png and after.png.
Runs on Wine's virtual desktop in a private Xvfb screen (MORVISH_E2E_DISPLAY names an existing
X display instead: the desktop must then land at the screen's corner) and a private Wine prefix."""
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

from morvish_e2e import config  # noqa: E402
from morvish_e2e.session import Session  # noqa: E402
from morvish_e2e.steps import GAME_POSITION, press_home, start_game, start_morvish  # noqa: E402
from morvish_e2e.waiting import wait_until_stable  # noqa: E402
from morvish_e2e.waiting import E2EFailure, wait_until  # noqa: E402

SEED = int(os.environ.get("MORVISH_DEMO_SEED", "1"))
OUT = config.ROOT / "build" / "demo"


def say(message):
    print(f"demo: {message}", file=sys.stderr, flush=True)


def desktop_screenshot(session, path):
    """The whole screen once it has stopped changing, the pointer parked where it hides nothing."""
    session.x.xdotool("mousemove", 2, 2)
    wait_until_stable(lambda: session.x.pixels((0, 0, *config.SCREEN_SIZE)), 0.5, 20, "the desktop's picture")
    session.x.screenshot(path)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    with Session("demo", tray=True, copy_program=False) as session:
        say(f"display {session.x.display}, Wine prefix {session.prefix.path}")
        morvish = start_morvish(session)
        if session.tray:
            wait_until(session.tray.icons, 30, "Morvish's icon in the notification area")
        game = start_game(session, seed=SEED, position=GAME_POSITION)
        game.wait_painted()
        desktop_screenshot(session, OUT / "before.png")

        sent = press_home(session, game)
        try:
            wait_until(lambda: (g := game.game()) and g.clicks, 30, "a click in the game")
        except E2EFailure:
            pass  # reported below as nothing removed
        played = game.wait_settled(quiet=1.5, timeout=120)
        game.wait_painted()
        desktop_screenshot(session, OUT / "after.png")
        if not morvish.alive():
            say("Morvish ended during the run")
            return 1

    removals = played.removals
    left = removals[-1].left if removals else played.tiles()
    if not removals:
        print(f"demo: removed 0 pairs, {left} tiles left, nothing was removed after Home")
        return 1
    print(f"demo: removed {len(removals)} pairs, {left} tiles left, "
          f"first removal {removals[0].ms - sent} ms and last removal {removals[-1].ms - sent} ms after Home")
    say(f"screenshots: {OUT / 'before.png'} {OUT / 'after.png'}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except E2EFailure as failure:
        say(f"failed: {failure}")
        sys.exit(1)
