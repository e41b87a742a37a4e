/*
 * Builds each new game's grid, either from a fixed board or from random layouts with a seed that
 * rises by one each time.
 */
#include "layout_source.h"

namespace practice {

LayoutSource LayoutSource::fixedBoard(const Grid& grid) {
    LayoutSource source;
    source.fixed_ = grid;
    return source;
}

LayoutSource LayoutSource::randomFrom(const LayoutRequest& first) {
    LayoutSource source;
    source.request_ = first;
    return source;
}

Grid LayoutSource::next() {
    if (fixed_) return *fixed_;
    const Grid grid = makeRandomLayout(request_);
    // Raised after the layout is made, so the first game uses the seed it was given.
    ++request_.seed;
    return grid;
}

}  // namespace practice
