// win32_values.h gives the core the SDK's numbers under the SDK's own names,
// which windows.h then defines as macros; after windows.h, win32::WM_CLOSE
// no longer names our constant. A file that checks our values against the SDK
// includes this header before windows.h, copies the values it checks into
// namespace core_values while the names are still ours, and compares the
// copies with the macros after windows.h:
//
//     #define CHECKED_VALUES(X) X(WM_CLOSE) X(WM_TIMER)
//     namespace core_values { CHECKED_VALUES(MORVISH_COPY_CORE_VALUE) }
//     #include <windows.h>
//     CHECKED_VALUES(MORVISH_CHECK_SDK_VALUE)
#pragma once

#ifdef _WINDOWS_
#error "sdk_value_check.h must come before windows.h"
#endif

#include "platform/win32_values.h"

#define MORVISH_COPY_CORE_VALUE(name) inline constexpr auto core_##name = ::morvish::win32::name;
#define MORVISH_CHECK_SDK_VALUE(name) static_assert(core_values::core_##name == (name), #name " differs from the SDK");
