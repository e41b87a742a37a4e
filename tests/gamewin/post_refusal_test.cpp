// What a refused post says about the game, and which refusals no later post gets past.
#include <gtest/gtest.h>

#include "gamewin/post_refusal.h"
#include "platform/win32_values.h"

namespace morvish {
namespace {

// One row of the table: a post's outcome, the refusal judgePost must give for it, and whether that
// refusal stops every later post.
struct RefusalCase {
    const char* what;
    PostResult result;
    PostRefusal judged;
    bool refusesLaterPosts;
};

// Only access denied and a full quota refuse every later post. A window that has gone and a
// refusal with error code 0 are both judged Passing, so a later post may still get through.
const RefusalCase kRefusals[] = {
    {"posted", {true, 0}, PostRefusal::None, false},
    {"elevated game (UIPI)", {false, win32::ERROR_ACCESS_DENIED}, PostRefusal::GameElevated, true},
    {"full message queue", {false, win32::ERROR_NOT_ENOUGH_QUOTA}, PostRefusal::GameNotResponding, true},
    {"window that has gone", {false, win32::ERROR_INVALID_WINDOW_HANDLE}, PostRefusal::Passing, false},
    {"refused without an error", {false, 0}, PostRefusal::Passing, false},
};

TEST(PostRefusalTest, EachRefusalIsJudgedByItsError) {
    for (const RefusalCase& c : kRefusals) {
        EXPECT_EQ(judgePost(c.result), c.judged) << c.what;
        EXPECT_EQ(refusesEveryLaterPost(judgePost(c.result)), c.refusesLaterPosts) << c.what;
    }
}

}  // namespace
}  // namespace morvish
