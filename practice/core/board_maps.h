#pragma once
// Built-in board shapes: the cells a random deal fills, the rest holes. A hole is an empty cell
// from the start, drawn and linked through exactly like a cell whose pair has been removed.

#include "board_grid.h"

#include <string>
#include <vector>

namespace practice {

struct BoardMap {
    std::string name;
    std::string description;     // English, one line, for the help text
    std::vector<CellPos> cells;  // row by row from the top, each row from the left
};

// Every built-in map; each has an even number of cells, so it deals into whole pairs.
const std::vector<BoardMap>& boardMaps();

// The map of that name, or none.
const BoardMap* findBoardMap(const std::string& name);

// "frame, diamond, ..." for messages.
std::string boardMapNames();

}  // namespace practice
