// The hidden browser box 超文本浏览框1: a child window hosting the system's web
// browser control, which loads one fixed page when the window is created.
#pragma once

#include "shell/process_state.h"

namespace morvish {

// about:blank: a fixed page that needs no network and tells nobody anything.
inline constexpr char16_t kBrowserBoxAddress[] = u"about:blank";

// Creates the box on the main window and the control in it (offline false,
// silent false, text size 2, then the address). Without a browser control on
// the system the box stays empty; the program goes on.
void createBrowserBox(ProcessState& state, Handle instance);

}  // namespace morvish
