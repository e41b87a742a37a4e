// Which Windows calls of the program's stated steps this build makes although
// their results are not needed. The shipped program makes none of them;
// Morvish-literal-steps.exe, the baseline of the whole-program benchmark and of
// the test that both builds post the same messages, is built with
// MORVISH_LITERAL_STEPS=15 and makes them all. One bit each, so that a build
// can keep one of them alone to measure what leaving it out saves.
#pragma once

#ifndef MORVISH_LITERAL_STEPS
#define MORVISH_LITERAL_STEPS 0
#endif

namespace morvish {

namespace literal_steps {
inline constexpr unsigned kMask = MORVISH_LITERAL_STEPS;
}  // namespace literal_steps

// 1: the process snapshot of a window search without a process name.
inline constexpr bool kListProcessesAlways = (literal_steps::kMask & 1u) != 0;
// 2: GetCursorPos and ClientToScreen for a click whose coordinates are both given.
inline constexpr bool kQueryCursorAlways = (literal_steps::kMask & 2u) != 0;
// 4: a new burst's first tick waits for the timer's first WM_TIMER.
inline constexpr bool kFirstTickOnTimer = (literal_steps::kMask & 4u) != 0;
// 8: the capture's pixels pass through a converted block, a file copy and the
//    screen image's own copy, all in fresh memory; the conversion goes through
//    the screen's context, with GDI completing the header first and the
//    palette selected on any display.
inline constexpr bool kCaptureCopies = (literal_steps::kMask & 8u) != 0;

}  // namespace morvish
