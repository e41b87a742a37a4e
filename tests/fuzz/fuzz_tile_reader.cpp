// The tile reader on arbitrary captures, several reads in a row on one state:
// raw BMP bytes put where a capture lands, game windows of any size and content
// shown through the fake (arbitrary pixels or the practice game's picture, in
// a frame of one of four sizes, the samples at client (14, 185) + the frame),
// and failed captures. After every read the board must follow the reader's
// rules, worked out here from the samples the step-by-step reference reader
// cuts from the same capture's client area: the empty template
// kept while some sample equals it or no sample is plain enough, else learned
// from the first plain sample; empty cells exactly those showing the template,
// hidden cells exactly the other plain samples, tiles numbered in walk order;
// 209 equal samples a cleared board or no board. Where those rules and the
// stated ones agree, the board must be the reference's; and the burst that
// follows must click what the reference burst clicks on the same board, a
// hidden cell being to it a tile of a kind of its own.
//
// Input: up to kMaxReads records, each starting with an operation byte:
//   raw     u16 length, then that many bytes of BMP file
//   window  u16 width, u16 height (the outer window's), flags, u24 background,
//           209 cell bytes, a poke count and that many (u16 x, u16 y, u24
//           colour) pokes at client coordinates
//   failed  one byte: even reads window -1, odd a window that has gone
// Bytes past the end of the input read as 0.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "fake/fake_platform.h"
#include "fuzz_check.h"
#include "reader/bitmap.h"
#include "reader/bmp_layout.h"
#include "reader/compressed_size.h"
#include "reader/literal_tile_reader.h"
#include "reader/reader_state.h"
#include "reader/tile_reader.h"
#include "solver/burst.h"
#include "solver/link_test.h"
#include "solver/literal_burst.h"
#include "solver/solver_state.h"
#include "support/synthetic_capture.h"

namespace {

using namespace morvish;
using fuzz::require;
using synthetic::Picture;

constexpr int kMaxReads = 4;
// The whole client area in the widest frame below, and some more.
constexpr std::int32_t kMaxWindowWidth = 830;
constexpr std::int32_t kMaxWindowHeight = 660;
constexpr int kMaxBurstTicks = 3;  // 104 pairs at most, 88 per tick
constexpr WindowHandle kTimerWindow = 0x7770;
constexpr WindowHandle kNoWindow = -1;

enum WindowFlags : std::uint8_t {
    kPaletteDisplay = 1,
    kNoSizeImage = 2,
    kGetDIBitsFails = 4,
    kBurstAfterRead = 8,
    kRectInsideOut = 16,
    kFrameBits = 32 | 64,  // which of kFrames
    kTwinPicture = 128,    // the practice game's picture instead of arbitrary pixels
};

// The client area's corner from the window's: the classic frame, none, and newer ones.
constexpr Point kFrames[] = {{3, 22}, {0, 0}, {3, 26}, {8, 31}};

Point frameOf(std::uint8_t flags) { return kFrames[(flags & kFrameBits) / 32]; }

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}

    bool done() const { return left_ == 0; }
    std::uint8_t byte() {
        if (left_ == 0) return 0;
        --left_;
        return *data_++;
    }
    std::uint32_t u16() { return byte() | static_cast<std::uint32_t>(byte()) << 8; }
    std::uint32_t u24() { return u16() | static_cast<std::uint32_t>(byte()) << 16; }
    std::vector<std::uint8_t> bytes(std::size_t count) {
        count = std::min(count, left_);
        std::vector<std::uint8_t> taken(data_, data_ + count);
        data_ += count;
        left_ -= count;
        return taken;
    }

private:
    const std::uint8_t* data_;
    std::size_t left_;
};

// The reader's state and the board it fills.
struct Run {
    Run() {
        reader.screenImage = std::make_unique<Bitmap>();
        createBoard(solver);
        solver.burstTimer.window = kTimerWindow;
    }
    ~Run() { releaseBoard(solver); }

    ReaderState reader;
    SolverState solver;
};

std::size_t sampleLength(std::uint16_t depth) {
    const std::size_t table = bmp::isPalettized(depth) ? (std::size_t{1} << depth) * bmp::kColourEntrySize : 0;
    return bmp::kPixelDataOffset + table + static_cast<std::size_t>(bmp::rowStride(kSampleWidth, depth)) * kSampleHeight;
}

bool plainEnough(const TileImage& sample) { return isPlainEnoughForTemplate(compressedSize(sample)); }

// The samples of a read, as the reference reader cuts them from the same capture.
struct Samples {
    std::vector<TileImage> cells;  // by flat index - 1
    std::vector<bool> plain;       // whether each is plain enough to be background

    bool allAlike() const {
        return std::all_of(cells.begin(), cells.end(), [&](const TileImage& sample) { return sample == cells.front(); });
    }
    bool contains(const TileImage& image) const { return std::find(cells.begin(), cells.end(), image) != cells.end(); }
    const TileImage* firstPlain() const {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (plain[i]) return &cells[i];
        }
        return nullptr;
    }
};

Samples samplesOf(const Run& reference) {
    Samples samples;
    std::map<TileImage, bool> measured;  // each different sample compressed once
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const TileImage& sample = *reference.solver.board->cell(index).image;
        samples.cells.push_back(sample);
        const auto found = measured.emplace(sample, false);
        if (found.second) found.first->second = plainEnough(sample);
        samples.plain.push_back(found.first->second);
    }
    return samples;
}

// 209 equal samples are a cleared board only as the template, or as the first template there is.
bool isBoard(bool holdsBoard, const Samples& samples, const TileImage& templateBefore) {
    if (!holdsBoard) return false;
    if (!samples.allAlike()) return true;
    return samples.cells.front() == templateBefore || (templateBefore.empty() && samples.plain.front());
}

// The template a board read must end with.
TileImage expectedTemplate(const Samples& samples, const TileImage& templateBefore) {
    if (samples.contains(templateBefore)) return templateBefore;
    const TileImage* firstPlain = samples.firstPlain();
    return firstPlain == nullptr ? templateBefore : *firstPlain;
}

// What every read of a board must leave, whatever it was shown.
void checkBoard(const ReaderState& reader, const SolverState& solver, const Samples& samples,
                const TileImage& templateBefore) {
    const Board& board = *solver.board;
    const TileImage& emptyTemplate = reader.emptyTemplate;
    require(emptyTemplate == expectedTemplate(samples, templateBefore),
            "the template stays while a sample equals it or none is plain, else it is the first plain sample");

    const std::size_t length = reader.screenImage->empty() ? 0 : sampleLength(reader.screenImage->bitDepth());
    std::int32_t highestSoFar = 0;
    std::map<TileImage, std::int32_t> typeOfImage;
    std::map<std::int32_t, const TileImage*> imageOfType;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const Cell& cell = board.cell(index);
        require(cell.image.has_value(), "every cell has this read's image");
        const TileImage& image = *cell.image;
        require(image == samples.cells[static_cast<std::size_t>(index - 1)], "every cell's image is its sample");
        require(image.size() == length, "every sample is the screen image's depth at 26 x 30");
        require(cell.typeId == kHiddenCell || (cell.typeId >= 0 && cell.typeId <= solver.typeCounter),
                "typeIds are hidden or lie within 0..typeCounter");
        require((cell.typeId == 0) == (image == emptyTemplate), "a cell is empty exactly when it shows the template");
        if (cell.typeId == 0) continue;
        require((cell.typeId == kHiddenCell) == samples.plain[static_cast<std::size_t>(index - 1)],
                "a cell is hidden exactly when its sample is plain but not the template");
        if (cell.typeId == kHiddenCell) continue;

        require(cell.typeId <= highestSoFar + 1, "typeIds are handed out in walk order");
        highestSoFar = std::max(highestSoFar, cell.typeId);
        const auto byImage = typeOfImage.emplace(image, cell.typeId);
        require(byImage.first->second == cell.typeId, "equal samples get the same typeId");
        const auto byType = imageOfType.emplace(cell.typeId, &image);
        require(*byType.first->second == image, "one typeId stands for one sample");
    }
    require(highestSoFar == solver.typeCounter, "typeCounter is the highest typeId handed out");
}

// A read of no board: every cell empty, showing the template, which stays as it was.
void checkNoBoard(const ReaderState& reader, const SolverState& solver, const TileImage& templateBefore) {
    require(reader.emptyTemplate == templateBefore, "no board leaves the template as it was");
    require(solver.typeCounter == 0, "no board has no tile kinds");
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const Cell& cell = solver.board->cell(index);
        require(cell.typeId == 0, "no board has every cell empty");
        require(cell.image == std::optional<TileImage>(templateBefore), "an empty cell of no board shows the template");
    }
}

// Through the fake, every 24-bit capture shows the window's own pixels.
void checkSamples(const SolverState& solver, const Picture& picture) {
    for (std::int32_t row = 1; row <= kRows; ++row) {
        for (std::int32_t column = 1; column <= kColumns; ++column) {
            const CellPos cell{column, row};
            require(*solver.board->cell(cell).image == synthetic::expectedSample(picture, cell),
                    "a sample holds the window's pixels of its cell");
        }
    }
}

// Whether the stated rules give the read the program's result: every plain
// sample is the template the reference ended with, and 209 equal samples are
// that template.
bool rulesAgree(const Run& reference, const Samples& samples) {
    const TileImage& emptyTemplate = reference.reader.emptyTemplate;
    for (std::size_t i = 0; i < samples.cells.size(); ++i) {
        if (samples.plain[i] && samples.cells[i] != emptyTemplate) return false;
    }
    return !samples.allAlike() || samples.cells.front() == emptyTemplate;
}

// The fast reader and the step-by-step reference agree on everything a read leaves.
void checkSameAsReference(const Run& run, const Run& reference) {
    require(run.reader.emptyTemplate == reference.reader.emptyTemplate, "the reference reader keeps the same template");
    require(run.solver.typeCounter == reference.solver.typeCounter, "the reference reader finds as many kinds");
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const Cell& cell = run.solver.board->cell(index);
        const Cell& expected = reference.solver.board->cell(index);
        require(cell.typeId == expected.typeId, "the reference reader gives every cell the same typeId");
        require(cell.image == expected.image, "the reference reader gives every cell the same image");
    }
}

// To the reference burst, which knows no hidden cells, a hidden cell is a tile
// of a kind no other cell has: in every path's way and never paired.
constexpr std::int32_t kOneOffTypes = 1000000;

std::int32_t asReferenceSeesIt(std::int32_t index, std::int32_t typeId) {
    return typeId == kHiddenCell ? kOneOffTypes + index : typeId;
}

using TickHandler = void (*)(Platform&, SolverState&);

// Ticks until the burst timer stops; what the burst posted.
std::vector<fake::PostedMessage> runBurst(fake::FakePlatform& platform, SolverState& solver, TickHandler onTick) {
    platform.posted.clear();
    armBurstTimer(platform, solver);
    int ticks = 0;
    while (platform.timerRunning(kTimerWindow, kBurstTimerId)) {
        require(++ticks <= kMaxBurstTicks, "a burst stops within a few ticks");
        onTick(platform, solver);
    }
    std::vector<fake::PostedMessage> posted;
    posted.swap(platform.posted);
    return posted;
}

// The burst on what was read, and the reference burst on the same board:
// pairs of one type disappear, hidden cells stay, no linkable pair is left,
// and both click alike.
void burstBoth(fake::FakePlatform& platform, Run& run, Run& reference, WindowHandle target) {
    const Board before = *run.solver.board;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        reference.solver.board->cell(index).typeId = asReferenceSeesIt(index, before.cell(index).typeId);
    }
    run.solver.targetWindow = target;
    reference.solver.targetWindow = target;
    const std::vector<fake::PostedMessage> clicks = runBurst(platform, run.solver, onBurstTick);
    const std::vector<fake::PostedMessage> expected = runBurst(platform, reference.solver, literal::onBurstTick);
    require(clicks == expected, "the burst posts what the reference burst posts");

    const Board& board = *run.solver.board;
    std::map<std::int32_t, int> removed;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const std::int32_t after = board.cell(index).typeId;
        require(asReferenceSeesIt(index, after) == reference.solver.board->cell(index).typeId,
                "the reference burst leaves the same board");
        require(after == before.cell(index).typeId || (after == 0 && before.cell(index).typeId > 0),
                "a burst only empties tiles");
        if (after != before.cell(index).typeId) ++removed[before.cell(index).typeId];
    }
    for (const auto& [type, count] : removed) require(count % 2 == 0, "tiles are removed in pairs");

    for (std::int32_t first = 1; first <= kCellCount; ++first) {
        const std::int32_t type = board.cell(first).typeId;
        if (type <= 0) continue;
        const CellPos from{(first - 1) % kColumns + 1, (first - 1) / kColumns + 1};
        for (const CellPos& partner : collectPartners(board, first, type)) {
            require(!canLink(board, from, partner), "no linkable pair is left when the burst stops");
        }
    }
}

// What a read returned, whether its capture holds the board at client
// (14, 185) + the frame, and where the client area starts in the capture.
struct ReadResult {
    BoardRead read = BoardRead::NoBoard;
    bool holdsBoard = false;
    Point frame = {0, 0};
};

// The screen image from the client area's corner on, as an image of its own:
// the reference reader samples at (14, 185) of its image, where the program
// samples at that place + the frame.
std::unique_ptr<Bitmap> clientArea(const Bitmap& screen, Point frame) {
    if (screen.empty() || (frame.x == 0 && frame.y == 0)) return std::make_unique<Bitmap>(screen);
    auto client = std::make_unique<Bitmap>();
    const std::int32_t width = screen.width() - frame.x;
    const std::int32_t height = screen.height() - frame.y;
    if (width <= 0 || height <= 0 || !client->createBlank(width, height, 24)) return client;
    std::vector<std::uint8_t> bytes = client->toBmpBytes();
    const auto stride = static_cast<std::size_t>(bmp::rowStride(width, 24));
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* row = bytes.data() + bmp::kPixelDataOffset + static_cast<std::size_t>(height - 1 - y) * stride;
        screen.readPixelsBgr(frame.x, frame.y + y, width, row);
    }
    client->loadBmp(std::move(bytes));
    return client;
}

// Bytes that no capture through the fake would produce, put where readBoard
// puts a capture, and read from there as readBoard does.
ReadResult readRaw(Input& input, ReaderState& reader, SolverState& solver) {
    const std::vector<std::uint8_t> bytes = input.bytes(input.u16());
    reader.screenImage->loadBmp(bytes);
    const BoardRead read = readCells(reader, solver);
    Bitmap alone;
    const bool acceptable = alone.loadBmp(bytes);
    require(reader.screenImage->empty() == !acceptable, "the screen image holds exactly the acceptable captures");
    if (acceptable) require(reader.screenImage->toBmpBytes() == alone.toBmpBytes(), "the screen image is the capture");
    return {read, true};  // readCells reads whatever the screen image holds, black outside
}

// An irregular many-coloured tile over the cell's sample rectangle, the same for the same seed.
void drawNoiseTile(Picture& picture, CellPos cell, std::uint32_t seed) {
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (std::int32_t l = 0; l < kSampleHeight; ++l) {
        for (std::int32_t j = 0; j < kSampleWidth; ++j) {
            state = state * 1664525u + 1013904223u;
            picture.set(sampleLeft(cell.column) + j, sampleTop(cell.row) + l, state >> 8 & 0xFFFFFF);
        }
    }
}

// A picture in a window of this shape: the background, one byte per cell
// (0 background, 1..191 one of 32 tiles, 192..255 a plain colour), then single
// pixels anywhere. Arbitrary pixels: the background all over the window and
// tiles of noise; or the practice game's picture of the tiles, its panel in
// the background colour but for the panel's ring.
Picture drawPicture(Input& input, synthetic::WindowShape window, bool twin) {
    const std::uint32_t background = input.u24();
    std::uint8_t cells[kCellCount];
    for (std::uint8_t& cell : cells) cell = input.byte();
    practice::Grid grid;
    if (twin) {
        for (std::int32_t index = 1; index <= kCellCount; ++index) {
            const std::uint8_t cell = cells[index - 1];
            if (cell == 0 || cell >= 192) continue;
            grid.set({(index - 1) % kColumns + 1, (index - 1) / kColumns + 1}, cell % 32 + 1);
        }
    }
    Picture picture = twin ? Picture(grid, window) : Picture::plain(background, window);
    if (twin) {
        picture.recolour(synthetic::kPanelColour, background);
        picture.paintPanelRing();  // the game's, whatever its board's background; a poke may break it
    }
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        const std::uint8_t cell = cells[index - 1];
        const CellPos at{(index - 1) % kColumns + 1, (index - 1) / kColumns + 1};
        if (cell >= 192) {
            picture.fillSample(at, cell * 0x010305u & 0xFFFFFF);
        } else if (cell != 0 && !twin) {
            drawNoiseTile(picture, at, cell % 32);
        }
    }
    for (int pokes = input.byte() % 16; pokes > 0; --pokes) {
        const auto x = static_cast<std::int32_t>(input.u16() % 1024);
        const auto y = static_cast<std::int32_t>(input.u16() % 1024);
        picture.set(x, y, input.u24());
    }
    return picture;
}

// Whether the capture holds the board panel at client (9, 179) + the frame and
// every pixel of its ring (rows 179-180, 570-571, 588-589, columns 9 and
// 603-604) is one colour within 8 a channel of the panel's (48, 76, 112).
bool showsPanelRing(const Bitmap& capture, Point frame) {
    const std::int64_t left = std::int64_t{frame.x} + 9;
    const std::int64_t top = std::int64_t{frame.y} + 179;
    if (left < 0 || top < 0 || left + 596 > capture.width() || top + 411 > capture.height()) return false;
    std::vector<std::uint32_t> ring;
    for (std::int32_t y = 179; y <= 589; ++y) {
        const bool ringRow = y <= 180 || y == 570 || y == 571 || y >= 588;
        for (std::int32_t x = 9; x <= 604; ++x) {
            if (ringRow || x == 9 || x >= 603) ring.push_back(capture.getPixel(frame.x + x, frame.y + y));
        }
    }
    const std::uint32_t colour = ring.front();
    const auto near = [](std::uint32_t channel, std::uint32_t panel) {
        return channel + 8 >= panel && channel <= panel + 8;
    };
    if (!near(colour & 0xFF, 48) || !near(colour >> 8 & 0xFF, 76) || !near(colour >> 16 & 0xFF, 112)) return false;
    return std::all_of(ring.begin(), ring.end(), [colour](std::uint32_t pixel) { return pixel == colour; });
}

// A window that a read was shown, and whether the burst runs on what was read.
struct Shown {
    WindowHandle window = kNoWindow;
    bool burst = false;
    ReadResult result;
};

Shown readWindow(Input& input, fake::FakePlatform& platform, ReaderState& reader, SolverState& solver) {
    const auto width = static_cast<std::int32_t>(input.u16() % (kMaxWindowWidth + 1));
    const auto height = static_cast<std::int32_t>(input.u16() % (kMaxWindowHeight + 1));
    const std::uint8_t flags = input.byte();
    const Point frame = frameOf(flags);
    const Picture picture = drawPicture(input, {frame, width, height}, (flags & kTwinPicture) != 0);

    platform.paletteDisplay = (flags & kPaletteDisplay) != 0;
    platform.reportSizeImage = (flags & kNoSizeImage) == 0;
    platform.getDIBitsFails = (flags & kGetDIBitsFails) != 0;
    const WindowHandle window = synthetic::addPictureWindow(platform, picture, 40, 30);
    if ((flags & kRectInsideOut) != 0) {
        Rect& rect = platform.window(window).rect;
        std::swap(rect.left, rect.right);
    }

    const BoardRead read = readBoard(platform, reader, solver, window);
    const bool captured = width > 0 && height > 0 && (flags & (kGetDIBitsFails | kRectInsideOut)) == 0;
    require(reader.screenImage->empty() == !captured, "the screen image holds exactly the successful captures");
    require(platform.liveGdiObjects() == 0, "a read releases every GDI object");
    if (captured) require(reader.screenImage->bitDepth() == 24, "a capture is 24 bits per pixel");
    const bool holdsBoard = captured && showsPanelRing(*reader.screenImage, frame);
    if (read == BoardRead::Board) checkSamples(solver, picture);
    return {window, (flags & kBurstAfterRead) != 0, {read, holdsBoard, frame}};
}

ReadResult readFailed(Input& input, fake::FakePlatform& platform, ReaderState& reader, SolverState& solver) {
    WindowHandle window = kNoWindow;
    if (input.byte() % 2 != 0) {
        window = platform.addWindow(fake::FakeWindow{});
        platform.removeWindow(window);
    }
    const BoardRead read = readBoard(platform, reader, solver, window);
    require(reader.screenImage->empty(), "a failed capture leaves the screen image empty");
    return {read, false};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    fake::FakePlatform platform;
    Run run;
    Run reference;

    for (int read = 0; read < kMaxReads && !input.done(); ++read) {
        ReaderState& reader = run.reader;
        SolverState& solver = run.solver;
        const TileImage templateBefore = reader.emptyTemplate;
        Shown shown;
        const int operation = input.byte() % 3;
        switch (operation) {
            case 0: shown.result = readRaw(input, reader, solver); break;
            case 1: shown = readWindow(input, platform, reader, solver); break;
            default: shown.result = readFailed(input, platform, reader, solver); break;
        }

        // The reference reads the same capture's client area, from the same template, into its own state.
        reference.reader.screenImage = clientArea(*reader.screenImage, shown.result.frame);
        reference.reader.emptyTemplate = templateBefore;
        literal::readCells(reference.reader, reference.solver);
        const Samples samples = samplesOf(reference);

        const bool board = isBoard(shown.result.holdsBoard, samples, templateBefore);
        require((shown.result.read == BoardRead::Board) == board,
                "a board is a capture that shows the panel's ring and is not 209 equal samples other than the template");
        if (board) {
            checkBoard(reader, solver, samples, templateBefore);
            if (rulesAgree(reference, samples)) checkSameAsReference(run, reference);
        } else {
            checkNoBoard(reader, solver, templateBefore);
        }

        if (shown.burst) burstBoth(platform, run, reference, shown.window);
        if (shown.window != kNoWindow) platform.removeWindow(shown.window);
        platform.calls.clear();
    }
    return 0;
}
