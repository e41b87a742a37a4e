// Turns the current picture of the game window into the Board: every cell gets
// type 0 when its sample equals the empty template, kHiddenCell when its sample
// is plain but not the template, and otherwise the type of the first earlier
// cell with a byte-identical sample, or a new type.
#pragma once

#include <cstdint>
#include <functional>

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

// What a read found: a board to play (a cleared one included); no board it
// can see (a minimised, small or covered window, a blank picture); or a
// picture in plain view that is not the game's board panel.
enum class BoardRead { Board, NoBoard, NotTheBoard };

// What of a capture of `window`, taken of its outer rectangle `outer`, shows
// the window itself. Asked only when the panel's ring does not show whole, so
// that a read of the game in plain view asks nothing more of the system.
using CaptureViewLookup = std::function<CaptureView(WindowHandle window, const Rect& outer)>;

// Measures the window's frame, captures the window into the screen image and
// rewrites all 209 cells in walk order (rows outside, columns inside),
// numbering tile kinds from 1. The samples lie at client (14, 185) and on,
// the frame further into the capture. No board is a capture that failed or
// cannot hold every sample there (a minimised or small window), or 209
// equal samples that are not a cleared board (a blank or uniformly covered
// window): every cell reads empty and the empty template is left alone, so
// no burst clicks into a picture it cannot see. The cells are read only when
// the capture shows the board panel (reader/board_panel.h), what `lookup`
// says lies over the window excused; a panel not shown where it is in view is
// NotTheBoard, one too little in view to tell, or not shown where part of it
// is hidden, NoBoard. Either reads as no board, and neither teaches the template.
BoardRead readBoard(Platform& platform, ReaderState& reader, SolverState& solver, WindowHandle window,
                    const CaptureViewLookup& lookup = {});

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
