"""The X side: a private Xvfb display, xdotool, screenshots, Wine's virtual desktop with its
notification area, and the wmdocker tray of a bare screen."""
import re
import subprocess
import time
from pathlib import Path

from . import config, processes
from .waiting import E2EFailure, wait_until


class Xvfb:
    """An Xvfb server on the first free display number of the configured range."""

    def __init__(self, log_dir):
        self.log_dir = Path(log_dir)
        self.process = None
        self.name = None

    def start(self):
        for number in config.display_numbers():
            if Path(f"/tmp/.X{number}-lock").exists() or Path(f"/tmp/.X11-unix/X{number}").exists():
                continue
            process = processes.start(
                ["Xvfb", f":{number}", "-screen", "0", config.SCREEN, "-nolisten", "tcp", "-noreset"],
                log_path=self.log_dir / f"xvfb-{number}.log")
            if self._came_up(process, number):
                self.process, self.name = process, f":{number}"
                return self.name
            processes.stop(process)  # lost a race for this number: try the next one
        raise E2EFailure(f"no free X display in {config.display_numbers()}")

    @staticmethod
    def _came_up(process, number):
        """Our server answers on the display. The lock file must name our process: when two
        runs race for one number, the loser's server exits while the winner's answers."""
        deadline = time.monotonic() + 15
        lock = Path(f"/tmp/.X{number}-lock")
        while time.monotonic() < deadline:
            if process.poll() is not None:
                return False
            try:
                owner = int(lock.read_text().strip() or 0)
            except (FileNotFoundError, ValueError):
                owner = 0
            if owner == process.pid:
                probe = subprocess.run(["xdpyinfo", "-display", f":{number}"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
                if probe.returncode == 0:
                    return True
            elif owner:
                return False
            time.sleep(0.05)
        return False

    def stop(self):
        if self.process:
            processes.stop(self.process)
            self.process = None


class X:
    """xdotool and friends on one display."""

    def __init__(self, display):
        self.display = display
        self.env = processes.environment({"DISPLAY": display})

    def _run(self, args, check=True):
        result = subprocess.run(args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if check and result.returncode != 0:
            raise E2EFailure(f"{' '.join(args)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result

    def xdotool(self, *args, check=True):
        return self._run(["xdotool", *map(str, args)], check).stdout.decode().strip()

    def find(self, name, visible=True, pid=None):
        """X windows whose name matches the regular expression `name` (of process `pid`: Wine
        sets _NET_WM_PID to the Unix process that became the Windows process)."""
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + (["--pid", str(pid)] if pid else [])
        args += ["--name", name]
        result = self._run(args, check=False)
        return [int(w) for w in result.stdout.split()]

    def find_class(self, name, visible=True):
        """X windows whose WM_CLASS matches `name` (Wine uses the program's file name)."""
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--class", name]
        return [int(w) for w in self._run(args, check=False).stdout.split()]

    def wait_window(self, name, timeout=30, visible=True):
        return wait_until(lambda: (self.find(name, visible) or [None])[0], timeout, f"an X window named {name!r}")

    def geometry(self, window):
        fields = dict(line.split("=", 1) for line in self.xdotool("getwindowgeometry", "--shell", window).split())
        return int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"])

    def placement(self, window):
        """(x, y, width, height) of a window on the screen, from xwininfo (xdotool's geometry
        counts a nested window's offset twice, as for the windows inside Wine's desktop)."""
        out = self._run(["xwininfo", "-id", str(window)]).stdout.decode()
        fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
        names = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        return tuple(int(fields[name]) for name in names)

    def focused(self):
        return int(self.xdotool("getwindowfocus", check=False) or 0)

    def focus(self, window):
        self.xdotool("windowfocus", window)
        wait_until(lambda: self.focused() == window, 5, f"X focus on window {window}")

    def raise_window(self, window):
        self.xdotool("windowraise", window)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def move_pointer(self, x, y):
        """Moves the pointer and waits until it is there (xdotool's own --sync waits for ever when
        the pointer is there already)."""
        if self.pointer() == (x, y):
            return
        self.xdotool("mousemove", x, y)
        wait_until(lambda: self.pointer() == (x, y), 5, f"the pointer at {x},{y}", interval=0.02)

    def click_at(self, x, y, button=1):
        self.move_pointer(x, y)
        self.xdotool("click", button)

    def click_points(self, points, button=1):
        """Left clicks at the points one after the other, in one xdotool run: as quickly as a
        player's hand, with no wait between them."""
        self.xdotool(*[word for x, y in points for word in ("mousemove", x, y, "click", button)])

    def drag(self, start, end, after_step=None):
        """Button 1 down at `start`, moved in steps to `end`, released there; `after_step(dx, dy)`,
        when given, is called after each step with the pointer's offset from `start` so far
        (to wait until what is dragged has followed)."""
        self.move_pointer(*start)
        self.xdotool("mousedown", 1)
        steps = 8
        for i in range(1, steps + 1):
            dx, dy = (end[0] - start[0]) * i // steps, (end[1] - start[1]) * i // steps
            self.move_pointer(start[0] + dx, start[1] + dy)
            if after_step:
                after_step(dx, dy)
        self.xdotool("mouseup", 1)

    def pointer(self):
        fields = dict(line.split("=", 1) for line in self.xdotool("getmouselocation", "--shell").split())
        return int(fields["X"]), int(fields["Y"])

    def viewable(self, window):
        out = self._run(["xwininfo", "-id", str(window)], check=False).stdout.decode()
        return "IsViewable" in out

    def children(self, window):
        """Child X windows, from xwininfo -children."""
        out = self._run(["xwininfo", "-children", "-id", str(window)], check=False).stdout.decode()
        ids = []
        for line in out.splitlines():
            line = line.strip()
            if line.startswith("0x"):
                ids.append(int(line.split()[0], 16))
        return ids

    def screenshot(self, path, crop=None):
        """PNG of the screen, or of the (x, y, w, h) part of it."""
        args = ["import", "-display", self.display, "-window", "root"]
        if crop:
            x, y, w, h = crop
            args += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
        self._run(args + [str(path)])

    def pixels(self, crop):
        """The raw RGB bytes of the (x, y, w, h) part of the screen."""
        x, y, w, h = crop
        return self._run(["import", "-display", self.display, "-window", "root", "-crop", f"{w}x{h}+{x}+{y}",
                          "+repage", "-depth", "8", "rgb:-"]).stdout


class Desktop:
    """Wine's virtual desktop: one X window, filling the screen, that holds every window of the
    prefix and is drawn by Wine like Windows' desktop (captions, frames, taskbar). Desktop
    coordinates are X screen coordinates. Keys reach Wine's windows through its X focus."""

    def __init__(self, x):
        self.x = x
        name = "^" + re.escape(config.DESKTOP_X_NAME) + "$"
        self.xid = wait_until(lambda: (x.find(name) or [None])[0], 60, "Wine's desktop window")
        left, top, width, height = x.geometry(self.xid)
        if (left, top) != (0, 0):
            raise E2EFailure(f"Wine's desktop window is at {left},{top}, not at the screen's corner")


class NotificationArea:
    """The notification area at the right end of the desktop's taskbar (explorer's Shell_TrayWnd).
    Wine puts the icons in a row of square slots leftwards from the taskbar's right end; a slot
    holds an icon when it shows more than the taskbar's plain colour. Wine hides the taskbar while
    it has neither icons nor window buttons to show."""

    def __init__(self, x, probe):
        self.x = x
        self.probe = probe

    def taskbar(self):
        """The taskbar's rectangle, or None while it is hidden."""
        bars = self.probe.windows(cls="Shell_TrayWnd", visible=True)
        return bars[0]["rect"] if bars else None

    def icons(self):
        """The (x, y, width, height) of each occupied slot, rightmost first."""
        if not self.taskbar():
            return []
        left, top, right, bottom = self.taskbar()
        size = bottom - top
        found = []
        for slot in range(8):
            area = (right - size * (slot + 1), top, size, size)
            if area[0] < left or not self._drawn(area):
                break
            found.append(area)
        return found

    def _drawn(self, area):
        x, y, width, height = area
        inner = (x + 2, y + 2, width - 4, height - 4)
        pixels = self.x.pixels(inner)
        colours = {pixels[i:i + 3] for i in range(0, len(pixels), 3)}
        return len(colours) > 2

    def show(self):
        """Always on screen."""

    def stop(self):
        """Part of explorer.exe, which ends with the prefix."""


class Tray:
    """wmdocker, an XEMBED notification area that Wine docks its icons into. With no window
    manager to map it, the harness maps it itself, in the bottom-right corner like a taskbar's."""

    def __init__(self, x, log_dir):
        self.x = x
        self.process = processes.start(["wmdocker", "-display", x.display, "-iconsize", "24"],
                                       log_path=Path(log_dir) / "wmdocker.log")
        self.window = wait_until(lambda: (x.find("^Docker$", visible=False) or [None])[0], 10,
                                 "the wmdocker tray window")

    def show(self):
        """Maps the tray in the bottom-right corner; wmdocker may unmap it again while it sets
        itself up, so callers show it right before they click into it."""
        width, height = map(int, self.x.xdotool("getdisplaygeometry").split())
        self.x.xdotool("windowmap", self.window)
        self.x.xdotool("windowmove", self.window, width - 40, height - 40)
        wait_until(lambda: self.x.viewable(self.window), 10, "the tray to be mapped")

    def icon_windows(self):
        """The docked icons' X windows."""
        return self.x.children(self.window)

    def icons(self):
        """The (x, y, width, height) of each docked icon."""
        windows = self.icon_windows()
        if windows:
            self.show()
        return [self.x.geometry(w) for w in windows]

    def stop(self):
        processes.stop(self.process)
