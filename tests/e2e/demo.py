#!/usr/bin/env python3
"""The demo behind scripts/demo: the practice game, Morvish from dist/win64 (or from dist/win32
with MORVISH_E2E_BUILD=win32), one Home press.

Prints one line on stdout:
  demo: removed P pairs, T tiles left, first removal X ms and last removal Y ms after Home
and saves the game window before and after as build/demo/before.png and after.png.
Uses $DISPLAY when set, else a private Xvfb; always a private Wine prefix."""
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

if os.environ.get("DISPLAY") and not os.environ.get("MORVISH_E2E_DISPLAY"):
    os.environ["MORVISH_E2E_DISPLAY"] = os.environ["DISPLAY"]

from morvish_e2e import config  # noqa: E402
from morvish_e2e.session import Session  # noqa: E402
from morvish_e2e.steps import press_home, start_game, start_morvish  # noqa: E402
from morvish_e2e.waiting import E2EFailure, wait_until  # noqa: E402

SEED = int(os.environ.get("MORVISH_DEMO_SEED", "1"))
OUT = config.ROOT / "build" / "demo"
GAME_SIZE = (640, 620)


def say(message):
    print(f"demo: {message}", file=sys.stderr, flush=True)


def game_position(x):
    """Away from the screen centre, where Morvish's own window sits."""
    width, height = map(int, x.xdotool("getdisplaygeometry").split())
    left = max(0, width - GAME_SIZE[0] - 40)
    top = max(0, min(40, height - GAME_SIZE[1]))
    return left, top


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    with Session("demo", copy_program=False) as session:
        say(f"display {session.x.display}, Wine prefix {session.prefix.path}")
        morvish = start_morvish(session)
        game = start_game(session, seed=SEED, position=game_position(session.x))
        session.x.focus(game.xid)
        session.x.raise_window(game.xid)
        area = session.x.geometry(game.xid)
        game.wait_painted()
        session.x.screenshot(OUT / "before.png", crop=area)

        sent = press_home(session, game.xid, raise_xid=game.xid)
        try:
            wait_until(lambda: (g := game.game()) and g.clicks, 30, "a click in the game")
        except E2EFailure:
            pass  # reported below as nothing removed
        played = game.wait_settled(quiet=1.5, timeout=120)
        game.wait_painted()
        session.x.screenshot(OUT / "after.png", crop=area)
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
