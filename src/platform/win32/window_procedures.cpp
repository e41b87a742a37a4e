// Core headers first: they name constants that windows.h defines as macros.
#include "shell/tray_icon.h"
#include "shell/window_events.h"

#include "platform/win32/window_procedures.h"

#include "platform/win32/latency_marks.h"

namespace morvish {

namespace {

// Set by bindWindowProcedures and read without a null check by every procedure below, so binding
// has to happen before any window using these procedures gets its first message.
ProcessState* boundState = nullptr;

WindowHandle handleOf(HWND window) { return reinterpret_cast<WindowHandle>(window); }

// Each handled message goes to its shell function, mostly returning 0; anything unhandled falls
// through to DefWindowProcW.
LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ProcessState& state = *boundState;
    switch (message) {
        case WM_CLOSE:
            onMainWindowClose(state);
            return 0;
        case WM_QUERYENDSESSION:
            // The default procedure's answer is worked out first and handed to the shell, whose
            // result becomes the reply to the system.
            return onMainWindowQueryEndSession(state, DefWindowProcW(window, message, wParam, lParam) != 0);
        case WM_ENDSESSION:
            onMainWindowEndSession(state, wParam != 0);
            return 0;
        case WM_DESTROY:
            onMainWindowDestroy(state);
            return 0;
        case WM_COMMAND:
            // Only the low word, the command identifier, is passed on; the high word of wParam is
            // dropped.
            onMainWindowCommand(state, LOWORD(wParam));
            return 0;
        case kTrayCallbackMessage:
            // The tray callback's lParam is cut to 32 bits before it reaches the shell.
            onMainWindowTrayCallback(state, static_cast<std::uint32_t>(lParam));
            return 0;
        default:
            // The taskbar-created message is recognised through the state rather than a constant
            // case label, so it is tested only after every fixed case has missed.
            if (isTaskbarCreatedMessage(state, message)) {
                onMainWindowTaskbarCreated(state);
                return 0;
            }
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK timerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only WM_TIMER is handled; its wParam, the timer identifier, is passed on, and the marks
    // around the call are flushed before returning.
    if (message == WM_TIMER) {
        MORVISH_MARK("WM_TIMER");
        onTimerWindowTick(*boundState, wParam);
        MORVISH_MARK("handled: WM_TIMER");
        MORVISH_MARKS_FLUSH();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK hotkeyForwardingTrampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message, WM_HOTKEY or not, goes to hotkeyForwardingProcedure and its result is
    // returned; the marks and flush bracket only WM_HOTKEY.
    if (message == WM_HOTKEY) MORVISH_MARK("WM_HOTKEY");
    const LRESULT result = hotkeyForwardingProcedure(*boundState, handleOf(window), message, wParam, lParam);
    if (message == WM_HOTKEY) {
        MORVISH_MARK("handled: WM_HOTKEY");
        MORVISH_MARKS_FLUSH();
    }
    return result;
}

LRESULT CALLBACK feedbackLabelTrampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return feedbackLabelProcedure(*boundState, handleOf(window), message, wParam, lParam);
}

}  // namespace

void bindWindowProcedures(ProcessState& state) { boundState = &state; }

// A value not listed in the switch falls back to DefWindowProcW.
WNDPROC windowProcedureAddress(WindowProcedure procedure) {
    switch (procedure) {
        case WindowProcedure::MainWindow: return mainWindowProcedure;
        case WindowProcedure::TimerWindow: return timerWindowProcedure;
        case WindowProcedure::HotkeyForwarding: return hotkeyForwardingTrampoline;
        case WindowProcedure::FeedbackLabel: return feedbackLabelTrampoline;
    }
    return DefWindowProcW;
}

}  // namespace morvish
