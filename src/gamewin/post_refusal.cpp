/*
 * Turns a post's result into what it means for the game: a success is None, two error codes mark
 * refusals that last, and every other code counts as Passing.
 */
#include "gamewin/post_refusal.h"

#include "platform/win32_values.h"

namespace morvish {

PostRefusal judgePost(const PostResult& result) {
    if (result.posted) return PostRefusal::None;
    switch (result.lastError) {
        case win32::ERROR_ACCESS_DENIED: return PostRefusal::GameElevated;
        case win32::ERROR_NOT_ENOUGH_QUOTA: return PostRefusal::GameNotResponding;
        default: return PostRefusal::Passing;
    }
}

}  // namespace morvish
