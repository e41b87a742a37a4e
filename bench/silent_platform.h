// A platform that answers the burst's calls and records nothing but a count of
// posted messages, so that a benchmark times the burst itself and an
// allocation count sees only the burst's own.
#pragma once

#include <cstdint>

#include "fake/fake_platform.h"

namespace morvish::bench {

class SilentPlatform : public fake::FakePlatform {
public:
    std::uint64_t postedCount = 0;

    PostResult postMessageA(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t) override {
        ++postedCount;
        return {true, 0};
    }
    bool getCursorPos(Point& point) override {
        point = {};
        return true;
    }
    bool clientToScreen(WindowHandle, Point&) override { return true; }
    std::uintptr_t setTimer(WindowHandle, std::uintptr_t id, std::uint32_t) override { return id; }
    bool killTimer(WindowHandle, std::uintptr_t) override { return true; }
};

}  // namespace morvish::bench
