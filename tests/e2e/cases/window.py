"""The main window and the notification area: close and Esc hide the window, the tray menu's
"显示" brings it back and "退出" ends the program, as a user does it with mouse and keyboard.
On Wine's virtual desktop the close box is the one Wine draws in the caption, and the icon sits
in the desktop's own notification area."""
from morvish_e2e import config
from morvish_e2e.registry import case, check, report
from morvish_e2e.steps import press_home, start_clearable_game, start_morvish
from morvish_e2e.waiting import E2EFailure, wait_until

from .solving import SEEDS, check_game_cleared

WM_SYSCOMMAND, SC_CLOSE = 0x0112, 0xF060
CLOSE_BOX = 16  # Wine's caption buttons under its default metrics, 3 px in from the frame's corner
# Heights within the menu of its first and last items: 显示, 保存诊断信息, a separator, 退出.
MENU_ROWS = {"显示": 0.17, "退出": 0.84}
MENU_KEYS = {"显示": ["Down", "Return"], "退出": ["Down", "Down", "Down", "Return"]}  # Down skips the separator


def wait_hidden(session, morvish, how):
    wait_until(lambda: not morvish.visible(), 20, f"the window to hide after {how}", interval=0.2)
    session.probe.wait_answers(morvish.hwnd)
    if not session.desktop:
        check(not session.x.find(f"^{config.MORVISH_TITLE}$"), f"the X window is still mapped after {how}")
    check(morvish.alive(), f"Morvish ended after {how}")


def wait_shown(session, morvish, how):
    wait_until(lambda: morvish.visible(), 20, f"the window to show after {how}", interval=0.2)
    if not session.desktop:
        session.x.wait_window(f"^{config.MORVISH_TITLE}$")
    session.probe.wait_answers(morvish.hwnd)


def activate(session, morvish):
    """Keys reach the window only when it is the active one: click an empty spot of it first.
    Rarely a click right after start-up activates nothing; then the X focus goes to the window
    too before the next click."""
    left, top, right, bottom = morvish.rect()
    for attempt in range(3):
        if attempt:
            report(f"a click did not activate the window (active: {session.probe.foreground()}); "
                   "focusing it and clicking again")
            session.x.xdotool("windowfocus", morvish.xid)
        elif session.desktop:
            session.x.focus(session.desktop.xid)  # keys go to Wine through the desktop's X window
        session.x.click_at(left + 12, bottom - 12)
        try:
            wait_until(lambda: session.probe.state(morvish.hwnd)["foreground"], 5, "activation", interval=0.2)
            return
        except E2EFailure:
            continue
    check(False, f"three clicks did not make Morvish the active window; active: {session.probe.foreground()}; "
                 f"Morvish answers messages: {morvish.answers()}")


def close_button(session, morvish):
    """The caption's close box: on a desktop, clicked where Wine draws it (the caption's right
    end). On a bare screen the caption is not drawn (the X window holds only the client area), so
    the message is posted the way the button would."""
    if not session.desktop:
        check(session.probe.post(morvish.hwnd, WM_SYSCOMMAND, SC_CLOSE), "cannot post the close command")
        return
    _, top, right, _ = morvish.rect()
    session.x.click_at(right - 3 - CLOSE_BOX // 2, top + 3 + CLOSE_BOX // 2 - 1)


def menu_windows(session):
    """The popup menus Morvish has open (Windows' menu class), with their rectangles."""
    return session.probe.windows(exe=config.MORVISH_EXE, cls="#32768", visible=True)


def tray_menu(session, morvish, item):
    """Clicks the icon in the notification area, then picks the item in the menu that opens: on
    a desktop with the mouse (the menu's top or bottom row), on a bare screen with the keyboard."""
    x, y, width, height = wait_until(session.tray.icons, 30, "Morvish's icon in the notification area")[0]
    session.x.click_at(x + width // 2, y + height // 2)
    menu = wait_until(lambda: menu_windows(session), 10, "the notification-area menu", interval=0.1)[0]
    if session.desktop:
        left, top, right, bottom = menu["rect"]
        row = MENU_ROWS[item]
        session.x.click_at((left + right) // 2, top + round((bottom - top) * row))
    else:
        x_menu = wait_until(lambda: [w for w in session.x.find_class("morvish.exe") if w != morvish.xid], 10,
                            "the menu's X window")[0]
        session.x.focus(x_menu)
        session.x.key(*MENU_KEYS[item])
    wait_until(lambda: not menu_windows(session), 10, "the menu to close", interval=0.1)


def solve_small_game(session):
    game, predicted, _ = start_clearable_game(session, SEEDS, types=8, tiles=40)
    press_home(session, game)
    game.wait_solved(timeout=60)
    check_game_cleared(game.wait_settled(), predicted)
    game.close()


@case(time_limit=480, tray=True)
def window_hide_show_and_quit(session):
    morvish = start_morvish(session)
    wait_until(session.tray.icons, 30, "Morvish's icon in the notification area")

    activate(session, morvish)
    session.x.key("alt+F4")
    wait_hidden(session, morvish, "Alt+F4")
    solve_small_game(session)  # Home works with the window hidden
    tray_menu(session, morvish, "显示")
    wait_shown(session, morvish, "显示")

    activate(session, morvish)
    session.x.key("Escape")
    wait_hidden(session, morvish, "Esc")
    tray_menu(session, morvish, "显示")
    wait_shown(session, morvish, "显示")

    close_button(session, morvish)
    wait_hidden(session, morvish, "the close button")
    solve_small_game(session)
    tray_menu(session, morvish, "显示")
    wait_shown(session, morvish, "显示")

    tray_menu(session, morvish, "退出")
    code = morvish.process.wait_exit(30)
    check(code == 0, f"exit code {code} after 退出")
    wait_until(lambda: not session.tray.icons(), 10, "the icon to leave the notification area")
    report("Alt+F4, Esc and the close box hide the window; Home solves while hidden; "
           "显示 shows it; 退出 ends with exit code 0 and takes the icon away")
