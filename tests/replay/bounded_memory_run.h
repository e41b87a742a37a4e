// Runs a piece of the replay in a child process that may allocate only a
// little more than the test already holds, so that one allocation in
// proportion to a picture's claimed size ends the child, not the machine.
// Natively the child's address space is capped, so the allocation fails;
// under AddressSanitizer, which maps its shadow memory up front and cannot
// live under such a cap, an allocator hook ends the child at the first block
// larger than the headroom. Either way the child exits with kOverHeadroom.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <new>
#include <ostream>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define MORVISH_BOUNDED_RUN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVISH_BOUNDED_RUN_ASAN 1
#endif
#endif

#ifdef MORVISH_BOUNDED_RUN_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace morvish::bounded {

// The exit codes of a child that wanted more than the headroom, of one that
// threw anything else, and of one whose memory could not be bounded.
inline constexpr int kOverHeadroom = 99;
inline constexpr int kThrew = 98;
inline constexpr int kUnbounded = 97;  // the bound could not be set

struct Run {
    bool exited = false;  // false: a signal ended the child
    int code = -1;        // its exit code, or the signal
    std::string printed;  // what the piece wrote to its stream

    std::string describe() const {
        if (!exited) return "ended by signal " + std::to_string(code);
        if (code == kOverHeadroom) return "ended at an allocation beyond the headroom";
        if (code == kThrew) return "ended by an exception";
        if (code == kUnbounded) return "could not bound its memory";
        return "exit " + std::to_string(code) + ": " + printed;
    }
};

#ifdef MORVISH_BOUNDED_RUN_ASAN
inline std::size_t& headroomOfChild() {
    static std::size_t headroom = 0;
    return headroom;
}

inline void endAtLargeAllocation(const volatile void*, std::size_t size) {
    if (size > headroomOfChild()) ::_exit(kOverHeadroom);
}

inline void ignoreFree(const volatile void*) {}  // the sanitizer installs hooks only in pairs
#endif

// False when the bound could not be set: a child without it proves nothing.
inline bool limitMemory(std::size_t headroom) {
#ifdef MORVISH_BOUNDED_RUN_ASAN
    headroomOfChild() = headroom;
    return __sanitizer_install_malloc_and_free_hooks(endAtLargeAllocation, ignoreFree) != 0;
#else
    // What the process has mapped now (the first field of statm, in pages), and the headroom on top.
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit limit{cap, cap};
    return pages != 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

// `piece` in a child limited to `headroom` more bytes; what it printed and how it ended.
inline Run runWithin(std::size_t headroom, const std::function<int(std::ostream&)>& piece) {
    const Run unbounded{true, kUnbounded, {}};
    int ends[2];
    if (::pipe(ends) != 0) return unbounded;
    const pid_t child = ::fork();
    if (child < 0) return unbounded;
    if (child == 0) {
        ::close(ends[0]);
        if (!limitMemory(headroom)) ::_exit(kUnbounded);
        // Nothing may leave the child but through _exit: an exception would
        // carry on with the test run in the child.
        try {
            std::ostringstream out;
            const int code = piece(out);
            const std::string text = out.str();
            for (std::size_t at = 0; at < text.size();) {
                const ssize_t written = ::write(ends[1], text.data() + at, text.size() - at);
                if (written <= 0) break;
                at += static_cast<std::size_t>(written);
            }
            ::_exit(code);
        } catch (const std::bad_alloc&) {
            ::_exit(kOverHeadroom);
        } catch (...) {
            ::_exit(kThrew);
        }
    }
    ::close(ends[1]);
    Run run;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        run.printed.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exited = WIFEXITED(status);
    run.code = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return run;
}

}  // namespace morvish::bounded
