// Whether this build makes every Windows call of the program's stated steps,
// including those whose results nothing reads: the process snapshot of a window
// search without a process name, the cursor queries of a click whose
// coordinates are both given, and the wait for the first timer tick of a burst.
// Only Morvish-literal-steps.exe, the baseline of the whole-program benchmark,
// is built with MORVISH_LITERAL_STEPS=1; the shipped program skips those calls.
#pragma once

#ifndef MORVISH_LITERAL_STEPS
#define MORVISH_LITERAL_STEPS 0
#endif

namespace morvish {

inline constexpr bool kLiteralSteps = MORVISH_LITERAL_STEPS != 0;

}  // namespace morvish
