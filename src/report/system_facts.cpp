/*
 * Gathers the SystemFacts record for the diagnostic report through the Platform interface: program
 * version and pointer width, the real Windows version, screen DPI, desktop composition state and
 * window frame metrics. Optional system functions are looked up by name at run time, so when one
 * is absent or fails, its fields keep the values SystemFacts is constructed with.
 */
#include "report/system_facts.h"

#include <string>

#include "platform/utf16.h"
#include "platform/win32_values.h"

#ifndef MORVISH_VERSION
// Used only when the build does not define the version.
#define MORVISH_VERSION "0.0.0"
#endif

namespace morvish {

namespace {

constexpr std::uint32_t kSystemFolderLength = 260;  // MAX_PATH

// 1 on, 0 off, -1 where the system has no desktop composition (XP). The
// library comes from the system folder by its full path: a bare name would
// also find a copy planted beside the program.
std::int32_t desktopComposition(Platform& platform) {
    char folder[kSystemFolderLength] = {};
    const std::uint32_t length = platform.getSystemDirectoryA(folder, kSystemFolderLength);
    // Zero means the call failed; a length at or above the buffer size means the path did not fit,
    // so no usable folder is in the buffer.
    if (length == 0 || length >= kSystemFolderLength) return -1;
    const std::string path = std::string(folder, length) + "\\dwmapi.dll";
    const Handle dwmapi = platform.loadLibraryA(path.c_str());
    if (dwmapi == 0) return -1;
    std::int32_t composition = -1;
    bool enabled = false;
    const ProcAddress isEnabled = platform.getProcAddress(dwmapi, "DwmIsCompositionEnabled");
    // A negative HRESULT is a failure, which leaves composition at -1 as if there were no
    // composition.
    if (isEnabled != 0 && platform.dwmIsCompositionEnabled(isEnabled, enabled) >= 0) composition = enabled ? 1 : 0;
    // Freed on every path that loaded the library, whether or not the function was found.
    platform.freeLibrary(dwmapi);
    return composition;
}

}  // namespace

SystemFacts gatherSystemFacts(Platform& platform) {
    SystemFacts facts;
    facts.version = MORVISH_VERSION;
    // 4-byte pointers give 32, 8-byte pointers give 64.
    facts.bits = static_cast<std::int32_t>(sizeof(void*) * 8);

    // The version the system really is: GetVersionEx answers what the compatibility shim says.
    const Handle ntdll = platform.getModuleHandleW(u"ntdll.dll");
    const ProcAddress rtlGetVersion = ntdll != 0 ? platform.getProcAddress(ntdll, "RtlGetVersion") : 0;
    OsVersionInfo version;
    // Zero is success; on any other result or a missing export, versionFromSystem is not set.
    if (rtlGetVersion != 0 && platform.rtlGetVersion(rtlGetVersion, version) == 0) {
        facts.versionFromSystem = true;
        facts.windowsMajor = version.majorVersion;
        facts.windowsMinor = version.minorVersion;
        facts.windowsBuild = version.buildNumber;
        std::u16string servicePack(version.csdVersion);
        // At most 127 UTF-16 units are converted; a shorter string is taken whole.
        facts.servicePack = toUtf8(servicePack.substr(0, 127));
    }

    const Handle screen = platform.getDC(0);
    if (screen != 0) {
        facts.dpiSeen = platform.getDeviceCaps(screen, win32::LOGPIXELSX);
        platform.releaseDC(0, screen);
    }
    const Handle user32 = platform.getModuleHandleW(u"user32.dll");
    const ProcAddress getDpiForSystem = user32 != 0 ? platform.getProcAddress(user32, "GetDpiForSystem") : 0;
    // Looked up by name because older systems do not export it; without it systemDpi is not set.
    if (getDpiForSystem != 0) facts.systemDpi = static_cast<std::int32_t>(platform.getDpiForSystem(getDpiForSystem));

    facts.composition = desktopComposition(platform);

    facts.captionHeight = platform.getSystemMetrics(win32::SM_CYCAPTION);
    facts.borderWidth = platform.getSystemMetrics(win32::SM_CXBORDER);
    facts.borderHeight = platform.getSystemMetrics(win32::SM_CYBORDER);
    facts.fixedFrameWidth = platform.getSystemMetrics(win32::SM_CXFIXEDFRAME);
    facts.fixedFrameHeight = platform.getSystemMetrics(win32::SM_CYFIXEDFRAME);
    facts.sizeFrameWidth = platform.getSystemMetrics(win32::SM_CXSIZEFRAME);
    facts.sizeFrameHeight = platform.getSystemMetrics(win32::SM_CYSIZEFRAME);
    return facts;
}

}  // namespace morvish
