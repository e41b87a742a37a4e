#pragma once
// The command line of the practice game.

#include "random_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace practice {

struct Options {
    std::optional<std::uint32_t> seed;  // none: seeded from the clock
    int types = 24;
    int tiles = 176;
    std::string boardPath;  // UTF-8; empty: a random layout
    std::string logPath;    // UTF-8; empty: no log
    int left = 0;
    int top = 0;
    int width = 640;
    int height = 620;
    bool frameless = false;  // a popup with its own caption strip instead of a system caption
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
