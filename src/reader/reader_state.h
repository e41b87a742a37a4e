// The board reader's process-wide values.
#pragma once

#include <memory>

#include "reader/bitmap.h"
#include "solver/board.h"

namespace morvish {

struct ReaderState {
    // The latest capture of the game window, outer frame included; created
    // empty at start-up and replaced by every read.
    std::unique_ptr<Bitmap> screenImage;
    // The first sample ever seen that measured below the empty-sample limit;
    // empty until then, and never replaced once set.
    TileImage emptyTemplate;
};

}  // namespace morvish
