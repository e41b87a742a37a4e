// The system's web browser control in a minimal OLE container of our own: a
// client site, in-place site and frame around one host window, nothing more
// (no menus, no toolbars, no accelerators).
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/platform.h"

namespace morvish::web_browser {

// The control, activated in place in `host`; 0 when the system has none.
Handle create(HWND host);
std::int32_t putOffline(Handle browser, bool offline);
std::int32_t putSilent(Handle browser, bool silent);
std::int32_t execWB(Handle browser, std::uint32_t command, std::uint32_t option, std::int32_t value);
std::int32_t navigate(Handle browser, LPCWSTR url);
void release(Handle browser);

}  // namespace morvish::web_browser
