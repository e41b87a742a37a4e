// The board reader's process-wide values.
#pragma once

#include <memory>

#include "reader/bitmap.h"
#include "reader/board_panel.h"
#include "reader/busy_samples.h"
#include "solver/board.h"

namespace morvish {

struct ReaderState {
    // The latest capture of the game window, outer frame included; created
    // empty at start-up and replaced by every read.
    std::unique_ptr<Bitmap> screenImage;
    // The sample of an empty cell: empty until a read meets a sample that
    // measures below the empty-sample limit. A read in which no sample equals
    // it, while some sample is plain enough, replaces it with the first such
    // sample; a read of no board leaves it as it is.
    TileImage emptyTemplate;
    // The samples reads have measured too busy to be background: the faces of
    // the game's tiles, compressed once rather than at every read.
    BusySamples busySamples;
    // What the last read's capture showed of the board panel, and what of the
    // capture it took for other windows' (empty: nothing was asked).
    PanelSight lastSight = PanelSight::OutOfCapture;
    CaptureView lastView;
};

}  // namespace morvish
