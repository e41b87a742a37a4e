"""What a user's desktop does to Morvish beyond the game itself: the game minimised when Home is
pressed, a system that is not set to Simplified Chinese, the notification area losing its icons,
a log-off, and Home already taken by another program. Each must leave the user in control."""
from morvish_e2e import config
from morvish_e2e.registry import case, check, report
from morvish_e2e.steps import press_home, start_clearable_game, start_morvish
from morvish_e2e.waiting import wait_until

from .faults import settle, start_second_copy
from .solving import SEEDS, check_game_cleared
from .window import tray_menu, wait_hidden, wait_shown

WM_CLOSE, WM_QUERYENDSESSION, WM_ENDSESSION = 0x0010, 0x0011, 0x0016
ENDSESSION_LOGOFF = 0x80000000
TRAY_ICON_ID = 100


def home_on_minimised_game(session, morvish, game, picture=None):
    """Home with the game minimised: the label says the board cannot be seen (which also shows
    that Home arrived), Morvish stays up, shows no box, and no click reaches the game. On a bare
    screen the key goes to Morvish's own window, the only one mapped for the hotkey to need."""
    size = game.minimise()
    check(session.probe.state(game.hwnd)["window"]["visible"], "a minimised game is still a visible window")
    clicks_before = len(game.game().clicks)
    press_home(session, focus_xid=morvish.xid)
    morvish.wait_label(config.LABEL_CANNOT_SEE, "after Home on the minimised game")
    if picture:
        report(f"the label's longest text as shown: {morvish.keep_label_picture(picture)}")
    settle(session, morvish)
    played = game.wait_settled(quiet=2.0)
    check(len(played.clicks) == clicks_before,
          f"Home on the minimised game ({size[0]} x {size[1]}) posted {len(played.clicks) - clicks_before} clicks")
    check(morvish.error_box() is None, "Morvish shows an error box after Home on a minimised game")
    check(game.process.alive(), "the game ended")
    return size


@case(time_limit=540)
def minimised_game_gets_no_clicks(session):
    """A minimised game is still a visible window, but its capture is a caption strip, not a board.
    Home must post nothing and say why, before and after the empty-cell template has been learnt;
    the restored game must be cleared by the next Home as if nothing had happened, and the label
    say again what Home does."""
    morvish = start_morvish(session)
    for round_, when in enumerate(("before any board was read", "after a board was read"), start=1):
        game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
        size = home_on_minimised_game(session, morvish, game, picture="label-cannot-see.png" if round_ == 1 else None)

        game.restore()
        press_home(session, game)
        game.wait_solved(timeout=60)
        judged = check_game_cleared(game.wait_settled(), predicted)
        morvish.wait_label(config.LABEL_HOME, "after Home cleared the restored game")
        report(f"round {round_} ({when}), seed {seed}: minimised game {size[0]} x {size[1]}: Home posted no "
               f"click, the label said {config.LABEL_CANNOT_SEE!r}; restored: Home removed "
               f"{judged.removed_pairs} pairs, cleared, the label back to {config.LABEL_HOME!r}")
        game.close()
    settle(session, morvish)
    check(morvish.alive() and morvish.error_box() is None, "Morvish is not healthy at the end")
    pictures = morvish.keep_label_pictures_of([config.LABEL_ELEVATED, config.LABEL_NOT_RESPONDING])
    report(f"the label set from outside to the texts Wine cannot bring about: {', '.join(map(str, pictures))}")


def game_found_under(session, code_page):
    """The session runs under another locale (see the cases' `locale`); the game must be found."""
    found_page = session.probe.code_page()
    check(found_page == code_page, f"under {session.locale} the ANSI code page is {found_page}, not {code_page}")
    morvish = start_morvish(session)
    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    press_home(session, game)
    game.wait_solved(timeout=60)
    judged = check_game_cleared(game.wait_settled(), predicted)
    settle(session, morvish)
    check(morvish.error_box() is None, "Morvish shows an error box")
    report(f"{session.locale} (code page {found_page}), seed {seed}: the game was found and cleared, "
           f"{judged.removed_pairs} pairs")


@case(time_limit=420, locale="en_US.UTF-8")
def game_found_under_western_code_page(session):
    """Code page 1252 turns the game's Chinese title into question marks for ANSI callers."""
    game_found_under(session, 1252)


@case(time_limit=420, locale="zh_TW.UTF-8")
def game_found_under_traditional_chinese_code_page(session):
    """Code page 950 (Big5) has no 连: the title's ANSI bytes never hold the GBK fragment."""
    game_found_under(session, 950)


@case(time_limit=420, tray=True)
def tray_icon_back_when_shell_restarts(session):
    """A restarting shell loses every notification-area icon and then announces itself with the
    registered message "TaskbarCreated". Here the probe removes Morvish's icon as the shell's
    restart would, and sends the announcement; the icon must come back, and its menu still work."""
    morvish = start_morvish(session)
    wait_until(session.tray.icons, 30, "Morvish's icon in the notification area")
    check(session.probe.untray(morvish.hwnd, TRAY_ICON_ID), "the probe could not remove Morvish's icon")
    wait_until(lambda: not session.tray.icons(), 10, "the icon to leave the notification area")

    taskbar_created = session.probe.register_message("TaskbarCreated")
    check(session.probe.send(morvish.hwnd, taskbar_created) is not None, "Morvish did not answer TaskbarCreated")
    wait_until(session.tray.icons, 20, "Morvish's icon to come back")

    # The icon that came back is the user's way back to a hidden window.
    check(session.probe.post(morvish.hwnd, WM_CLOSE), "cannot post WM_CLOSE")
    wait_hidden(session, morvish, "WM_CLOSE")
    tray_menu(session, morvish, "显示")
    wait_shown(session, morvish, "显示 from the icon that came back")
    report(f"TaskbarCreated is message {taskbar_created:#x}; the icon came back and its menu showed the window")


@case(time_limit=420, tray=True)
def log_off_is_not_blocked(session):
    """The log-off query is answered yes and hides the window; a log-off that is then called off
    leaves Morvish running and working; a session that ends ends Morvish cleanly, icon removed."""
    morvish = start_morvish(session)
    wait_until(session.tray.icons, 30, "Morvish's icon in the notification area")

    answer = session.probe.send(morvish.hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF)
    check(answer == 1, f"WM_QUERYENDSESSION was answered {answer}, not TRUE")
    wait_hidden(session, morvish, "the log-off query")
    check(session.probe.send(morvish.hwnd, WM_ENDSESSION, 0, ENDSESSION_LOGOFF) is not None,
          "Morvish did not answer WM_ENDSESSION")
    settle(session, morvish)
    check(session.tray.icons(), "the icon left when the log-off was called off")

    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    press_home(session, game)
    game.wait_solved(timeout=60)
    check_game_cleared(game.wait_settled(), predicted)

    session.probe.send(morvish.hwnd, WM_ENDSESSION, 1, ENDSESSION_LOGOFF)
    code = morvish.process.wait_exit(20)
    check(code == 0, f"Morvish ended with exit code {code} when the session ended")
    wait_until(lambda: not session.tray.icons(), 10, "the icon to leave the notification area")
    report(f"query answered {answer}; called-off log-off: still running, seed {seed} cleared; "
           f"session end: exit code {code}, icon removed")


@case(time_limit=540)
def second_copy_says_home_is_taken(session):
    """The second copy cannot have Home and says so; the first copy's label is unchanged and Home
    still clears the game, once."""
    first = start_morvish(session)
    second = start_second_copy(session, first)
    settle(session, second)
    first_text, second_text = first.label_text(), second.label_text()
    check(first_text == config.LABEL_HOME, f"the first copy's label reads {first_text!r}")
    check(second_text == config.LABEL_HOME_TAKEN, f"the second copy's label reads {second_text!r}")

    game, predicted, seed = start_clearable_game(session, SEEDS, types=24, tiles=176)
    press_home(session, game)
    game.wait_solved(timeout=60)
    judged = check_game_cleared(game.wait_settled(), predicted)
    settle(session, first)
    check(first.error_box() is None and second.error_box() is None, "an error box came up")
    report(f"labels: first {first_text!r}, second {second_text!r}; seed {seed}: {judged.removed_pairs} pairs "
           "removed by the first copy")
