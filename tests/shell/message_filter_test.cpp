// An elevated Morvish lets the shell's "TaskbarCreated" through the message
// filter: per window where Windows has the call (7 and later), process-wide on
// Vista, not at all on XP, which has no filter and neither call.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32_values.h"
#include "shell/main_window.h"
#include "shell/message_filter.h"
#include "shell_test_support.h"

namespace morvish {
namespace {

// user32Found decides whether the fake knows user32.dll at all; exports are the names it resolves
// in that module.
struct FilterCase {
    const char* name;
    bool user32Found;
    std::vector<std::string> exports;
    std::string expectedCall;  // empty: neither call
};

class MessageFilter : public shell_test::ShellTest, public ::testing::WithParamInterface<FilterCase> {
protected:
    // The module has to be set up before initProcessState and window creation look it up; the
    // program directory is set as start-up would set it.
    MessageFilter() {
        if (GetParam().user32Found) platform.systemModules["user32.dll"] = GetParam().exports;
        state.programDirectory = shell_test::kProgramDirectory;
        initProcessState(state);
    }
};

TEST_P(MessageFilter, LetsTaskbarCreatedThroughWithTheNewestCallThereIs) {
    ASSERT_TRUE(createMainWindow(state));
    const std::uint32_t taskbarCreated = state.main.taskbarCreatedMessage;
    ASSERT_NE(taskbarCreated, 0u);
    const FilterCase& c = GetParam();
    // indexOfCall gives calls.size() for a call never made, and the checks below rely on that.
    const std::size_t ex = platform.indexOfCall("ChangeWindowMessageFilterEx");
    const std::size_t plain = platform.indexOfCall("ChangeWindowMessageFilter");
    if (c.expectedCall.empty()) {
        EXPECT_EQ(ex, platform.calls.size());
        EXPECT_EQ(plain, platform.calls.size());
        return;
    }
    const bool perWindow = c.expectedCall == "ChangeWindowMessageFilterEx";
    const std::size_t made = perWindow ? ex : plain;
    ASSERT_LT(made, platform.calls.size()) << c.expectedCall << " was called";
    // Only the newest call present is made, never both.
    EXPECT_EQ(perWindow ? plain : ex, platform.calls.size()) << "one call only";
    const fake::RecordedCall& call = platform.calls[made];
    EXPECT_EQ(call.text, c.expectedCall) << "the entry bound under that name";
    if (perWindow) {
        EXPECT_EQ(call.args, (std::vector<std::intptr_t>{state.main.window, taskbarCreated, win32::MSGFLT_ALLOW}));
    } else {
        EXPECT_EQ(call.args, (std::vector<std::intptr_t>{taskbarCreated, win32::MSGFLT_ADD}));
    }
    // The message must be registered before it can be let through, and the GetModuleHandleW call
    // found from the registration onward names user32.dll.
    EXPECT_LT(platform.indexOfCall("RegisterWindowMessageW"), made);
    EXPECT_EQ(platform.calls[platform.indexOfCall("GetModuleHandleW", platform.indexOfCall("RegisterWindowMessageW"))].text,
              "user32.dll");
}

// Seven exports both calls, Vista only the process-wide one and Xp neither; NoUser32Handle leaves
// the module unknown.
INSTANTIATE_TEST_SUITE_P(
    Windows, MessageFilter,
    ::testing::Values(
        FilterCase{"Seven", true, {"ChangeWindowMessageFilter", "ChangeWindowMessageFilterEx"},
                   "ChangeWindowMessageFilterEx"},
        FilterCase{"Vista", true, {"ChangeWindowMessageFilter"}, "ChangeWindowMessageFilter"},
        FilterCase{"Xp", true, {"MessageBoxW"}, ""},
        FilterCase{"NoUser32Handle", false, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A message of 0 is let through nowhere: not even a module lookup is recorded.
TEST(MessageFilterWithoutAMessage, CallsNothing) {
    fake::FakePlatform platform;
    platform.systemModules["user32.dll"] = {"ChangeWindowMessageFilterEx"};
    allowThroughMessageFilter(platform, 0x20000, 0);
    EXPECT_TRUE(platform.calls.empty());
}

}  // namespace
}  // namespace morvish
