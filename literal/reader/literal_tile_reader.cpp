/*
 * Turns a window capture into cell types. readBoard loads the capture into the reader's bitmap,
 * and readCells then walks the board row by row. For each cell, sampleCell copies and serializes a
 * fixed-size patch of that bitmap. A patch equal to the empty template clears the cell; any other
 * patch goes to assignTileType, which numbers it.
 */
#include "reader/literal_tile_reader.h"

#include "reader/capture.h"
#include "reader/compressed_size.h"
#include "reader/tile_reader.h"

namespace morvish::literal {

void readBoard(Platform& platform, ReaderState& reader, SolverState& solver, WindowHandle window) {
    const std::vector<std::uint8_t> bytes = captureWindow(platform, window);
    // The bitmap is created on the first read only and reused by every later read.
    if (!reader.screenImage) reader.screenImage = std::make_unique<Bitmap>();
    reader.screenImage->loadBmp(bytes);
    literal::readCells(reader, solver);
}

void readCells(ReaderState& reader, SolverState& solver) {
    // Type numbers start again from 1 on every read.
    solver.typeCounter = 0;
    if (!solver.board) return;

    Board& board = *solver.board;
    for (std::int32_t row = 1; row <= board.rows(); ++row) {
        for (std::int32_t column = 1; column <= board.columns(); ++column) {
            const std::int32_t index = flatIndex(column, row);
            const TileImage sample = literal::sampleCell(reader, column, row);
            if (sample == reader.emptyTemplate) {
                Cell& cell = board.cell(index);
                cell.typeId = 0;
                cell.image = sample;
            } else {
                literal::assignTileType(solver, index, sample);
            }
        }
    }
}

TileImage sampleCell(ReaderState& reader, std::int32_t column, std::int32_t row) {
    static const Bitmap kNoCapture;
    const Bitmap& screen = reader.screenImage ? *reader.screenImage : kNoCapture;
    const std::int32_t x0 = sampleLeft(column);
    const std::int32_t y0 = sampleTop(row);

    // An empty screen image has depth 0xFFFF, which createBlank refuses: the
    // sample then stays empty and serializes to the empty byte string.
    Bitmap sample;
    sample.createBlank(kSampleWidth, kSampleHeight, screen.bitDepth());
    for (std::int32_t l = 0; l < kSampleHeight; ++l) {
        for (std::int32_t j = 0; j < kSampleWidth; ++j) {
            sample.setPixel(j, l, screen.getPixel(x0 + j, y0 + l));
        }
    }
    TileImage serialized = sample.toBmpBytes();

    // Only the first plain-enough sample becomes the template. readCells compares each sample only
    // after taking it, so the sample that set the template matches itself and its cell is emptied.
    if (isPlainEnoughForTemplate(compressedSize(serialized)) && reader.emptyTemplate.empty()) {
        reader.emptyTemplate = serialized;
    }
    return serialized;
}

void assignTileType(SolverState& solver, std::int32_t index, const TileImage& sample) {
    // solver.board must be set; readCells checks this before calling.
    Board& board = *solver.board;
    Cell& cell = board.cell(index);
    // Types are numbered in order of first appearance: images A, B, A in cells 1 to 3 get types 1,
    // 2, 1.
    for (std::int32_t earlier = 1; earlier < index; ++earlier) {
        const Cell& other = board.cell(earlier);
        if (other.image && *other.image == sample) {
            cell.typeId = other.typeId;
            cell.image = sample;
            return;
        }
    }
    solver.typeCounter += 1;
    cell.typeId = solver.typeCounter;
    cell.image = sample;
}

}  // namespace morvish::literal
