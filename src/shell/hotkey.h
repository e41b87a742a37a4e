// The hotkey trigger: Home, registered system-wide, reaches onHotkey through
// the feedback message that the forwarding procedure sends to the label 标签1.
#pragma once

#include <cstdint>

#include "platform/win32_values.h"
#include "shell/process_state.h"

namespace morvish {

inline constexpr std::int32_t kFirstHotkeyId = 33001;
inline constexpr std::uint32_t kHotkeyFeedbackMessage = win32::WM_APP + 0x75;
inline constexpr std::uint32_t kHomeKey = win32::VK_HOME;

// Modifier state bits 1 Ctrl, 2 Shift, 4 Alt as RegisterHotKey flags; values
// other than 1..6 (0 among them) pass unchanged.
std::uint32_t hotkeyModifierFlags(std::int32_t modifierState);

// Remembers the feedback control, places the forwarding procedure in front of
// `window`'s procedure on the first call, hands out the next identifier
// (33000 + attempts so far) and registers the hotkey under it. Returns the
// identifier, or 0 when the system refused (the identifier is used up all the same).
std::int32_t registerHotkey(ProcessState& state, WindowHandle window, WindowHandle feedbackControl,
                            std::int32_t modifierState, std::uint32_t keyCode);

// The forwarding procedure, for every message of the registering window: a
// WM_HOTKEY whose identifier was handed out is first sent, as the feedback
// message, to the feedback control and handled there; then every message goes
// to the previous procedure unchanged, and its result is the answer.
std::intptr_t forwardHotkeyMessage(ProcessState& state, WindowHandle window, std::uint32_t message,
                                   std::uintptr_t wParam, std::intptr_t lParam);

// The label's procedure: the feedback message becomes the label's feedback
// event (onHotkey); everything else goes to the label's own procedure.
std::intptr_t feedbackLabelMessage(ProcessState& state, WindowHandle window, std::uint32_t message,
                                   std::uintptr_t wParam, std::intptr_t lParam);

// A solving run: find the game window, read its board, and arm the burst when
// `id` is the registered hotkey's identifier. `extra` is not looked at.
void onHotkey(ProcessState& state, std::int32_t id, std::intptr_t extra);

}  // namespace morvish
