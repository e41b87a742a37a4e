// Latency marks: when each Windows call on the way from Home to the clicks
// returned, for the whole-program benchmark's latency report. Only
// Morvish-marks.exe and the benchmark's floor program are built with
// MORVISH_LATENCY_MARKS; in Morvish.exe the marks are nothing.
#pragma once

#if defined(MORVISH_LATENCY_MARKS) && MORVISH_LATENCY_MARKS
namespace morvish::latency {
// Notes the time with `what` (a string literal). Every post is its own mark,
// so that the benchmark can split a burst's stretch of posts into the posts
// themselves and the work between them.
void mark(const char* what);
// Writes the marks to stderr, one "mark <Unix ms> <what>" line each, and
// forgets them; called after a message has been handled, never inside. A lone
// mark is forgotten unwritten.
void flush();
// With MORVISH_LATENCY_MARKS=1 marks are taken from the start; with 2 (the
// floor, which marks on request) only once enabled.
void enable();
}  // namespace morvish::latency
#define MORVISH_MARK(what) ::morvish::latency::mark(what)
#define MORVISH_MARKS_FLUSH() ::morvish::latency::flush()
#else
#define MORVISH_MARK(what) ((void)0)
#define MORVISH_MARKS_FLUSH() ((void)0)
#endif
