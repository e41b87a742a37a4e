"""The Wine side: a private prefix, programs started in it, and the probe that looks inside."""
import functools
import json
import shutil
import struct
import subprocess
import tempfile
from dataclasses import dataclass
from pathlib import Path

from . import config, processes
from .waiting import E2EFailure, wait_until


def win_path(path):
    """The Windows spelling of a Unix path (Wine maps Z: to /)."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


PE_MACHINE_LOADERS = {0x014C: config.WINE32, 0x8664: config.WINE64}


@functools.lru_cache(maxsize=None)
def loader_for(exe):
    """Wine's loader for a Windows program, by the machine type in its PE header."""
    with open(exe, "rb") as file:
        head = file.read(4096)
    try:
        (pe_offset,) = struct.unpack_from("<I", head, 0x3C)
        signature, machine = struct.unpack_from("<4sH", head, pe_offset)
    except struct.error:
        raise E2EFailure(f"{exe} is not a Windows program") from None
    if head[:2] != b"MZ" or signature != b"PE\0\0" or machine not in PE_MACHINE_LOADERS:
        raise E2EFailure(f"{exe} is not an x86 or x86-64 Windows program")
    return PE_MACHINE_LOADERS[machine]


class Prefix:
    """A WINEPREFIX of our own: a copy of a warmed-up template, or made fresh (about 10 s)."""

    def __init__(self, path, display):
        self.path = Path(path)
        self.display = display
        self.env = processes.environment({**config.WINE_ENV, "WINEPREFIX": str(self.path), "DISPLAY": display})

    def prepare(self, template=None):
        if template and Path(template, "system.reg").exists():
            subprocess.run(["cp", "-a", str(template), str(self.path)], check=True)
        else:
            self.initialise()

    def initialise(self):
        # Creating the prefix happens on its first use; a crash must end the process, not open a dialog.
        self.run_quietly(["reg", "add", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog",
                          "/t", "REG_DWORD", "/d", "0", "/f"], timeout=180)
        if config.VIRTUAL_DESKTOP:
            # Every program of the prefix then lives in one desktop window with a taskbar.
            self.run_quietly(["reg", "add", r"HKCU\Software\Wine\Explorer", "/v", "Desktop",
                              "/d", "Default", "/f"])
            self.run_quietly(["reg", "add", r"HKCU\Software\Wine\Explorer\Desktops", "/v", "Default",
                              "/d", config.DESKTOP_SIZE, "/f"])
        self.add_caption_font()
        self.shut_down()

    def set_window_metrics(self, caption_px=None, border_px=None):
        """Wine's caption height and sizing border, as a theme or a Windows version other than the
        classic one sets them. Programs read them when they start, so this runs before any of
        them; the prefix's wineserver is then stopped so that the settings are on disk for the
        next start."""
        for name, pixels in (("CaptionHeight", caption_px), ("BorderWidth", border_px)):
            if pixels is not None:
                self.run_quietly(["reg", "add", r"HKCU\Control Panel\Desktop\WindowMetrics", "/v", name,
                                  "/t", "REG_SZ", "/d", str(pixels * config.TWIPS_PER_PX), "/f"])
        self.shut_down()

    def add_caption_font(self):
        """Wine draws caption buttons with Marlett's glyphs and shows plain letters without it.
        Debian's fonts-wine has it, but this Wine does not look in that package's directory:
        the prefix gets its own copy in C:\\windows\\Fonts."""
        fonts = self.path / "drive_c" / "windows" / "Fonts"
        fonts.mkdir(parents=True, exist_ok=True)
        if not config.CAPTION_FONT.exists():
            raise E2EFailure(f"{config.CAPTION_FONT} is missing (package fonts-wine; run scripts/setup)")
        shutil.copy2(config.CAPTION_FONT, fonts / config.CAPTION_FONT.name)

    def run_quietly(self, args, timeout=60):
        result = subprocess.run([config.WINE, *args], env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=timeout)
        if result.returncode != 0:
            raise E2EFailure(f"wine {' '.join(args)} failed with {result.returncode}")
        return result

    def start(self, exe, args=(), cwd=None, log_path=None):
        popen = processes.start([loader_for(Path(exe).resolve()), str(exe), *map(str, args)], env=self.env,
                                cwd=str(cwd or Path(exe).parent), log_path=log_path)
        return WineProcess(Path(exe).name, popen)

    def shut_down(self, timeout=30):
        """Ends every process of the prefix and waits for its wineserver to go."""
        subprocess.run([config.WINESERVER, "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        try:
            subprocess.run([config.WINESERVER, "-w"], env=self.env, timeout=timeout,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except subprocess.TimeoutExpired:
            pass


class WineProcess:
    def __init__(self, name, popen):
        self.name = name
        self.popen = popen

    def alive(self):
        return self.popen.poll() is None

    def wait_exit(self, timeout):
        """The exit code as the shell sees it (ExitProcess(-1) gives 255)."""
        try:
            return self.popen.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EFailure(f"{self.name} did not end within {timeout:g} s") from None

    def kill(self):
        return processes.stop(self.popen, grace=3)

    def resident_kb(self):
        """Resident memory of the Windows process (the wine loader becomes it; a 32-bit one
        under emulation is qemu-i386 running that loader), in KiB."""
        with open(f"/proc/{self.popen.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise E2EFailure(f"{self.name} has no resident size")


class Probe:
    """e2e_probe.exe run inside the prefix: Windows' own view of windows, texts and messages."""

    def __init__(self, prefix, exe):
        self.prefix = prefix
        self.exe = Path(exe)

    def _run(self, *args, timeout=30):
        # Wine's error output goes to a file: the first run starts wineserver and the desktop
        # shell, which keep what they inherit open, and a pipe would wait for them.
        with tempfile.TemporaryFile() as errors:
            result = subprocess.run([loader_for(self.exe.resolve()), str(self.exe), *map(str, args)],
                                    env=self.prefix.env, cwd=str(self.exe.parent), stdout=subprocess.PIPE,
                                    stderr=errors, timeout=timeout)
            errors.seek(0)
            self.last_error = (result.returncode, errors.read().decode("utf-8", errors="replace").strip())
        if result.returncode == 2:
            raise E2EFailure(f"e2e_probe {' '.join(map(str, args))}: bad usage")
        return result.returncode, result.stdout.decode("utf-8")

    def _answer(self, *args):
        """The output of a read-only command that always ends with exit code 0 once it has run:
        any other code is a probe that did not run to its end (a start that Wine failed under
        load), which is tried again rather than taken for an answer."""
        for _attempt in range(3):
            code, out = self._run(*args)
            if code == 0:
                return out
        error = self.last_error[1]
        raise E2EFailure(f"e2e_probe {' '.join(map(str, args))} ended with exit code {code}"
                         + (f", saying {error[-500:]!r}" if error else ""))

    def _json(self, *args):
        """The one JSON answer of a command that always gives one."""
        out = self._answer(*args)
        try:
            return json.loads(out)
        except json.JSONDecodeError:
            raise E2EFailure(f"e2e_probe {' '.join(map(str, args))} answered {out!r}") from None

    @staticmethod
    def _filter(exe=None, cls=None, title_has=None, visible=False):
        args = []
        if exe:
            args += ["--exe", exe]
        if cls:
            args += ["--class", cls]
        if title_has:
            args += ["--title-has", title_has]
        if visible:
            args += ["--visible"]
        return args

    def windows(self, **criteria):
        out = self._answer("windows", *self._filter(**criteria))
        return [json.loads(line) for line in out.splitlines() if line.strip()]

    def find(self, **criteria):
        code, out = self._run("find", *self._filter(**criteria))
        return int(out) if code == 0 else None

    def wait_find(self, timeout=30, **criteria):
        return wait_until(lambda: self.find(**criteria), timeout, f"a window with {criteria}", interval=0.2)

    def dialog(self, exe):
        code, out = self._run("dialog", "--exe", exe)
        return json.loads(out) if code == 0 else None

    def children(self, hwnd):
        """The window's controls (tried again when the probe did not run to its end)."""
        return [json.loads(line) for line in self._answer("children", hwnd).splitlines() if line.strip()]

    def state(self, hwnd):
        return self._json("state", hwnd)

    def foreground(self):
        return self._json("foreground")

    def post(self, hwnd, message, wparam=0, lparam=0):
        return self._run("post", hwnd, message, wparam, lparam)[0] == 0

    def clicks(self, hwnd, points):
        flat = [str(v) for point in points for v in point]
        return self._run("clicks", hwnd, *flat)[0] == 0

    def send(self, hwnd, message, wparam=0, lparam=0, timeout_ms=5000):
        """SendMessageTimeout: the window's answer, or None when none came in time."""
        code, out = self._run("send", hwnd, message, wparam, lparam, timeout_ms)
        return int(out) if code == 0 else None

    def register_message(self, name):
        return int(self._run("register", name)[1])

    def untray(self, hwnd, icon_id):
        """Removes the window's notification-area icon, as a restarting shell loses it."""
        return self._run("untray", hwnd, icon_id)[0] == 0

    def code_page(self):
        return int(self._run("codepage")[1])

    def answers(self, hwnd, timeout_ms=1000):
        return self._run("ping", hwnd, timeout_ms)[0] == 0

    def wait_answers(self, hwnd, timeout=20):
        """Waits until the window's thread handles messages again (hiding stalls it for ~2 s)."""
        wait_until(lambda: self.answers(hwnd), timeout, f"window {hwnd} to answer messages", interval=0.1)

    def move(self, hwnd, left, top, size=()):
        """SetWindowPos from outside: the window's corner to (left, top), and its size to `size`
        (width, height) when given."""
        return self._run("move", hwnd, left, top, *size)[0] == 0

    def set_text(self, hwnd, text):
        return self._run("settext", hwnd, text)[0] == 0

    def start_cover(self, log_path, area):
        """A plain topmost window over the (x, y, width, height) part of the screen; returns the
        process and the window's handle once it is up."""
        process = self.prefix.start(self.exe, ["cover", *area], log_path=log_path)

        def ready():
            if not process.alive():
                raise E2EFailure(f"the cover ended with exit code {process.popen.returncode}")
            lines = Path(log_path).read_text().split() if Path(log_path).exists() else []
            return int(lines[1]) if len(lines) >= 2 and lines[0] == "ready" else None

        return process, wait_until(ready, 30, "the cover window", interval=0.1)

    def start_sentinel(self, log_path, left, top):
        return self.prefix.start(self.exe, ["sentinel", win_path(log_path), left, top],
                                 log_path=Path(log_path).with_suffix(".out"))

    def start_page(self, log_path, left, top):
        """The page: a browser-like window titled with the game's name, its corner at (left, top),
        that logs every mouse message it gets to `log_path` (read it with `mouse_messages`).
        Returns the process and the window's handle once it is shown."""
        out_path = Path(log_path).with_suffix(".out")
        process = self.prefix.start(self.exe, ["page", win_path(log_path), left, top], log_path=out_path)

        def ready():
            if not process.alive():
                raise E2EFailure(f"the page ended with exit code {process.popen.returncode}")
            words = out_path.read_text().split() if out_path.exists() else []
            return int(words[1]) if len(words) >= 2 and words[0] == "ready" else None

        return process, wait_until(ready, 30, "the page window", interval=0.1)


@dataclass(frozen=True)
class MouseMessage:
    """One line of a probe window's mouse log; `point` is lParam's two signed 16-bit halves."""
    ms: int
    message: int
    wparam: int
    lparam: int

    @property
    def point(self):
        return tuple(v - 0x10000 if v & 0x8000 else v for v in (self.lparam & 0xFFFF, (self.lparam >> 16) & 0xFFFF))

    def in_client_area(self):
        """WM_MOUSEFIRST..WM_MOUSELAST: client-area messages, the kind Morvish posts (never the
        non-client ones a click on a caption brings)."""
        return 0x0200 <= self.message <= 0x020E


def mouse_messages(log_path):
    """The mouse messages a probe window logged ("<ms> mouse 0xMSG WPARAM LPARAM"), in order."""
    try:
        lines = Path(log_path).read_text().splitlines()
    except FileNotFoundError:
        return []
    found = []
    for line in lines:
        words = line.split()
        if len(words) == 5 and words[1] == "mouse":
            found.append(MouseMessage(int(words[0]), int(words[2], 16), int(words[3]), int(words[4])))
    return found


def copy_program(source, destination, leave_out=()):
    """A private copy of the program directory, without the named files."""
    destination = Path(destination)
    destination.mkdir(parents=True)
    for item in Path(source).iterdir():
        if item.name not in leave_out and item.is_file():
            shutil.copy2(item, destination / item.name)
    return destination

