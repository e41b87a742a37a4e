#include "reader/capture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake/fake_platform.h"
#include "platform/win32_values.h"
#include "reader/bitmap.h"
#include "reader/little_endian.h"

namespace morvish {
namespace {

using fake::FakePlatform;
using fake::FakeWindow;

// A colour for every pixel that tells apart its position, so that a flipped,
// shifted or mis-strided image cannot pass.
std::uint32_t patternAt(std::int32_t x, std::int32_t y) {
    return static_cast<std::uint32_t>(x * 7 + 1) % 256 | (static_cast<std::uint32_t>(y * 13 + 5) % 256) << 8 |
           (static_cast<std::uint32_t>(x + y * 3) % 256) << 16;
}

std::vector<std::uint32_t> patternPixels(std::int32_t width, std::int32_t height) {
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) pixels.push_back(patternAt(x, y));
    }
    return pixels;
}

class CaptureTest : public testing::Test {
protected:
    WindowHandle addPatternWindow(std::int32_t width, std::int32_t height) {
        FakeWindow window;
        window.className = "Pattern";
        window.rect = {100, 50, 100 + width, 50 + height};
        window.pixels = patternPixels(width, height);
        return platform.addWindow(window);
    }

    // Every pixel of the BMP equals the pattern, and the headers are those of a
    // bottom-up 24-bit file of that size.
    static void expectPatternBmp(const std::vector<std::uint8_t>& bytes, std::int32_t width, std::int32_t height) {
        const std::size_t stride = ((static_cast<std::size_t>(width) * 24 + 31) / 32) * 4;
        ASSERT_EQ(bytes.size(), 54 + stride * static_cast<std::size_t>(height));
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(readLe32(&bytes[2]), bytes.size());
        EXPECT_EQ(readLe32(&bytes[6]), 0u);
        EXPECT_EQ(readLe32(&bytes[10]), 54u);
        EXPECT_EQ(readLe32(&bytes[14]), 40u);
        EXPECT_EQ(static_cast<std::int32_t>(readLe32(&bytes[18])), width);
        EXPECT_EQ(static_cast<std::int32_t>(readLe32(&bytes[22])), height);
        EXPECT_EQ(readLe16(&bytes[26]), 1);
        EXPECT_EQ(readLe16(&bytes[28]), 24);
        EXPECT_EQ(readLe32(&bytes[30]), 0u);

        Bitmap image;
        ASSERT_TRUE(image.loadBmp(bytes));
        EXPECT_EQ(image.bitDepth(), 24);
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                ASSERT_EQ(image.getPixel(x, y), patternAt(x, y)) << "(" << x << ", " << y << ")";
            }
        }
    }

    std::vector<const fake::RecordedCall*> callsNamed(const std::string& name) const {
        std::vector<const fake::RecordedCall*> found;
        for (const auto& call : platform.calls) {
            if (call.name == name) found.push_back(&call);
        }
        return found;
    }

    FakePlatform platform;
};

TEST_F(CaptureTest, WindowPixelsBecomeABottomUp24BitBmp) {
    const struct {
        std::int32_t width;
        std::int32_t height;
    } sizes[] = {{800, 600}, {37, 23}, {1, 1}, {598, 565}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        const WindowHandle window = addPatternWindow(size.width, size.height);
        expectPatternBmp(captureWindow(platform, window), size.width, size.height);
        EXPECT_EQ(platform.liveGdiObjects(), 0u);
    }
}

// A read measures the window once and hands the rectangle to the capture:
// the capture copies a block of that rectangle's size and asks for no other;
// a rectangle that could not be had captures nothing.
TEST_F(CaptureTest, TheMeasuredRectangleIsTheOneCaptured) {
    const WindowHandle window = addPatternWindow(37, 23);
    expectPatternBmp(captureWindow(platform, window, Rect{100, 50, 130, 70}), 30, 20);
    EXPECT_TRUE(captureWindow(platform, window, std::nullopt).empty());
    EXPECT_EQ(platform.countCalls("GetWindowRect"), 0u);
    EXPECT_EQ(platform.liveGdiObjects(), 0u);
}

// A capture writes into the storage it is given, whatever that holds, wherever its capacity
// allows; a palette display's capture, whose size GDI reports first, or a smaller storage
// takes memory of its own. Either way the picture is the window's.
TEST_F(CaptureTest, WritesIntoTheStorageItIsGivenWhenItIsLargeEnough) {
    const WindowHandle window = addPatternWindow(37, 23);
    const std::optional<Rect> outer = Rect{0, 0, 37, 23};
    const std::size_t fileSize = captureWindow(platform, window).size();
    struct Case {
        const char* name;
        std::size_t storageSize;
        bool paletteDisplay;
        bool inPlace;
    };
    for (const Case& c : {Case{"the same size", fileSize, false, true}, Case{"larger", fileSize + 500, false, true},
                          Case{"smaller", fileSize / 2, false, false}, Case{"palette display", fileSize, true, false}}) {
        SCOPED_TRACE(c.name);
        platform.paletteDisplay = c.paletteDisplay;
        std::vector<std::uint8_t> storage(c.storageSize, 0xA5);
        storage.shrink_to_fit();
        const std::uint8_t* const address = storage.data();
        const std::vector<std::uint8_t> bytes = captureWindow(platform, window, outer, std::move(storage));
        expectPatternBmp(bytes, 37, 23);
        EXPECT_EQ(bytes.size(), fileSize);
        EXPECT_EQ(bytes.data() == address, c.inPlace);
    }
}

TEST_F(CaptureTest, SizeImageLeftZeroByGdiIsComputedFromTheRows) {
    platform.reportSizeImage = false;
    const WindowHandle window = addPatternWindow(37, 23);
    expectPatternBmp(captureWindow(platform, window), 37, 23);
}

TEST_F(CaptureTest, WindowZeroCapturesTheWholeScreen) {
    platform.screenWidth = 320;
    platform.screenHeight = 200;
    platform.screenPixels = patternPixels(320, 200);
    addPatternWindow(10, 10);  // a window on screen does not change what window 0 means

    expectPatternBmp(captureWindow(platform, 0), 320, 200);
    ASSERT_FALSE(callsNamed("GetDC").empty());
    EXPECT_EQ(callsNamed("GetDC").front()->args, (std::vector<std::intptr_t>{0}));
    EXPECT_EQ(platform.countCalls("GetWindowDC"), 0u);
    EXPECT_EQ(platform.countCalls("GetSystemMetrics"), 2u);
    EXPECT_EQ(platform.liveGdiObjects(), 0u);
}

TEST_F(CaptureTest, NotAWindowGivesNothingAndTouchesNoGdi) {
    const WindowHandle gone = addPatternWindow(20, 20);
    platform.removeWindow(gone);
    for (WindowHandle window : {WindowHandle{-1}, gone}) {
        SCOPED_TRACE(window);
        platform.calls.clear();
        EXPECT_TRUE(captureWindow(platform, window).empty());
        EXPECT_EQ(platform.callNames(), (std::vector<std::string>{"IsWindow"}));
    }
}

TEST_F(CaptureTest, CopiesTheWholeWindowRectangleFromItsOuterCorner) {
    const WindowHandle window = addPatternWindow(64, 48);
    captureWindow(platform, window);
    const auto blits = callsNamed("BitBlt");
    ASSERT_EQ(blits.size(), 1u);
    const std::vector<std::intptr_t>& a = blits.front()->args;  // destination, x, y, w, h, source, sx, sy, rop
    EXPECT_EQ(std::vector<std::intptr_t>(a.begin() + 1, a.begin() + 5), (std::vector<std::intptr_t>{0, 0, 64, 48}));
    EXPECT_EQ(std::vector<std::intptr_t>(a.begin() + 6, a.end()),
              (std::vector<std::intptr_t>{0, 0, static_cast<std::intptr_t>(win32::SRCCOPY)}));
    ASSERT_EQ(callsNamed("GetWindowDC").size(), 1u);
    EXPECT_EQ(callsNamed("GetWindowDC").front()->args.front(), window);

    // One GetDIBits for every row, in the memory context the copy was made in: the screen's
    // context is not fetched, and GDI is not asked to complete the header first.
    const auto conversions = callsNamed("GetDIBits");
    ASSERT_EQ(conversions.size(), 1u);
    ASSERT_EQ(callsNamed("DeleteDC").size(), 1u);
    EXPECT_EQ(conversions[0]->args[0], callsNamed("DeleteDC").front()->args[0]) << "the memory context";
    EXPECT_EQ(conversions[0]->args[3], 48);
    EXPECT_EQ(conversions[0]->args[4], 1);
    EXPECT_EQ(conversions[0]->args[5], static_cast<std::intptr_t>(win32::DIB_RGB_COLORS));
    EXPECT_EQ(platform.countCalls("GetDC"), 0u);
}

TEST_F(CaptureTest, PaletteDisplayConvertsThroughALogicalPaletteOfTheSystemEntries) {
    platform.paletteDisplay = true;
    const WindowHandle window = addPatternWindow(30, 20);
    expectPatternBmp(captureWindow(platform, window), 30, 20);

    const auto entries = callsNamed("GetSystemPaletteEntries");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front()->args[1], 0);    // first entry
    EXPECT_EQ(entries.front()->args[2], 255);  // entries 0 to 254
    const auto created = callsNamed("CreatePalette");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created.front()->args[0], 0x300);
    EXPECT_EQ(platform.countCalls("GetStockObject"), 0u);
    EXPECT_EQ(platform.countCalls("RealizePalette"), 1u);

    // Selected as a foreground palette into the screen context, then the old one selected back.
    const auto selections = callsNamed("SelectPalette");
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_NE(selections[0]->args[1], platform.getStockObject(win32::DEFAULT_PALETTE)) << "the created palette";
    EXPECT_EQ(selections[0]->args[2], 0);
    EXPECT_EQ(selections[1]->args[0], selections[0]->args[0]);
    EXPECT_EQ(selections[1]->args[1], platform.getStockObject(win32::DEFAULT_PALETTE))
        << "the screen's previous palette";
    EXPECT_EQ(platform.liveGdiObjects(), 0u) << "the created palette is deleted";

    // The conversion goes through the screen's context with the palette in it: first to have
    // GDI complete the header (no pixels), then every row.
    const auto conversions = callsNamed("GetDIBits");
    ASSERT_EQ(conversions.size(), 2u);
    EXPECT_EQ(conversions[0]->args[0], selections[0]->args[0]);
    EXPECT_EQ(conversions[0]->args[4], 0) << "no pixel buffer";
    EXPECT_EQ(conversions[1]->args[0], selections[0]->args[0]);
    EXPECT_EQ(conversions[1]->args[4], 1);
}

// Selecting and realizing the stock default palette changes no conversion to
// 24 bits, so other displays convert without touching palettes at all.
TEST_F(CaptureTest, OtherDisplaysConvertWithoutSelectingAPalette) {
    const WindowHandle window = addPatternWindow(30, 20);
    expectPatternBmp(captureWindow(platform, window), 30, 20);
    EXPECT_EQ(platform.countCalls("GetDeviceCaps"), 1u);
    for (const char* call : {"CreatePalette", "GetSystemPaletteEntries", "GetStockObject", "SelectPalette",
                             "RealizePalette"}) {
        EXPECT_EQ(platform.countCalls(call), 0u) << call;
    }
}

// Every way out of a capture, successful or not, releases what it obtained.
TEST_F(CaptureTest, EveryPathReleasesAllDeviceContextsBitmapsAndPalettes) {
    struct Case {
        std::string name;
        bool paletteDisplay;
        bool getDIBitsFails;
        std::int32_t width;
        std::int32_t height;
        bool expectImage;
    };
    const Case cases[] = {
        {"captured", false, false, 40, 30, true},
        {"captured on a palette display", true, false, 40, 30, true},
        {"conversion fails", false, true, 40, 30, false},
        {"conversion fails on a palette display", true, true, 40, 30, false},
        {"no width", false, false, 0, 30, false},
        {"no height", false, false, 40, 0, false},
        {"inverted rectangle", false, false, -40, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform fresh;
        fresh.paletteDisplay = c.paletteDisplay;
        fresh.getDIBitsFails = c.getDIBitsFails;
        FakeWindow window;
        window.rect = {10, 10, 10 + c.width, 10 + c.height};
        const WindowHandle handle = fresh.addWindow(window);

        EXPECT_EQ(!captureWindow(fresh, handle).empty(), c.expectImage);
        EXPECT_EQ(fresh.liveGdiObjects(), 0u);
        EXPECT_EQ(fresh.countCalls("ReleaseDC"), fresh.countCalls("GetWindowDC") + fresh.countCalls("GetDC"));
        EXPECT_EQ(fresh.countCalls("SelectPalette") % 2, 0u) << "every palette selection is undone";
    }
}

TEST_F(CaptureTest, FailedConversionGivesNothing) {
    platform.getDIBitsFails = true;
    const WindowHandle window = addPatternWindow(30, 20);
    EXPECT_TRUE(captureWindow(platform, window).empty());
    Bitmap image;
    EXPECT_FALSE(image.loadBmp(captureWindow(platform, window)));
    EXPECT_EQ(platform.liveGdiObjects(), 0u);
}

}  // namespace
}  // namespace morvish
