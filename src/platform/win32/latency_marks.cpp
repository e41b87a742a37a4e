#include "platform/win32/latency_marks.h"

#if defined(MORVISH_LATENCY_MARKS) && MORVISH_LATENCY_MARKS

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace morvish::latency {
namespace {

struct Mark {
    const char* what;
    std::uint64_t fileTime;  // 100 ns units since 1601, the clock the game's log and the harness use
};

// One message's marks: a burst tick of 88 pairs posts 528 messages.
constexpr std::size_t kCapacity = 2048;
Mark marks[kCapacity];
std::size_t count = 0;
bool enabled = MORVISH_LATENCY_MARKS == 1;

std::uint64_t now() {
    FILETIME time{};
    ::GetSystemTimeAsFileTime(&time);
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

void enable() { enabled = true; }

void mark(const char* what) {
    if (!enabled) return;
    if (count < kCapacity) marks[count++] = {what, now()};
}

void flush() {
    constexpr std::uint64_t kUnixEpoch = 116444736000000000ULL;
    // A lone mark (a timer tick that did nothing) says nothing.
    for (std::size_t i = 0; count > 1 && i < count; ++i) {
        const double unixMs = static_cast<double>(marks[i].fileTime - kUnixEpoch) / 10000.0;
        std::fprintf(stderr, "mark %.3f %s\n", unixMs, marks[i].what);
    }
    if (count > 1) std::fflush(stderr);
    count = 0;
}

}  // namespace morvish::latency

#endif
