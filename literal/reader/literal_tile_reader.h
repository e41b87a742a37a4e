// The tile reader written step by step as it is stated: every pixel through
// getPixel and setPixel, a compressed size for every sample, and a search of
// all earlier cells for each tile. The program calls the faster reader of
// tile_reader.h; this one stays as the reference that one is checked and
// measured against.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "reader/reader_state.h"
#include "solver/solver_state.h"

namespace morvish::literal {

void readBoard(Platform& platform, ReaderState& reader, SolverState& solver, WindowHandle window);

// The part of a read after the capture: resets the type counter and samples
// and numbers all 209 cells from the screen image as it stands.
void readCells(ReaderState& reader, SolverState& solver);

TileImage sampleCell(ReaderState& reader, std::int32_t column, std::int32_t row);

void assignTileType(SolverState& solver, std::int32_t index, const TileImage& sample);

}  // namespace morvish::literal
