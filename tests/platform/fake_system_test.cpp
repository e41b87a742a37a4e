// The fake's system facts: the entries newer systems have, bound as the core
// binds them; a window's client area; error texts and ANSI texts.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "fake/fake_platform.h"
#include "platform/win32_values.h"

namespace morvish {
namespace {

class FakeSystem : public ::testing::Test {
protected:
    fake::FakePlatform platform;
};

// getProcAddress resolves only the entries listed for a module. An address passed to the wrong
// call fails it: rtlGetVersion through the DPI entry returns nonzero and leaves info at zero, and
// getDpiForSystem through the filter entry returns 0. The call record still names the entry the
// address really belongs to.
TEST_F(FakeSystem, EntriesAnswerOnlyUnderTheirOwnName) {
    platform.systemModules["ntdll.dll"] = {"RtlGetVersion"};
    platform.systemModules["user32.dll"] = {"ChangeWindowMessageFilterEx", "GetDpiForSystem"};
    platform.osVersion = {5, 1, 2600, 2, u"Service Pack 3"};
    platform.systemDpi = 120;
    const ProcAddress version = platform.getProcAddress(platform.getModuleHandleW(u"ntdll.dll"), "RtlGetVersion");
    const Handle user32 = platform.getModuleHandleW(u"user32.dll");
    const ProcAddress dpi = platform.getProcAddress(user32, "GetDpiForSystem");
    const ProcAddress filter = platform.getProcAddress(user32, "ChangeWindowMessageFilterEx");
    ASSERT_NE(version, 0u);
    ASSERT_NE(dpi, 0u);

    OsVersionInfo info;
    EXPECT_EQ(platform.rtlGetVersion(version, info), 0);
    EXPECT_EQ(info.buildNumber, 2600u);
    EXPECT_EQ(std::u16string(info.csdVersion), u"Service Pack 3");
    EXPECT_EQ(platform.getDpiForSystem(dpi), 120u);

    OsVersionInfo untouched;
    EXPECT_NE(platform.rtlGetVersion(dpi, untouched), 0);
    EXPECT_EQ(untouched.majorVersion, 0u);
    EXPECT_EQ(platform.getDpiForSystem(filter), 0u);
    EXPECT_EQ(platform.calls.back().text, "ChangeWindowMessageFilterEx") << "the record names the entry really called";
}

// Only the full system-folder path loads. The bare name and a library that is not configured both
// return 0, an entry that is not listed resolves to 0, and freeLibrary removes the library from
// loadedLibraries.
TEST_F(FakeSystem, ALibraryOfTheSystemLoadsAndFreesLikeAnyOther) {
    platform.systemModules["dwmapi.dll"] = {"DwmIsCompositionEnabled"};
    platform.compositionEnabled = false;
    EXPECT_EQ(platform.loadLibraryA("dwmapi.dll"), 0) << "a bare name could be a planted copy: only the system folder's";
    const Handle dwmapi = platform.loadLibraryA("C:\\WINDOWS\\system32\\dwmapi.dll");
    ASSERT_NE(dwmapi, 0);
    bool enabled = true;
    EXPECT_EQ(platform.dwmIsCompositionEnabled(platform.getProcAddress(dwmapi, "DwmIsCompositionEnabled"), enabled), 0);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(platform.getProcAddress(dwmapi, "SkinH_Attach_Ex"), 0u);
    EXPECT_TRUE(platform.freeLibrary(dwmapi));
    EXPECT_TRUE(platform.loadedLibraries.empty());
    EXPECT_EQ(platform.loadLibraryA("uxtheme.dll"), 0) << "absent from systemModules and loadableLibraries";
}

// The client width is 710 - 103 - 3 = 604, a 3-pixel frame on each side. The height is 650 - 78 -
// 3 = 569, below the caption and above the bottom frame. A minimized window keeps succeeding but
// reports a 0 x 0 client area, while an unknown handle fails.
TEST_F(FakeSystem, TheClientAreaIsInsideTheFrameAndEmptyWhenMinimized) {
    fake::FakeWindow framed;
    framed.rect = {100, 50, 710, 650};
    framed.clientOrigin = {103, 78};  // a 3-pixel frame under a 25-pixel caption
    const WindowHandle window = platform.addWindow(framed);
    Rect client;
    ASSERT_TRUE(platform.getClientRect(window, client));
    EXPECT_EQ(client.right, 604);
    EXPECT_EQ(client.bottom, 569);

    platform.window(window).iconic = true;
    EXPECT_TRUE(platform.isIconic(window));
    ASSERT_TRUE(platform.getClientRect(window, client));
    EXPECT_EQ(client.right, 0);
    EXPECT_EQ(client.bottom, 0);

    EXPECT_FALSE(platform.getClientRect(0x7777, client));
    EXPECT_EQ(platform.getLastError(), win32::ERROR_INVALID_WINDOW_HANDLE);
}

// The message is 5 characters plus CR LF, so 7 are returned. A buffer of 7 fails because the
// terminator needs an eighth, and an unknown message id fails with ERROR_MR_MID_NOT_FOUND.
TEST_F(FakeSystem, ErrorTextsFitTheBufferOrFail) {
    char16_t buffer[64] = {};
    ASSERT_EQ(platform.formatMessageW(win32::ERROR_ACCESS_DENIED, buffer, 64), 7u);
    EXPECT_EQ(std::u16string(buffer), u"拒绝访问。\r\n");
    EXPECT_EQ(platform.formatMessageW(win32::ERROR_ACCESS_DENIED, buffer, 7), 0u) << "no room for the zero";
    EXPECT_EQ(platform.getLastError(), win32::ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(platform.formatMessageW(0x12345, buffer, 64), 0u);
    EXPECT_EQ(platform.getLastError(), win32::ERROR_MR_MID_NOT_FOUND);
}

TEST_F(FakeSystem, AnsiTextsAreReadInTheSystemsCodePage) {
    const std::string gbk = "\xC1\xAC\xC1\xAC\xBF\xB4";  // 连连看 in code page 936
    char16_t buffer[8] = {};
    // Passing no buffer asks only for the size: 6 GBK bytes make 3 UTF-16 characters. A buffer of
    // 2 is then too small and fails. Switching ansiCodePage to CP1252 maps the single byte 0xE9 to
    // U+00E9.
    EXPECT_EQ(platform.multiByteToWideChar(gbk.data(), 6, nullptr, 0), 3) << "the size it needs";
    ASSERT_EQ(platform.multiByteToWideChar(gbk.data(), 6, buffer, 8), 3);
    EXPECT_EQ(std::u16string(buffer, 3), u"连连看");
    EXPECT_EQ(platform.multiByteToWideChar(gbk.data(), 6, buffer, 2), 0);
    EXPECT_EQ(platform.getLastError(), win32::ERROR_INSUFFICIENT_BUFFER);

    platform.ansiCodePage = "CP1252";
    ASSERT_EQ(platform.multiByteToWideChar("\xE9", 1, buffer, 8), 1);
    EXPECT_EQ(buffer[0], u'\u00E9');
}

}  // namespace
}  // namespace morvish
