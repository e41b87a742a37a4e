// Turns the current picture of the game window into the Board: every cell gets
// type 0 when its sample equals the empty template, kHiddenCell when its sample
// is plain but not the template, and otherwise the type of the first earlier
// cell with a byte-identical sample, or a new type.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "reader/reader_state.h"
#include "reader/sample_grid.h"
#include "solver/solver_state.h"

namespace morvish {

// A sample that compresses below this many bytes is plain enough to be background.
inline constexpr std::int32_t kEmptySampleSizeLimit = 80;

// Whether a sample of this compressed size is plain enough to be background
// (and so to become the empty template).
constexpr bool isPlainEnoughForTemplate(std::int32_t compressedSize) { return compressedSize < kEmptySampleSizeLimit; }

// What a read found: a board to play (a cleared one included), or nothing that can be the board.
enum class BoardRead { Board, NoBoard };

// Measures the window's frame, captures the window into the screen image and
// rewrites all 209 cells in walk order (rows outside, columns inside),
// numbering tile kinds from 1. The samples lie at client (14, 185) and on,
// the frame further into the capture. No board is a capture that failed or
// cannot hold every sample there (a minimised or small window), or 209
// equal samples that are not a cleared board (a blank or uniformly covered
// window): every cell reads empty and the empty template is left alone, so
// no burst clicks into a picture it cannot see.
BoardRead readBoard(Platform& platform, ReaderState& reader, SolverState& solver, WindowHandle window);

// The part of a read after the capture: resets the type counter, samples all
// 209 cells at `grid` from the screen image as it stands, keeps or relearns
// the empty template and numbers the cells:
//   - the template stays when some sample equals it, or when no sample is
//     plain enough (a full board); otherwise the first plain-enough sample
//     becomes the template, and the read is classified with it;
//   - 209 equal samples are a cleared board when they equal the template, or
//     are plain enough while there is none yet; otherwise no board.
BoardRead readCells(ReaderState& reader, SolverState& solver, SampleGrid grid = SampleGrid{});

// A read of no board: type counter 0, every cell empty with the empty
// template's bytes as its image; the template itself does not change.
void readNoBoard(const ReaderState& reader, SolverState& solver);

// The TileImage of one cell's sample at `grid` of the screen image (empty when
// the screen image is empty). Sets the empty template from it when none exists
// and the sample is plain enough. Reads take their samples themselves.
TileImage sampleCell(ReaderState& reader, SampleGrid grid, std::int32_t column, std::int32_t row);

}  // namespace morvish
