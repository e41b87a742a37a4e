"""Start-up as the user meets it: the fatal box of a missing skin engine, and a start from a
working directory other than the program's."""
from morvish_e2e import config
from morvish_e2e.registry import case, check, report
from morvish_e2e.steps import area_of, bring_to_front, start_morvish
from morvish_e2e.waiting import E2EFailure, wait_until, wait_until_stable
from morvish_e2e.wine import copy_program


@case(time_limit=240, tray=True)
def missing_skin_engine(session):
    program = copy_program(config.DIST, session.dir / "without-engine", leave_out=("SkinH_EL.dll",))
    morvish = session.start(program / config.MORVISH_EXE, cwd=program, log_name="morvish.out")

    def the_box():
        if not morvish.alive():
            raise E2EFailure(f"Morvish ended with {morvish.popen.returncode} before any box")
        box = session.probe.dialog(config.MORVISH_EXE)
        # The box can be found between its creation and the setting of its caption and text.
        return box if box and box["window"]["title"] and any(s["text"] for s in box["statics"]) else None

    box = wait_until(the_box, 60, "Morvish's error box with its caption and text", interval=0.2)
    texts = [s["text"] for s in box["statics"] if s["text"]]
    check(texts == [config.MISSING_SKIN_MESSAGE], f"the box says {texts!r}")
    check(box["window"]["title"] == "错误", f"the box is titled {box['window']['title']!r}")
    boxes = session.probe.windows(exe=config.MORVISH_EXE, cls="#32770")
    check(len(boxes) == 1, f"{len(boxes)} boxes are open")
    shown = session.probe.windows(exe=config.MORVISH_EXE, title_has=config.MORVISH_TITLE, visible=True)
    check(not shown, "the main window is shown behind the box")
    check(not session.tray.icons(), "an icon was put into the notification area")

    # Dismissed as a user would: the box in front, Return on its OK button.
    box_xid = session.desktop.xid if session.desktop else session.x.wait_window("^错误$")
    session.x.screenshot(session.dir / "error-box.png", crop=area_of(box["window"]["rect"]))
    if session.desktop:
        bring_to_front(session, box["window"]["hwnd"])
    session.x.focus(box_xid)
    session.x.key("Return")
    code = morvish.wait_exit(30)
    check(code == 255, f"exit code {code}, not 255 (ExitProcess(-1))")
    check(not session.tray.icons(), "an icon was left in the notification area")
    report("the box read: " + repr(texts[0]))


def window_pixels(session, morvish):
    """What the window shows, once it has stopped changing."""
    area = area_of(morvish.rect())
    return wait_until_stable(lambda: session.x.pixels(area), 0.5, 20, "Morvish's window drawing")


def end(session, morvish):
    morvish.process.kill()
    wait_until(lambda: not session.probe.state(morvish.hwnd)["exists"], 20, "Morvish's window to go",
               interval=0.2)


@case(time_limit=300, tray=True)
def started_from_another_directory(session):
    session.x.xdotool("mousemove", 5, 5)  # nothing hovers over the window in the pictures
    elsewhere = session.dir / "elsewhere"
    elsewhere.mkdir()
    morvish = start_morvish(session, cwd=elsewhere)
    check(session.probe.dialog(config.MORVISH_EXE) is None, "an error box came up")
    wait_until(session.tray.icons, 30, "Morvish's icon in the notification area")
    from_elsewhere = window_pixels(session, morvish)
    session.x.screenshot(session.dir / "from-elsewhere.png", crop=area_of(morvish.rect()))
    end(session, morvish)

    # The same program started in its own directory: the skinned look to expect.
    morvish = start_morvish(session)
    at_home = window_pixels(session, morvish)
    end(session, morvish)

    # And without the skin file: the look when china.she is not found.
    bare = copy_program(config.DIST, session.dir / "without-skin-file", leave_out=("china.she",))
    morvish = start_morvish(session, program=bare)
    unskinned = window_pixels(session, morvish)
    end(session, morvish)

    check(from_elsewhere == at_home, "started elsewhere, the window looks different from a start in place")
    check(from_elsewhere != unskinned, "the skin file made no difference: the test cannot tell it was found")
    report(f"window pictures: {len(at_home)} bytes each; elsewhere == in place, != without china.she")
