"""Where the harness finds things, and the few knobs it reads from the environment.

MORVISH_ROOT            the source tree (default: two levels above tests/e2e)
MORVISH_E2E_BUILD       which build to test: win64 (default) or win32, the shipped one
MORVISH_E2E_DIST        the program to test (default: <root>/dist/<build>)
MORVISH_E2E_TOOLS       PracticeGame.exe and e2e_probe.exe (default: <root>/build/win64-tools)
MORVISH_E2E_PREDICT     the native predict_clicks tool
MORVISH_E2E_REPLAY      the native morvish-replay tool (reads a saved diagnostic report back)
MORVISH_E2E_DISPLAYS    X display numbers to try for Xvfb, e.g. "61-69"
MORVISH_E2E_DISPLAY     use this existing display instead of starting Xvfb (e.g. ":0")
MORVISH_E2E_TMP         prefix of temporary directories (default: /tmp/morvish-e2e-)
MORVISH_E2E_KEEP        1: keep temporary directories (logs, screenshots) after the run
MORVISH_E2E_DESKTOP     0: run on a bare X screen instead of Wine's virtual desktop (default 1)
MORVISH_E2E_FRAMED      1: start the practice game --framed (the system's caption and frame around its
                        800 x 600 client picture) instead of as the frameless popup the real game is
MORVISH_E2E_RESIZABLE   1 (with MORVISH_E2E_FRAMED=1): a sizing frame (--framed --resizable)
MORVISH_E2E_CAPTION     Wine's caption height in pixels, set in each prefix before its first program
                        starts: 22 puts a fixed frame's client area at (3, 26) from the window's corner,
                        as Windows 8-11 do; 26 at (3, 30). Unset: Wine's own, (3, 22).
MORVISH_E2E_BORDER      Wine's sizing border in pixels, set likewise: 5 with a 22 px caption puts a
                        sizing frame's client area at (8, 31), as Windows 10/11 draw it. Unset: Wine's
                        own, 1, which gives (4, 23).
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
REPLAY = os.environ.get("MORVISH_E2E_REPLAY", "")
TMP_PREFIX = os.environ.get("MORVISH_E2E_TMP", "/tmp/morvish-e2e-")
EXISTING_DISPLAY = os.environ.get("MORVISH_E2E_DISPLAY", "")
KEEP_TEMP = os.environ.get("MORVISH_E2E_KEEP", "0") == "1"
# Wine's virtual desktop draws captions, frames, a taskbar and a notification area like Windows;
# a bare screen has none of them (then the tray is wmdocker's).
VIRTUAL_DESKTOP = os.environ.get("MORVISH_E2E_DESKTOP", "1") != "0"
GAME_FRAMED = os.environ.get("MORVISH_E2E_FRAMED", "0") == "1"
GAME_RESIZABLE = GAME_FRAMED and os.environ.get("MORVISH_E2E_RESIZABLE", "0") == "1"
CAPTION_PX = int(os.environ["MORVISH_E2E_CAPTION"]) if os.environ.get("MORVISH_E2E_CAPTION") else None
BORDER_PX = int(os.environ["MORVISH_E2E_BORDER"]) if os.environ.get("MORVISH_E2E_BORDER") else None
# Wine keeps these metrics in negative twips, 15 to the pixel. Its fixed frame is 3 px wide and
# lies 4 px taller than the caption above the client area; its sizing frame is 3 px wider than
# the sizing border and lies that plus the caption and 1 px above the client area. Its own
# caption is 18 px, its own border 1 px.
TWIPS_PER_PX = -15
WINE_CAPTION_PX, WINE_BORDER_PX = 18, 1


def expected_frame(framed=GAME_FRAMED, resizable=GAME_RESIZABLE):
    """Where the game's client area starts from its window's corner under this run's metrics."""
    if not framed:
        return 0, 0
    caption = CAPTION_PX or WINE_CAPTION_PX
    if not resizable:
        return 3, caption + 4
    side = 3 + (BORDER_PX or WINE_BORDER_PX)
    return side, side + caption + 1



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
# The same game built as a non-Unicode program: its title is GBK bytes, which read as something
# else under any other code page, so the harness knows its window by the process that owns it.
GAME_ANSI_EXE = "PracticeGameAnsi.exe"
PROBE_EXE = "e2e_probe.exe"
SHIPPED_FILES = ("Morvish.exe", "SkinH_EL.dll", "china.she")

# Morvish's label (control 1004): what it says when Home has nothing to report, and why a Home
# did nothing or what it left.
LABEL_ID = 1004
LABEL_HOME = "在游戏中按Home键瞬连"
LABEL_HOME_TAKEN = "Home键已被其他程序占用，无法瞬连"
LABEL_NO_GAME = "没有找到游戏窗口"
LABEL_CANNOT_SEE = "看不到牌面，请让游戏窗口完整显示"
LABEL_STUCK = "还剩{}张牌连不上"
LABEL_ELEVATED = "游戏权限更高，请以管理员身份运行本程序"
LABEL_NOT_RESPONDING = "游戏没有响应，请稍后再按Home"
# A window titled like the game whose picture shows no board panel (a browser with a guide to it).
LABEL_NO_BOARD_IN_WINDOW = "窗口中没有找到牌面"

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
