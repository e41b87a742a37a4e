"""One end-to-end run: an X display, a Wine prefix, a private copy of the program, and the
clean-up of all of it, failure or not.

By default the programs run on Wine's virtual desktop, which draws captions, frames, a taskbar
and a notification area like Windows (config.VIRTUAL_DESKTOP); `session.desktop` is then that
desktop, else None (a bare X screen, where the tray is wmdocker's). A session may run under
another locale than config.WINE_ENV's (`locale`): then every program of it, the desktop shell
first, sees that locale and its ANSI code page.

Under ctest a fixture warms one prefix per ctest invocation (about 10 s on first start); every
test then works in a copy of it, so tests stay independent. Without the fixture a test makes
its own prefix.
"""
import json
import os
import shutil
import signal
import tempfile
from contextlib import ExitStack
from pathlib import Path

from . import config
from .display import Desktop, NotificationArea, Tray, X, Xvfb
from .wine import Prefix, Probe, copy_program

SESSION_FILE = os.environ.get("MORVISH_E2E_SESSION", "")


def _read_session():
    if SESSION_FILE and Path(SESSION_FILE).exists():
        return json.loads(Path(SESSION_FILE).read_text())
    return None


def warm_up():
    """Makes the shared template prefix for this ctest invocation."""
    if not SESSION_FILE:
        raise SystemExit("MORVISH_E2E_SESSION must name the file that records the session")
    root = Path(tempfile.mkdtemp(prefix=config.TMP_PREFIX + "session-"))
    try:
        with ExitStack() as stack:
            display = config.EXISTING_DISPLAY
            if not display:
                xvfb = Xvfb(root)
                display = xvfb.start()
                stack.callback(xvfb.stop)
            template = Prefix(root / "template", display)
            stack.callback(template.shut_down)
            template.prepare()
    except BaseException:
        shutil.rmtree(root, ignore_errors=True)
        raise
    Path(SESSION_FILE).write_text(json.dumps({"root": str(root), "template": str(root / "template")}))
    print(f"warm prefix ready in {root}")


def drop():
    state = _read_session()
    if state:
        shutil.rmtree(state["root"], ignore_errors=True)
        Path(SESSION_FILE).unlink()


def require_build():
    missing = [str(config.DIST / f) for f in config.SHIPPED_FILES if not (config.DIST / f).exists()]
    missing += [str(config.TOOLS / f) for f in (config.GAME_EXE, config.PROBE_EXE)
                if not (config.TOOLS / f).exists()]
    if missing:
        raise SystemExit("missing build output (run scripts/build): " + ", ".join(missing))


class Session:
    def __init__(self, name, tray=False, artifacts=None, copy_program=True, locale=None):
        self.name = name
        self.want_tray = tray
        self.locale = locale
        self.artifacts = artifacts
        self.copy_program = copy_program
        self.processes = []
        self.tray = None
        self.desktop = None

    def __enter__(self):
        require_build()
        if self.artifacts:  # what an earlier failure left would only mislead
            shutil.rmtree(Path(self.artifacts) / self.name, ignore_errors=True)
        self._stack = ExitStack()
        try:
            self._set_up()
        except BaseException:
            self._stack.close()
            raise
        return self

    def _set_up(self):
        state = _read_session()
        if state:
            self.dir = Path(tempfile.mkdtemp(prefix=self.name + "-", dir=state["root"]))
        else:
            self.dir = Path(tempfile.mkdtemp(prefix=config.TMP_PREFIX + self.name + "-"))
        self._stack.callback(self._remove_dir)

        display = config.EXISTING_DISPLAY
        if not display:
            xvfb = Xvfb(self.dir)
            display = xvfb.start()
            self._stack.callback(xvfb.stop)
        self.x = X(display)

        self.prefix = Prefix(self.dir / "prefix", display)
        if self.locale:  # before the first program: the desktop shell must run under it too
            self.prefix.env.update({"LANG": self.locale, "LC_ALL": self.locale})
        self._stack.callback(self._end_programs)
        self.prefix.prepare(template=state and state["template"])
        if config.CAPTION_PX or config.BORDER_PX:
            self.prefix.set_window_metrics(config.CAPTION_PX, config.BORDER_PX)
        if self.want_tray and not config.VIRTUAL_DESKTOP:
            self.tray = Tray(self.x, self.dir)
            self._stack.callback(self.tray.stop)
        self.probe = Probe(self.prefix, config.TOOLS / config.PROBE_EXE)
        # Bring up the prefix's wineserver and desktop shell (explorer.exe, which also hosts the
        # notification area) before the programs under test, so that no test races them.
        self.probe.wait_find(cls="Shell_TrayWnd", timeout=60)
        self.desktop = Desktop(self.x) if config.VIRTUAL_DESKTOP else None
        if self.desktop:
            self.tray = NotificationArea(self.x, self.probe)
        self.program = copy_program(config.DIST, self.dir / "program") if self.copy_program else config.DIST

    def __exit__(self, exc_type, exc, traceback):
        signal.alarm(0)  # a time limit must not cut the clean-up short
        if exc_type is not None:
            self._save_artifacts()
        self._stack.close()
        return False

    def start(self, exe, args=(), cwd=None, log_name=None):
        process = self.prefix.start(exe, args, cwd=cwd, log_path=self.dir / (log_name or Path(exe).stem + ".out"))
        self.processes.append(process)
        return process

    def log_tail(self, log_name, lines=12):
        """The end of a program's output (Wine's own complaints land there), for a failure's message."""
        try:
            text = (self.dir / log_name).read_text(encoding="utf-8", errors="replace").strip()
        except OSError:
            return ""
        return "; its output ends: " + " | ".join(text.splitlines()[-lines:]) if text else ""

    def keep_picture(self, name, crop=None):
        """A screenshot that the case keeps whatever its outcome: in the session's directory, and
        beside the failures' artifacts when the run has them. Returns where it is kept."""
        path = self.dir / name
        self.x.screenshot(path, crop=crop)
        if not self.artifacts:
            return path
        target = Path(self.artifacts) / self.name
        target.mkdir(parents=True, exist_ok=True)
        shutil.copy2(path, target / name)
        return target / name

    def _end_programs(self):
        self.prefix.shut_down()
        for process in self.processes:
            process.kill()

    def _remove_dir(self):
        if not config.KEEP_TEMP:
            shutil.rmtree(self.dir, ignore_errors=True)

    def _save_artifacts(self):
        """On failure, the logs and screenshots go where ctest runs, for the post-mortem."""
        if not self.artifacts:
            return
        try:
            self.x.screenshot(self.dir / "at-failure.png")
        except Exception:  # noqa: BLE001 - best effort while failing
            pass
        target = Path(self.artifacts) / self.name
        target.mkdir(parents=True, exist_ok=True)
        for item in self.dir.iterdir():
            if item.is_file() and item.suffix in (".log", ".out", ".png", ".txt"):
                shutil.copy2(item, target / item.name)
