// The cells a burst clicked, read back from the messages it posted: each left
// button press at client (31c - 2, 34r + 163) is a click on cell (c, r).
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "fake/fake_platform.h"
#include "platform/win32_values.h"
#include "solver/board.h"
#include "solver/burst.h"
#include "solver/solver_state.h"

namespace morvish::synthetic {

struct Click {
    WindowHandle window = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const Click& other) const { return window == other.window && x == other.x && y == other.y; }
};

// How test failures show a click: the client point and the cell it hits.
inline void PrintTo(const Click& click, std::ostream* out) {
    *out << "(" << click.x << ", " << click.y << ") = cell (" << (click.x + 2) / 31 << ", " << (click.y - 163) / 34
         << ")";
}

// The left-button presses among the posted messages, in order.
inline std::vector<Click> leftButtonPresses(const std::vector<fake::PostedMessage>& posted) {
    std::vector<Click> presses;
    for (const fake::PostedMessage& message : posted) {
        if (message.message != win32::WM_LBUTTONDOWN) continue;
        const auto position = static_cast<std::uint32_t>(message.lParam);
        presses.push_back({message.window, static_cast<std::int32_t>(position & 0xFFFF),
                           static_cast<std::int32_t>(position >> 16)});
    }
    return presses;
}

// The client point of a click on the cell, written out from the game's layout.
inline Click clickOn(WindowHandle window, CellPos cell) { return {window, 31 * cell.column - 2, 34 * cell.row + 163}; }

// Arms the burst and ticks until its timer stops (a few ticks at most).
inline void burstToTheEnd(fake::FakePlatform& platform, SolverState& solver) {
    armBurstTimer(platform, solver);
    for (int tick = 0; tick < 10 && platform.timerRunning(solver.burstTimer.window, kBurstTimerId); ++tick) {
        onBurstTick(platform, solver);
    }
}

}  // namespace morvish::synthetic
