// What a refused post says about the game. Judged here, beside the posts, so
// that the solver and the shell act on the meaning and never read an error code.
#pragma once

#include "platform/platform.h"

namespace morvish {

enum class PostRefusal {
    None,               // posted
    GameElevated,       // the game runs with higher rights: the system drops our input (UIPI)
    GameNotResponding,  // the game's message queue is full: it is hanging
    Passing,            // anything else (a window that has just gone, say): later posts may still arrive
};

PostRefusal judgePost(const PostResult& result);

// Whether every later post to the same game would meet the same refusal.
constexpr bool refusesEveryLaterPost(PostRefusal refusal) {
    return refusal == PostRefusal::GameElevated || refusal == PostRefusal::GameNotResponding;
}

}  // namespace morvish
