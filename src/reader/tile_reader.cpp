// The reader as the program runs it. Where the rules are the stated ones (the
// literal reader beside the benchmarks), the results are the same, reached
// with less work:
//   - a sample is cut from the screen image a row at a time, straight into the
//     cell's image, instead of pixel by pixel through a sample Bitmap;
//   - a sample is compressed only when no earlier sample of this read has the
//     same bytes, it has few enough different byte values to measure below
//     the limit and no earlier read measured it too busy; then with one zlib
//     state for the read;
//   - a tile's earlier twin is found through an index of this read's samples
//     instead of a comparison with every earlier cell.
// The samples lie at one client placement, the window's frame further into
// the capture; the template is relearned when it no longer matches any cell
// (a cover taken for the background at an earlier read, a new background),
// and a plain sample that is not the template hides the cell.
#include "reader/tile_reader.h"

#include <cstring>
#include <optional>
#include <utility>

#include "platform/literal_steps.h"
#include "reader/board_panel.h"
#include "reader/bmp_layout.h"
#include "reader/busy_samples.h"
#include "reader/capture.h"
#include "reader/compressed_size.h"
#include "reader/compressed_sizer.h"
#include "reader/sample_index.h"
#include "reader/window_frame.h"

namespace morvish {

namespace {

// What a 24-bit sample looks like before its pixels are set: the header of
// every TileImage, then black rows.
const TileImage& blankTileImage() {
    static const TileImage blank = [] {
        Bitmap bitmap;
        bitmap.createBlank(kSampleWidth, kSampleHeight, 24);
        return bitmap.toBmpBytes();
    }();
    return blank;
}

// Bytes per sample row at 24 bits per pixel, padding included.
const std::size_t kSampleRowBytes = static_cast<std::size_t>(bmp::rowStride(kSampleWidth, 24));

const Bitmap* screenOf(const ReaderState& reader) { return reader.screenImage.get(); }

// Whether the sample can be cut row by row: the screen image is missing or
// empty (the sample is then empty) or holds 24 bits per pixel, the depth of
// every capture, so that its pixel bytes are the sample's bytes.
bool cutsRowByRow(const Bitmap* screen) { return screen == nullptr || screen->empty() || screen->bitDepth() == 24; }

// The sample's bytes into `out`, as sampleCell's pixel-by-pixel copy into a
// blank 24-bit Bitmap serializes them: 30 rows of 80 bytes, the bottom row
// first, each with 26 pixels as blue, green, red and 2 bytes of padding.
void cutSample(const Bitmap* screen, SampleGrid grid, std::int32_t column, std::int32_t row, TileImage& out) {
    if (screen == nullptr || screen->empty()) {
        out.clear();
        return;
    }
    const TileImage& blank = blankTileImage();
    const std::size_t pixelsAt = blank.size() - static_cast<std::size_t>(kSampleHeight) * kSampleRowBytes;
    out.resize(blank.size());
    std::memcpy(out.data(), blank.data(), pixelsAt);
    const std::int32_t x0 = grid.sampleLeft(column);
    const std::int32_t y0 = grid.sampleTop(row);
    constexpr std::size_t kPixelBytes = 3 * static_cast<std::size_t>(kSampleWidth);
    for (std::int32_t l = 0; l < kSampleHeight; ++l) {
        std::uint8_t* bytes = out.data() + pixelsAt + static_cast<std::size_t>(kSampleHeight - 1 - l) * kSampleRowBytes;
        screen->readPixelsBgr(x0, y0 + l, kSampleWidth, bytes);
        std::memset(bytes + kPixelBytes, 0, kSampleRowBytes - kPixelBytes);
    }
}

// The stated route for a screen image of another depth than 24: every pixel
// through getPixel into a blank sample of the screen's depth, then serialized.
void cutSamplePixelByPixel(const Bitmap& screen, SampleGrid grid, std::int32_t column, std::int32_t row,
                           TileImage& out) {
    const std::int32_t x0 = grid.sampleLeft(column);
    const std::int32_t y0 = grid.sampleTop(row);
    Bitmap sample;
    sample.createBlank(kSampleWidth, kSampleHeight, screen.bitDepth());
    for (std::int32_t l = 0; l < kSampleHeight; ++l) {
        for (std::int32_t j = 0; j < kSampleWidth; ++j) sample.setPixel(j, l, screen.getPixel(x0 + j, y0 + l));
    }
    out = sample.toBmpBytes();
}

// The sample of a cell into `out`.
void takeSample(const ReaderState& reader, SampleGrid grid, std::int32_t column, std::int32_t row, TileImage& out) {
    if (cutsRowByRow(screenOf(reader))) {
        cutSample(screenOf(reader), grid, column, row, out);
    } else {
        cutSamplePixelByPixel(*screenOf(reader), grid, column, row, out);
    }
}

// Whether samples are plain enough to be background. A sample with too many
// different byte values cannot measure below the limit, and one that an
// earlier read measured too busy is so again: neither is compressed. The
// others share one zlib state, made when the first of them comes.
class PlainnessMeter {
public:
    explicit PlainnessMeter(BusySamples& busy) : busy_(busy) {}

    bool plainEnough(const TileImage& sample) {
        if (busy_.contains(sample) || compressedSizeFloorReaches(sample, kEmptySampleSizeLimit)) return false;
        if (!sizer_) sizer_.emplace();
        if (isPlainEnoughForTemplate(sizer_->sizeOf(sample))) return true;
        busy_.add(sample);
        return false;
    }

private:
    BusySamples& busy_;
    std::optional<CompressedSizer> sizer_;
};

// What the walk over the cells saw, for the decisions that need all 209 samples.
struct WalkSummary {
    bool templateSeen = false;    // some sample equals the template
    std::int32_t firstPlain = 0;  // the flat index of the first plain sample that is not the template; 0: none
    bool allAlike = true;         // every sample equals the first
};

// The first plain sample of the read becomes the template; the cells that
// show it are empty, not hidden.
void relearnTemplate(ReaderState& reader, Board& board, std::int32_t firstPlain) {
    reader.emptyTemplate = *board.cell(firstPlain).image;
    for (std::int32_t index = firstPlain; index <= kCellCount; ++index) {
        Cell& cell = board.cell(index);
        if (cell.typeId == kHiddenCell && *cell.image == reader.emptyTemplate) cell.typeId = 0;
    }
}

// Whether the screen image shows the board panel at `corner`: the ring judged
// whole first, which asks the system nothing; only when that fails is `lookup`
// asked what lies over the window, and those pixels are excused.
void judgeCapture(ReaderState& reader, Point corner, const MeasuredWindow& measured, WindowHandle window,
                  const CaptureViewLookup& lookup) {
    const Bitmap& screen = *reader.screenImage;
    reader.lastSight = judgePanel(screen, corner, reader.lastView);
    if (reader.lastSight == PanelSight::Shown || !lookup || !measured.outer) return;
    reader.lastView = lookup(window, *measured.outer);
    reader.lastSight = judgePanel(screen, corner, reader.lastView);
    // Not shown where something hides part of it: the board may well be under it.
    if (reader.lastSight == PanelSight::NotShown && reader.lastView.hidesPartOfPanel(corner.x, corner.y)) {
        reader.lastSight = PanelSight::Hidden;
    }
}

}  // namespace

BoardRead readBoard(Platform& platform, ReaderState& reader, SolverState& solver, WindowHandle window,
                    const CaptureViewLookup& lookup) {
    // One GetWindowRect for the frame and the capture alike.
    const MeasuredWindow measured = measureWindow(platform, window);
    if (!reader.screenImage) reader.screenImage = std::make_unique<Bitmap>();
    // The new capture goes into the last one's storage (see captureWindow).
    std::vector<std::uint8_t> storage =
        kCaptureCopies ? std::vector<std::uint8_t>{} : reader.screenImage->releaseStorage();
    std::vector<std::uint8_t> bytes = captureWindow(platform, window, measured.outer, std::move(storage));
    // The screen image keeps the capture's buffer instead of a copy of it.
    if (kCaptureCopies) {
        reader.screenImage->loadBmp(std::as_const(bytes));
    } else {
        reader.screenImage->loadBmp(std::move(bytes));
    }
    const Bitmap& screen = *reader.screenImage;
    const std::optional<SampleGrid> grid =
        screen.empty() ? std::nullopt : sampleGridIn(measured.frame, screen.width(), screen.height());
    const std::optional<Point> corner =
        screen.empty() ? std::nullopt : panelCornerIn(measured.frame, screen.width(), screen.height());
    reader.lastView = CaptureView{};
    reader.lastSight = PanelSight::OutOfCapture;
    if (grid && corner) judgeCapture(reader, *corner, measured, window, lookup);
    if (reader.lastSight != PanelSight::Shown) {
        readNoBoard(reader, solver);
        return reader.lastSight == PanelSight::NotShown ? BoardRead::NotTheBoard : BoardRead::NoBoard;
    }
    return readCells(reader, solver, *grid);
}

void readNoBoard(const ReaderState& reader, SolverState& solver) {
    solver.typeCounter = 0;
    if (!solver.board) return;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        Cell& cell = solver.board->cell(index);
        cell.typeId = 0;
        cell.image = reader.emptyTemplate;
    }
}

BoardRead readCells(ReaderState& reader, SolverState& solver, SampleGrid grid) {
    solver.typeCounter = 0;
    if (!solver.board) return BoardRead::NoBoard;

    Board& board = *solver.board;
    SampleIndex earlier;
    PlainnessMeter meter(reader.busySamples);
    WalkSummary seen;
    for (std::int32_t row = 1; row <= board.rows(); ++row) {
        for (std::int32_t column = 1; column <= board.columns(); ++column) {
            const std::int32_t index = flatIndex(column, row);
            Cell& cell = board.cell(index);
            // The cell's old image goes; its storage takes the new sample.
            TileImage& sample = cell.image ? *cell.image : cell.image.emplace();
            takeSample(reader, grid, column, row, sample);

            const std::int32_t twin = earlier.findOrAdd(board, index, sample);
            if (index > 1 && twin != 1) seen.allAlike = false;
            if (sample == reader.emptyTemplate) {
                cell.typeId = 0;
                seen.templateSeen = true;
            } else if (twin != 0) {
                cell.typeId = board.cell(twin).typeId;
            } else if (meter.plainEnough(sample)) {
                cell.typeId = kHiddenCell;
                if (seen.firstPlain == 0) seen.firstPlain = index;
            } else {
                solver.typeCounter += 1;
                cell.typeId = solver.typeCounter;
            }
        }
    }

    // 209 equal samples are a cleared board only as the template, or as the
    // first template there is; anything else (a blank or uniformly covered
    // window) is no picture of the board.
    const bool firstTemplate = reader.emptyTemplate.empty() && seen.firstPlain == 1;
    if (seen.allAlike && !seen.templateSeen && !firstTemplate) {
        readNoBoard(reader, solver);
        return BoardRead::NoBoard;
    }
    if (!seen.templateSeen && seen.firstPlain != 0) relearnTemplate(reader, board, seen.firstPlain);
    return BoardRead::Board;
}

TileImage sampleCell(ReaderState& reader, SampleGrid grid, std::int32_t column, std::int32_t row) {
    TileImage sample;
    takeSample(reader, grid, column, row, sample);
    if (reader.emptyTemplate.empty() && isPlainEnoughForTemplate(compressedSize(sample))) {
        reader.emptyTemplate = sample;
    }
    return sample;
}

}  // namespace morvish
