#include "shell/process_state.h"

#include <memory>

namespace morvish {

void initProcessState(ProcessState& state) {
    state.reader.screenImage = std::make_unique<Bitmap>();
    createBoard(state.solver);
}

void exitCleanup(ProcessState& state) {
    state.reader.screenImage.reset();  // the Bitmap releases its image with itself
    releaseBoard(state.solver);
    TileImage().swap(state.reader.emptyTemplate);
}

}  // namespace morvish
