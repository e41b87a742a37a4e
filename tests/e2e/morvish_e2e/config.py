"""Where the harness finds things, and the few knobs it reads from the environment.

MORVISH_ROOT            the source tree (default: two levels above tests/e2e)
MORVISH_E2E_BUILD       which build to test: win64 (default) or win32, the shipped one
MORVISH_E2E_DIST        the program to test (default: <root>/dist/<build>)
MORVISH_E2E_TOOLS       PracticeGame.exe and e2e_probe.exe (default: <root>/build/win64-tools)
MORVISH_E2E_PREDICT     the native predict_clicks tool
MORVISH_E2E_DISPLAYS    X display numbers to try for Xvfb, e.g. "61-69"
MORVISH_E2E_DISPLAY     use this existing display instead of starting Xvfb (e.g. ":0")
MORVISH_E2E_TMP         prefix of temporary directories (default: /tmp/morvish-e2e-)
MORVISH_E2E_KEEP        1: keep temporary directories (logs, screenshots) after the run
MORVISH_E2E_DESKTOP     0: run on a bare X screen instead of Wine's virtual desktop (default 1)
MORVISH_E2E_FRAMELESS   1: start the practice game frameless instead of framed (default 0)
"""
import os
from pathlib import Path

ROOT = Path(os.environ.get("MORVISH_ROOT", Path(__file__).resolve().parents[3]))
BUILD = os.environ.get("MORVISH_E2E_BUILD", "win64")
if BUILD not in ("win64", "win32"):
    raise SystemExit(f"MORVISH_E2E_BUILD is {BUILD!r}, not win64 or win32")
DIST = Path(os.environ.get("MORVISH_E2E_DIST", ROOT / "dist" / BUILD))
# The game and the probe stay 64-bit for both builds: they are fixtures, not what is tested.
TOOLS = Path(os.environ.get("MORVISH_E2E_TOOLS", ROOT / "build" / "win64-tools"))
PREDICT = os.environ.get("MORVISH_E2E_PREDICT", "")
TMP_PREFIX = os.environ.get("MORVISH_E2E_TMP", "/tmp/morvish-e2e-")
EXISTING_DISPLAY = os.environ.get("MORVISH_E2E_DISPLAY", "")
KEEP_TEMP = os.environ.get("MORVISH_E2E_KEEP", "0") == "1"
# Wine's virtual desktop draws captions, frames, a taskbar and a notification area like Windows;
# a bare screen has none of them (then the tray is wmdocker's).
VIRTUAL_DESKTOP = os.environ.get("MORVISH_E2E_DESKTOP", "1") != "0"
GAME_FRAMELESS = os.environ.get("MORVISH_E2E_FRAMELESS", "0") == "1"


def display_numbers():
    numbers = os.environ.get("MORVISH_E2E_DISPLAYS", "61-69")
    first, _, last = numbers.partition("-")
    return range(int(first), int(last or first) + 1)


# Wine's loaders by the PE machine type of the program they start (wine.loader_for). 32-bit
# programs run under qemu-i386 here (scripts/setup-wine32), two to three times slower: the
# win32 run doubles every deadline (never the quiet periods that say something has settled).
WINE64 = "/usr/lib/wine/wine64"
WINE32 = "/usr/lib/wine/wine"
WINE = WINE64  # Wine's own tools (reg) and anything not started by program file
DEADLINE_SCALE = 2 if BUILD == "win32" else 1
WINESERVER = "/usr/lib/wine/wineserver"
SCREEN_SIZE = (1920, 1080)
SCREEN = f"{SCREEN_SIZE[0]}x{SCREEN_SIZE[1]}x24"
DESKTOP_SIZE = f"{SCREEN_SIZE[0]}x{SCREEN_SIZE[1]}"  # the desktop fills the screen: its coordinates are X's
DESKTOP_X_NAME = "Default - Wine desktop"
CAPTION_FONT = Path("/usr/share/wine/fonts/marlett.ttf")

MORVISH_EXE = "Morvish.exe"
MORVISH_TITLE = "Zeredire4.6"
GAME_EXE = "PracticeGame.exe"
GAME_TITLE = "连连看角色"
PROBE_EXE = "e2e_probe.exe"
SHIPPED_FILES = ("Morvish.exe", "SkinH_EL.dll", "china.she")

# The composed text of the fatal-error box for a missing skin engine.
MISSING_SKIN_MESSAGE = ("运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“SkinH_EL.dll”"
                        "中的输出命令“SkinH_Attach_Ex”\r\n")

# Wine settings for every process: no Mono/Gecko installer dialogs, no menu builder,
# code page 936 so that the game's title comes back as GBK bytes.
WINE_ENV = {
    "WINEDEBUG": "-all",
    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
    "LANG": "zh_CN.UTF-8",
    "LC_ALL": "zh_CN.UTF-8",
}
