// The practice game: a tile-linking board to play by hand or to drive from outside.
// It stays unaware of display scaling, as the old games it stands for are: no SetProcessDPIAware
// call and no manifest, so a scaled desktop shows it the way it shows them.

#include "board_maps.h"
#include "game_files.h"
#include "game_window.h"
#include "layout_source.h"
#include "options.h"
#include "text_convert.h"

#include <windows.h>

#include <string>
#include <utility>

namespace {

using namespace practice;

constexpr int kExitBadInput = 2;
// Boxes get their own title ("Tile-linking practice"): one containing the game's title, or the
// "练习盘" that PracticePostClicks looks for, would be taken for the board.
const wchar_t kBoxTitle[] = L"\u8FDE\u8FDE\u770B\u7EC3\u4E60";

// The log gets the one-line reason; the box may add more lines for the user.
int fail(const std::string& message, EventLog& log, const std::string& moreForTheBox = "") {
    log.write("error " + message);
    const std::string boxText = moreForTheBox.empty() ? message : message + "\n\n" + moreForTheBox;
    MessageBoxW(nullptr, toWide(boxText).c_str(), kBoxTitle, MB_OK | MB_ICONERROR);
    return kExitBadInput;
}

std::uint32_t seedFromClock() {
    return static_cast<std::uint32_t>(unixMillis()) ^ (GetCurrentProcessId() << 16);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const OptionsParse parse = parseOptions(commandLineArguments());
    if (!parse.ok) {
        EventLog log = parse.logPath.empty() ? EventLog() : openEventLog(parse.logPath);
        return fail(parse.error, log, usageText());
    }
    const Options& options = parse.options;
    if (options.help) {
        MessageBoxW(nullptr, toWide(usageText()).c_str(), kBoxTitle, MB_OK | MB_ICONINFORMATION);
        return 0;
    }

    EventLog log;
    if (!options.logPath.empty()) {
        log = openEventLog(options.logPath);
        if (!log.isOpen()) return fail("The log file \"" + options.logPath + "\" cannot be opened for writing.", log);
    }

    LayoutRequest firstLayout{options.seed.value_or(seedFromClock()), options.types, options.tiles};
    if (const BoardMap* map = findBoardMap(options.mapName)) firstLayout.cells = map->cells;
    LayoutSource layouts = LayoutSource::randomFrom(firstLayout);
    if (!options.boardPath.empty()) {
        const BoardLoad load = loadBoardFile(options.boardPath);
        if (!load.ok) return fail(load.error, log);
        layouts = LayoutSource::fixedBoard(load.grid);
    }

    GameWindow game(options, std::move(layouts), std::move(log));
    if (!game.create(instance)) {
        EventLog none;
        return fail("The game window cannot be created.", none);
    }
    return game.run();
}
