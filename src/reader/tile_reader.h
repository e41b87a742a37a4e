// Turns the current picture of the game window into the Board: every cell gets
// type 0 when its sample equals the empty template, and otherwise the type of
// the first earlier cell with a byte-identical sample, or a new type.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "reader/reader_state.h"
#include "solver/solver_state.h"

namespace morvish {

// Cell samples: 26 x 30 pixels, 31 pixels apart across and 35 down, the first
// one at (14, 185) from the window's outer top-left corner.
inline constexpr std::int32_t kSampleWidth = 26;
inline constexpr std::int32_t kSampleHeight = 30;
inline constexpr std::int32_t kSampleLeft = 14;
inline constexpr std::int32_t kSampleTop = 185;
inline constexpr std::int32_t kSamplePitchX = 31;
inline constexpr std::int32_t kSamplePitchY = 35;

// A sample that compresses below this many bytes is plain enough to be background.
inline constexpr std::int32_t kEmptySampleSizeLimit = 80;

constexpr std::int32_t sampleLeft(std::int32_t column) { return (column - 1) * kSamplePitchX + kSampleLeft; }
constexpr std::int32_t sampleTop(std::int32_t row) { return (row - 1) * kSamplePitchY + kSampleTop; }

// A capture this large holds every sample: the last one ends at x 597, y 564.
inline constexpr std::int32_t kWholeBoardWidth = sampleLeft(kColumns) + kSampleWidth;   // 598
inline constexpr std::int32_t kWholeBoardHeight = sampleTop(kRows) + kSampleHeight;     // 565

// Whether a sample of this compressed size may become the empty template.
constexpr bool isPlainEnoughForTemplate(std::int32_t compressedSize) { return compressedSize < kEmptySampleSizeLimit; }

// Captures the window into the screen image and rewrites all 209 cells in walk
// order (rows outside, columns inside), numbering tile kinds from 1. A capture
// that failed or cannot hold the whole board (a minimised or small window) is
// no board: every cell reads empty and the empty template is left alone, so
// no burst clicks into a picture it cannot see.
// What a read found: a board to play (a cleared one included), or nothing that can be the board.
enum class BoardRead { Board, NoBoard };
BoardRead readBoard(Platform& platform, ReaderState& reader, SolverState& solver, WindowHandle window);

// The part of a read after the capture: resets the type counter and samples
// and numbers all 209 cells from the screen image as it stands.
void readCells(ReaderState& reader, SolverState& solver);

// Whether the screen image is a capture that holds every cell sample.
bool holdsWholeBoard(const Bitmap& screenImage);

// A read of no board: type counter 0, every cell empty with the empty
// template's bytes as its image; the template itself does not change.
void readNoBoard(const ReaderState& reader, SolverState& solver);

// The TileImage of one cell's sample (empty when the screen image is empty).
// Sets the empty template from it when none exists and the sample is plain enough.
TileImage sampleCell(ReaderState& reader, std::int32_t column, std::int32_t row);

// Gives the cell at flat index `index` the type of the first earlier cell whose
// image equals the sample, or a new type, and a copy of the sample as its image.
void assignTileType(SolverState& solver, std::int32_t index, const TileImage& sample);

}  // namespace morvish
