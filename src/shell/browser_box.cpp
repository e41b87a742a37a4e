/*
 * Builds the hidden browser box on the main window: a Static child window first, then the web
 * browser control inside it, which is set up and sent to kBrowserBoxAddress. A zero handle from
 * either step ends the function, leaving main.browserBox or main.browser at zero.
 */
#include "shell/browser_box.h"

#include "platform/win32_values.h"

namespace morvish {

namespace {

constexpr std::uintptr_t kBrowserBoxId = 1001;
constexpr std::int32_t kTextSizeMedium = 2;  // on the control's scale of 0 (smallest) to 4

}  // namespace

void createBrowserBox(ProcessState& state, Handle instance) {
    Platform& platform = state.platform;
    MainWindow& main = state.main;
    // WS_CHILD without WS_VISIBLE creates the box unseen, 16 by 16 at 8,8 of the main window.
    main.browserBox = platform.createWindowExW(0, u"Static", u"", win32::WS_CHILD, 8, 8, 16, 16, main.window,
                                               kBrowserBoxId, instance);
    if (main.browserBox == 0) return;
    main.browser = platform.createWebBrowser(main.browserBox);
    if (main.browser == 0) return;
    platform.webBrowserPutOffline(main.browser, false);
    platform.webBrowserPutSilent(main.browser, false);
    platform.webBrowserExecWB(main.browser, win32::OLECMDID_ZOOM, win32::OLECMDEXECOPT_DONTPROMPTUSER,
                              kTextSizeMedium);
    platform.webBrowserNavigate(main.browser, kBrowserBoxAddress);
}

}  // namespace morvish
