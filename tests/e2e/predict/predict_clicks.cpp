// predict_clicks BOARD_FILE
//
// Runs Morvish's own burst natively on a practice board, against the in-memory platform,
// and prints the click points it posts to the game window, one "<x> <y>" line per click,
// in posting order. The end-to-end tests compare this with the clicks the game logged.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "fake/fake_platform.h"
#include "platform/win32_values.h"
#include "predict/board_file.h"
#include "solver/burst.h"
#include "solver/solver_state.h"

namespace {

using morvish::fake::FakePlatform;

// Far more ticks than any 19 x 11 board needs (each removes up to 88 pairs).
constexpr int kTickLimit = 1000;

morvish::WindowHandle addGameWindow(FakePlatform& platform) {
    morvish::fake::FakeWindow game;
    game.title = "practice";
    game.rect = {0, 0, 640, 620};
    return platform.addWindow(game);
}

morvish::WindowHandle addTimerWindow(FakePlatform& platform, morvish::WindowHandle parent) {
    morvish::fake::FakeWindow timer;
    timer.parent = parent;
    timer.visible = false;
    return platform.addWindow(timer);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: predict_clicks BOARD_FILE\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
        std::cerr << "predict_clicks: cannot read " << argv[1] << "\n";
        return 2;
    }
    const morvish::e2e::BoardFile board = morvish::e2e::parseBoardFile(text.str());
    if (!board.ok) {
        std::cerr << "predict_clicks: " << argv[1] << ": " << board.error << "\n";
        return 2;
    }

    FakePlatform platform;
    morvish::SolverState state;
    morvish::createBoard(state);
    for (std::int32_t index = 1; index <= morvish::kCellCount; ++index) {
        state.board->cell(index).typeId = board.typeIds[static_cast<std::size_t>(index - 1)];
    }
    const morvish::WindowHandle game = addGameWindow(platform);
    state.targetWindow = game;
    state.burstTimer.window = addTimerWindow(platform, game);

    morvish::armBurstTimer(platform, state);
    int ticks = 0;
    while (platform.timerRunning(state.burstTimer.window, morvish::kBurstTimerId) && ticks < kTickLimit) {
        morvish::onBurstTick(platform, state);
        ++ticks;
    }
    if (ticks == kTickLimit) {
        std::cerr << "predict_clicks: the burst did not stop\n";
        return 1;
    }

    for (const morvish::fake::PostedMessage& message : platform.posted) {
        if (message.window != game || message.message != morvish::win32::WM_LBUTTONDOWN) continue;
        const auto packed = static_cast<std::uint32_t>(message.lParam);
        std::printf("%u %u\n", packed & 0xffffu, packed >> 16);
    }
    morvish::releaseBoard(state);
    return 0;
}
