// The hotkey trigger: the registration record, the forwarding of WM_HOTKEY
// to the label, the label's feedback event, and onHotkey.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamewin/window_finder.h"
#include "platform/win32_values.h"
#include "shell/hotkey.h"
#include "shell/window_events.h"
#include "shell_test_support.h"
#include "solver/burst.h"
#include "support/in_order.h"

namespace morvish {
namespace {

using shell_test::ShellTest;

// The message the forwarding procedure sends to the feedback control; `feedbackSent` picks it out
// of the sent messages, and the label procedure turns it into `onHotkey`.
constexpr std::uint32_t kFeedback = 0x8075;

// A main window, a label and a timer window, as the window creation leaves them.
class HotkeyTest : public ShellTest {
protected:
    // Builds a main window with two visible child labels and one hidden child used as the burst
    // timer window. The same `child` value is copied for each, so `visible = false` is set only
    // after both labels exist.
    HotkeyTest() {
        initProcessState(state);
        main = platform.addWindow(fake::FakeWindow{});
        fake::FakeWindow child;
        child.parent = main;
        label = platform.addWindow(child);
        otherLabel = platform.addWindow(child);
        child.visible = false;
        state.solver.burstTimer.window = platform.addWindow(child);
        state.main.window = main;
        state.main.label = label;
        // `feedbackLabelProcedure` chains messages it does not handle to this address, which the
        // label test expects as the first argument of `CallWindowProcW`.
        state.main.labelPreviousProcedure = fake::FakePlatform::originalProcedure(label);
    }

    // Looks only at sent messages, not posted ones, since the forwarding reaches the label by
    // `SendMessageA`.
    std::vector<fake::PostedMessage> feedbackSent() const {
        std::vector<fake::PostedMessage> found;
        for (const auto& message : platform.sent) {
            if (message.message == kFeedback) found.push_back(message);
        }
        return found;
    }

    // The timer must be live and also have a 1 ms period; a timer with any other period does not
    // count as a running burst.
    bool burstRunning() const {
        return platform.timerRunning(state.solver.burstTimer.window, kBurstTimerId) &&
               state.solver.burstTimer.period == 1;
    }

    // A Home press starting a burst arms the 1 ms timer and runs the first tick
    // at once; on a board without pairs that tick stops the timer again.
    bool burstStartedAndFoundNothing() const {
        // The counts cover every call since the fixture was built, so this holds only when the
        // test has set no other timer. An empty posted queue means no click reached the game.
        return platform.countCalls("SetTimer") == 1 && platform.countCalls("KillTimer") == 1 && !burstRunning() &&
               platform.posted.empty();
    }

    WindowHandle main = 0;
    WindowHandle label = 0;
    WindowHandle otherLabel = 0;
};

// The first registration hands out 33001 and moves both the counter and `lastId` to it. The check
// on call order keeps a WM_HOTKEY from arriving while the main window still has its old procedure.
TEST_F(HotkeyTest, TheFirstAcceptedRegistrationIs33001) {
    EXPECT_EQ(registerHotkey(state, main, label, 0, 36), 33001);
    EXPECT_EQ(state.hotkey.feedbackControl, label);
    EXPECT_EQ(state.hotkey.counter, 1);
    EXPECT_EQ(state.hotkey.lastId, 33001);
    ASSERT_EQ(platform.hotkeys.size(), 1u);
    EXPECT_EQ(platform.hotkeys[0].window, main);
    EXPECT_EQ(platform.hotkeys[0].id, 33001);
    EXPECT_EQ(platform.hotkeys[0].modifiers, win32::MOD_NOREPEAT) << "a held Home fires once";
    EXPECT_EQ(platform.hotkeys[0].virtualKey, 36u);
    EXPECT_TRUE(synthetic::calledBefore(platform, "SetWindowLongPtrA", "RegisterHotKey"))
        << "the forwarding procedure is in place before the hotkey can fire";
}

// A refusal returns 0 but still uses up 33001, and the forwarding procedure stays installed, so
// the next accepted registration gets 33002 rather than reusing the refused identifier.
TEST_F(HotkeyTest, ARefusedRegistrationReturnsZeroButUsesUpItsIdentifier) {
    platform.hotkeyRefused = true;
    EXPECT_EQ(registerHotkey(state, main, label, 0, 36), 0);
    EXPECT_EQ(state.hotkey.lastId, 33001);
    EXPECT_TRUE(state.hotkey.forwardingInstalled);
    EXPECT_EQ(platform.windowProcedures.at(main),
              fake::FakePlatform::procedureAddress(WindowProcedure::HotkeyForwarding));

    platform.hotkeyRefused = false;
    EXPECT_EQ(registerHotkey(state, main, label, 0, 36), 33002);
}

// Two registrations subclass the main window only once, so `previousProcedure` keeps the main
// window's original procedure rather than the forwarding one. The second call only swaps the
// feedback control to `otherLabel` and moves `lastId` to 33002.
TEST_F(HotkeyTest, TheForwardingProcedureIsPlacedOnceAndTheFeedbackControlReplaced) {
    registerHotkey(state, main, label, 0, 36);
    registerHotkey(state, main, otherLabel, 0, 37);
    EXPECT_EQ(platform.countCalls("SetWindowLongPtrA"), 1u);
    EXPECT_EQ(state.hotkey.previousProcedure, fake::FakePlatform::originalProcedure(main))
        << "the main window's own procedure, not our own forwarding one";
    EXPECT_EQ(state.hotkey.feedbackControl, otherLabel);
    EXPECT_EQ(state.hotkey.lastId, 33002);
}

// Bits 1, 2 and 4 map to Ctrl, Shift and Alt for the values 0 to 6. For example, 5 is 1|4 and
// gives MOD_CONTROL|MOD_ALT. Values 7, 8 and -1 pass through unchanged, with -1 read as
// 0xFFFFFFFF.
TEST(HotkeyModifiers, TranslatesCtrlShiftAltBitsAndPassesOtherValues) {
    struct Case {
        std::int32_t state;
        std::uint32_t flags;
    };
    const std::vector<Case> cases = {
        {0, 0},
        {1, win32::MOD_CONTROL},
        {2, win32::MOD_SHIFT},
        {3, win32::MOD_CONTROL | win32::MOD_SHIFT},
        {4, win32::MOD_ALT},
        {5, win32::MOD_CONTROL | win32::MOD_ALT},
        {6, win32::MOD_SHIFT | win32::MOD_ALT},
        {7, 7},
        {8, 8},
        {-1, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) EXPECT_EQ(hotkeyModifierFlags(c.state), c.flags) << "state " << c.state;
}

// State 1 translates to MOD_CONTROL, and MOD_NOREPEAT is added on top, as with every registration
// the system accepts.
TEST_F(HotkeyTest, RegistersWithTheTranslatedModifiers) {
    registerHotkey(state, main, label, 1, 36);
    ASSERT_EQ(platform.hotkeys.size(), 1u);
    EXPECT_EQ(platform.hotkeys[0].modifiers, win32::MOD_CONTROL | win32::MOD_NOREPEAT);
}

// Before Windows 7 the system refuses MOD_NOREPEAT: the same registration asks
// again without it, under the same identifier, so Home is still 33001.
TEST_F(HotkeyTest, WhereNoRepeatIsRefusedTheSameIdentifierIsRegisteredWithoutIt) {
    // The first RegisterHotKey call carries MOD_NOREPEAT and is refused. The retry uses the same
    // identifier with modifiers 0, so the counter stays at 1.
    platform.noRepeatRefused = true;
    EXPECT_EQ(registerHotkey(state, main, label, 0, 36), 33001);
    EXPECT_EQ(state.hotkey.counter, 1);
    EXPECT_EQ(state.hotkey.lastId, 33001);
    ASSERT_EQ(platform.countCalls("RegisterHotKey"), 2u);
    EXPECT_EQ(platform.calls[platform.indexOfCall("RegisterHotKey")].args,
              (std::vector<std::intptr_t>{main, 33001, win32::MOD_NOREPEAT, 36}));
    ASSERT_EQ(platform.hotkeys.size(), 1u);
    EXPECT_EQ(platform.hotkeys[0].id, 33001);
    EXPECT_EQ(platform.hotkeys[0].modifiers, 0u);
}

// When both attempts are refused, both calls carry 33001, so one press of a taken key uses up only
// one identifier.
TEST_F(HotkeyTest, HomeTakenElsewhereIsRefusedBothWaysAndUsesOneIdentifier) {
    platform.hotkeyRefused = true;
    EXPECT_EQ(registerHotkey(state, main, label, 0, 36), 0);
    EXPECT_EQ(platform.countCalls("RegisterHotKey"), 2u);
    EXPECT_EQ(state.hotkey.lastId, 33001);
    for (const auto& call : platform.calls) {
        if (call.name == "RegisterHotKey") {
            EXPECT_EQ(call.args[1], 33001);
        }
    }
}

// Clearing the call log first leaves only the calls made by the forwarding procedure. The label
// gets the hotkey id as wParam and 0 as lParam. The previous procedure then gets the original four
// arguments, and its answer of 1234 is what the forwarding procedure returns.
TEST_F(HotkeyTest, WmHotkeyReachesTheLabelBeforeThePreviousProcedure) {
    registerHotkey(state, main, label, 0, 36);
    platform.calls.clear();
    platform.previousProcedureAnswer = 1234;

    const std::intptr_t answer = hotkeyForwardingProcedure(state, main, win32::WM_HOTKEY, 33001, 0x00240000);

    EXPECT_EQ(callsAmong({"SendMessageA", "CallWindowProcA"}),
              (std::vector<std::string>{"SendMessageA", "CallWindowProcA"}));
    EXPECT_EQ(firstCall("SendMessageA")->args, (std::vector<std::intptr_t>{label, kFeedback, 33001, 0}));
    EXPECT_EQ(firstCall("CallWindowProcA")->args,
              (std::vector<std::intptr_t>{fake::FakePlatform::originalProcedure(main), main, win32::WM_HOTKEY, 33001,
                                          0x00240000}));
    EXPECT_EQ(answer, 1234);
}

// `registrations` is how many times Home is registered before the message arrives. `feedback` says
// whether the label should be sent the feedback message.
struct ForwardingCase {
    std::string name;
    int registrations;
    std::uint32_t message;
    std::uintptr_t wParam;
    bool feedback;
};

class HotkeyForwarding : public HotkeyTest, public ::testing::WithParamInterface<ForwardingCase> {};

// Whatever the case, the previous procedure runs exactly once, with the message and wParam
// unchanged.
TEST_P(HotkeyForwarding, SendsTheFeedbackOnlyForHandedOutIdentifiersAndAlwaysCallsThePreviousProcedure) {
    const ForwardingCase& c = GetParam();
    for (int i = 0; i < c.registrations; ++i) registerHotkey(state, main, label, 0, 36);
    platform.calls.clear();

    hotkeyForwardingProcedure(state, main, c.message, c.wParam, 0);

    if (c.feedback) {
        EXPECT_EQ(feedbackSent(),
                  (std::vector<fake::PostedMessage>{{label, kFeedback, c.wParam, 0}}));
    } else {
        EXPECT_TRUE(feedbackSent().empty());
    }
    ASSERT_EQ(platform.countCalls("CallWindowProcA"), 1u);
    EXPECT_EQ(firstCall("CallWindowProcA")->args[2], static_cast<std::intptr_t>(c.message));
    EXPECT_EQ(firstCall("CallWindowProcA")->args[3], static_cast<std::intptr_t>(c.wParam));
}

// Only WM_HOTKEY with an identifier from 33001 up to `lastId` counts as handed out. So 33002 after
// one registration, 33000, WM_TIMER and a procedure with nothing registered send no feedback.
INSTANTIATE_TEST_SUITE_P(
    Hotkey, HotkeyForwarding,
    ::testing::Values(ForwardingCase{"TheRegisteredId", 1, win32::WM_HOTKEY, 33001, true},
                      ForwardingCase{"AnIdNotYetHandedOut", 1, win32::WM_HOTKEY, 33002, false},
                      ForwardingCase{"BelowTheFirstId", 1, win32::WM_HOTKEY, 33000, false},
                      ForwardingCase{"AnEarlierIdAfterTwoRegistrations", 2, win32::WM_HOTKEY, 33001, true},
                      ForwardingCase{"TheLaterIdAfterTwoRegistrations", 2, win32::WM_HOTKEY, 33002, true},
                      ForwardingCase{"AnotherMessage", 1, win32::WM_TIMER, 33001, false},
                      ForwardingCase{"NothingRegistered", 0, win32::WM_HOTKEY, 33001, false}),
    [](const auto& info) { return info.param.name; });

// `hotkeyId` is set because `onHotkey` arms only for that identifier. The feedback message returns
// 0 and is not chained on. A `targetWindow` of -1 shows that the finder ran and found no game
// window. Any other message goes to the label's original procedure, and its answer of 77 is passed
// back.
TEST_F(HotkeyTest, TheLabelTurnsTheFeedbackMessageIntoOnHotkeyAndPassesTheRest) {
    state.hotkeyId = 33001;
    EXPECT_EQ(feedbackLabelProcedure(state, label, kFeedback, 33001, 0), 0);
    EXPECT_EQ(platform.countCalls("CallWindowProcW"), 0u);
    EXPECT_EQ(state.solver.targetWindow, -1) << "onHotkey ran: no game window";
    EXPECT_TRUE(burstStartedAndFoundNothing());

    platform.previousProcedureAnswer = 77;
    EXPECT_EQ(feedbackLabelProcedure(state, label, win32::WM_SETFONT, 5, 1), 77);
    EXPECT_EQ(firstCall("CallWindowProcW")->args,
              (std::vector<std::intptr_t>{fake::FakePlatform::originalProcedure(label), label, win32::WM_SETFONT, 5, 1}));
}

// `hotkeyId` is the identifier stored in the state, `id` is the one passed to `onHotkey`, and
// `arms` says whether a burst should start.
struct OnHotkeyCase {
    std::string name;
    std::int32_t hotkeyId;
    std::int32_t id;
    bool arms;
};

class OnHotkey : public HotkeyTest, public ::testing::WithParamInterface<OnHotkeyCase> {};

// The window finder runs on every call, as the GetDesktopWindow count shows. The burst timer is
// set only when `id` equals `state.hotkeyId`; otherwise SetTimer is never called.
TEST_P(OnHotkey, FindsAndReadsEveryTimeButArmsOnlyForTheHotkeyId) {
    const OnHotkeyCase& c = GetParam();
    state.hotkeyId = c.hotkeyId;
    onHotkey(state, c.id, 0);
    EXPECT_EQ(state.solver.targetWindow, -1);
    EXPECT_GT(platform.countCalls("GetDesktopWindow"), 0u) << "the finder listed the windows";
    EXPECT_EQ(burstStartedAndFoundNothing(), c.arms);
    if (!c.arms) {
        EXPECT_EQ(platform.countCalls("SetTimer"), 0u);
    }
}

// A `hotkeyId` of 0 stands for a refused registration, so even the first identifier arms nothing.
INSTANTIATE_TEST_SUITE_P(Hotkey, OnHotkey,
                         ::testing::Values(OnHotkeyCase{"TheHotkeyId", 33001, 33001, true},
                                           OnHotkeyCase{"AnotherId", 33001, 33002, false},
                                           OnHotkeyCase{"RegistrationRefused", 0, 33001, false}),
                         [](const auto& info) { return info.param.name; });

// A window whose title contains the game title fragment, sized 800 by 600, becomes the target. Its
// board still yields no pairs, so the first tick stops the timer again.
TEST_F(HotkeyTest, OnHotkeyTakesTheTopmostVisibleGameWindowAsTarget) {
    fake::FakeWindow game;
    game.title = "Go" + kGameTitleFragment;
    game.rect = {0, 0, 800, 600};
    const WindowHandle gameWindow = platform.addWindow(game);
    state.hotkeyId = 33001;
    onHotkey(state, 33001, 0);
    EXPECT_EQ(state.solver.targetWindow, gameWindow);
    EXPECT_TRUE(burstStartedAndFoundNothing());
}

// `armBurstTimer` accounts for the one SetTimer call. `onHotkey` finds and reads again but sets no
// timer and runs no tick, since no KillTimer is called. The existing 1 ms timer keeps running.
TEST_F(HotkeyTest, APressDuringABurstReadsAgainAndLeavesTheTicksToTheRunningTimer) {
    state.hotkeyId = 33001;
    armBurstTimer(platform, state.solver);  // a burst in progress
    onHotkey(state, 33001, 0);
    EXPECT_GT(platform.countCalls("GetDesktopWindow"), 0u);
    EXPECT_EQ(platform.countCalls("SetTimer"), 1u);
    EXPECT_EQ(platform.countCalls("KillTimer"), 0u) << "no tick ran";
    EXPECT_TRUE(burstRunning());
}

}  // namespace
}  // namespace morvish
