// Numeric values of the Windows messages, flags and indices that the core
// passes through the seam. Kept here so that no core header needs windows.h;
// the Win32 adapter checks them against the SDK's own definitions.
#pragma once

#include <cstdint>

namespace morvish::win32 {

// Messages.
inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUERYENDSESSION = 0x0011;
inline constexpr std::uint32_t WM_CONTEXTMENU = 0x007B;
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr std::uint32_t WM_HOTKEY = 0x0312;
inline constexpr std::uint32_t WM_APP = 0x8000;

// GetWindow commands.
inline constexpr std::uint32_t GW_HWNDNEXT = 2;
inline constexpr std::uint32_t GW_HWNDPREV = 3;
inline constexpr std::uint32_t GW_CHILD = 5;

// CreateToolhelp32Snapshot flags.
inline constexpr std::uint32_t TH32CS_SNAPMODULE = 0x00000008;
inline constexpr std::uint32_t TH32CS_SNAPALL = 0x0000000F;

// GDI.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
// The box around every monitor, in screen coordinates.
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
inline constexpr int RASTERCAPS = 38;
inline constexpr int RC_PALETTE = 0x0100;
inline constexpr int DEFAULT_PALETTE = 15;
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t DIB_RGB_COLORS = 0;

}  // namespace morvish::win32

// ===== windows, hotkeys, tray, menus, process (the shell) =====
namespace morvish::win32 {

inline constexpr std::uint32_t WM_SETFONT = 0x0030;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_HOME = 0x24;

// Window styles.
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr std::uint32_t BS_GROUPBOX = 0x00000007;
inline constexpr std::uint32_t SS_LEFT = 0x00000000;
inline constexpr std::uint32_t CS_VREDRAW = 0x0001;
inline constexpr std::uint32_t CS_HREDRAW = 0x0002;

// ShowWindow commands, system colours, stock objects, cursors, resource types.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr std::int32_t IDC_ARROW = 32512;
inline constexpr std::int32_t RT_RCDATA = 10;

// Hotkeys.
inline constexpr std::uint32_t MOD_ALT = 0x0001;
inline constexpr std::uint32_t MOD_CONTROL = 0x0002;
inline constexpr std::uint32_t MOD_SHIFT = 0x0004;
inline constexpr std::uint32_t MOD_NOREPEAT = 0x4000;  // Windows 7 and later

// Notification area and menus.
inline constexpr std::uint32_t NIM_ADD = 0x00000000;
inline constexpr std::uint32_t NIM_MODIFY = 0x00000001;
inline constexpr std::uint32_t NIM_DELETE = 0x00000002;
inline constexpr std::uint32_t NIF_MESSAGE = 0x00000001;
inline constexpr std::uint32_t NIF_ICON = 0x00000002;
inline constexpr std::uint32_t NIF_TIP = 0x00000004;
inline constexpr std::uint32_t NIF_INFO = 0x00000010;
inline constexpr std::uint32_t NIIF_INFO = 0x00000001;
inline constexpr std::uint32_t MF_STRING = 0x00000000;
inline constexpr std::uint32_t MF_GRAYED = 0x00000001;
inline constexpr std::uint32_t MF_CHECKED = 0x00000008;
inline constexpr std::uint32_t MF_SEPARATOR = 0x00000800;
inline constexpr std::uint32_t TPM_RIGHTALIGN = 0x0008;
inline constexpr std::uint32_t LR_DEFAULTCOLOR = 0x00000000;

// The message filter of an elevated process (Vista and later).
inline constexpr std::uint32_t MSGFLT_ADD = 1;
inline constexpr std::uint32_t MSGFLT_ALLOW = 1;

// GetLastError values.
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr std::uint32_t ERROR_NOT_ENOUGH_QUOTA = 1816;

// Message boxes.
inline constexpr std::uint32_t MB_ICONERROR = 0x00000010;

// The web browser control.
inline constexpr std::uint32_t OLECMDID_ZOOM = 19;
inline constexpr std::uint32_t OLECMDEXECOPT_DONTPROMPTUSER = 2;

}  // namespace morvish::win32

// ===== clock, files, system facts (the diagnostic report) =====
namespace morvish::win32 {

inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t VK_CONTROL = 0x11;
// Letter keys are their capitals; the SDK has no name for them.
inline constexpr std::uint32_t VK_S = 'S';
inline constexpr int SW_SHOWNORMAL = 1;

// Screen resolution and the frame of a window.
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXFIXEDFRAME = 7;
inline constexpr int SM_CYFIXEDFRAME = 8;
inline constexpr int SM_CXSIZEFRAME = 32;
inline constexpr int SM_CYSIZEFRAME = 33;

// CreateFileW.
inline constexpr std::uint32_t GENERIC_WRITE = 0x40000000;
inline constexpr std::uint32_t FILE_SHARE_READ = 0x00000001;
inline constexpr std::uint32_t CREATE_NEW = 1;
inline constexpr std::uint32_t CREATE_ALWAYS = 2;
inline constexpr std::uint32_t OPEN_EXISTING = 3;
inline constexpr std::uint32_t OPEN_ALWAYS = 4;
inline constexpr std::uint32_t TRUNCATE_EXISTING = 5;
inline constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x00000080;

// GetLastError values of files and texts.
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
inline constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::uint32_t ERROR_SHARING_VIOLATION = 32;
inline constexpr std::uint32_t ERROR_FILE_EXISTS = 80;
inline constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t ERROR_DISK_FULL = 112;
inline constexpr std::uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr std::uint32_t ERROR_DIR_NOT_EMPTY = 145;
inline constexpr std::uint32_t ERROR_ALREADY_EXISTS = 183;
inline constexpr std::uint32_t ERROR_MR_MID_NOT_FOUND = 317;

}  // namespace morvish::win32
