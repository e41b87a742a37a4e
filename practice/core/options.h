#pragma once
// The command line of the practice game.

#include "random_layout.h"
#include "twin_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace practice {

// The window around the game's 800 x 600 picture, which is the same in all three.
enum class WindowFrame {
    Frameless,        // a popup with nothing but the picture and its own title strip
    Framed,           // the system's caption and a fixed frame
    FramedResizable,  // the system's caption and a sizing frame
};

struct Options {
    std::optional<std::uint32_t> seed;  // none: seeded from the clock
    int types = 24;
    int tiles = 176;
    std::string mapName;    // a built-in map the random layout fills; empty: the whole board
    std::string boardPath;  // UTF-8; empty: a random layout
    std::string logPath;    // UTF-8; empty: no log
    int left = 0;
    int top = 0;
    int width = kClientWidth;  // of the client area, whatever the frame
    int height = kClientHeight;
    WindowFrame frame = WindowFrame::Frameless;
    int repaintLagMs = 0;  // the picture shows removals this far apart; 0: as they happen
    bool help = false;
};

struct OptionsParse {
    bool ok = false;
    std::string error;  // one sentence naming the offending option, when !ok
    Options options;
    std::string logPath;  // the --log value if one was read, even when parsing failed later
};

// Arguments after the program name, in UTF-8.
OptionsParse parseOptions(const std::vector<std::string>& args);

// A short description of all options, for the help and error boxes.
std::string usageText();

}  // namespace practice
