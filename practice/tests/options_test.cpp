/*
 * Tests command-line parsing: the defaults, every option read in one call, the window-frame flags
 * in any order, a map or a board file in place of random tiles, and a table of rejected inputs
 * whose error must contain a given fragment. parseOptions returns an OptionsParse carrying ok,
 * error, the options and a logPath of its own that is filled even when a later option fails.
 * usageText must mention every option the parser accepts.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace practice {
namespace {

using Args = std::vector<std::string>;

TEST(Options, DefaultsWithoutArguments) {
    // With no arguments, seed is an empty optional, so no fixed seed is given; the other fields
    // take fixed defaults.
    const OptionsParse parse = parseOptions({});
    ASSERT_TRUE(parse.ok);
    EXPECT_FALSE(parse.options.seed);
    EXPECT_EQ(parse.options.types, 24);
    EXPECT_EQ(parse.options.tiles, 176);
    EXPECT_EQ(parse.options.left, 0);
    EXPECT_EQ(parse.options.top, 0);
    EXPECT_EQ(parse.options.width, 800);
    EXPECT_EQ(parse.options.height, 600);
    EXPECT_EQ(parse.options.frame, WindowFrame::Frameless);
    EXPECT_TRUE(parse.options.mapName.empty());
    EXPECT_TRUE(parse.options.boardPath.empty());
    EXPECT_TRUE(parse.options.logPath.empty());
    EXPECT_EQ(parse.options.repaintLagMs, 0);
}

TEST(Options, ReadsEveryOption) {
    // --pos and --size each take two values, and --pos accepts a negative left edge.
    const OptionsParse parse = parseOptions({"--seed", "4294967295", "--types", "40", "--tiles", "208", "--log",
                                             "C:\\t\\p.log", "--pos", "-20", "300", "--size", "300", "200", "--framed",
                                             "--repaint-lag", "250"});
    ASSERT_TRUE(parse.ok) << parse.error;
    // 4294967295 is the largest 32-bit unsigned value and is accepted; the table below rejects
    // 4294967296.
    EXPECT_EQ(*parse.options.seed, 4294967295u);
    EXPECT_EQ(parse.options.types, 40);
    EXPECT_EQ(parse.options.tiles, 208);
    EXPECT_EQ(parse.options.logPath, "C:\\t\\p.log");
    EXPECT_EQ(parse.options.left, -20);
    EXPECT_EQ(parse.options.top, 300);
    EXPECT_EQ(parse.options.width, 300);
    EXPECT_EQ(parse.options.height, 200);
    EXPECT_EQ(parse.options.frame, WindowFrame::Framed);
    EXPECT_EQ(parse.options.repaintLagMs, 250);
}

// The window is frameless by default; --framed together with --resizable gives FramedResizable
// whichever flag comes first.
TEST(Options, TheWindowsFrame) {
    const struct {
        Args args;
        WindowFrame frame;
    } cases[] = {{{}, WindowFrame::Frameless},
                 {{"--frameless"}, WindowFrame::Frameless},
                 {{"--framed"}, WindowFrame::Framed},
                 {{"--framed", "--resizable"}, WindowFrame::FramedResizable},
                 {{"--resizable", "--framed"}, WindowFrame::FramedResizable}};
    for (const auto& c : cases) {
        const OptionsParse parse = parseOptions(c.args);
        ASSERT_TRUE(parse.ok) << parse.error;
        EXPECT_EQ(parse.options.frame, c.frame) << ::testing::PrintToString(c.args);
    }
}

// A map deals one tile on each of its cells, with the seed and types given.
TEST(Options, AMapSetsTheTilesAndTakesSeedAndTypes) {
    // The map sets the tile count to its own count, 92 for diamond here, however the other options
    // are ordered, while --types and --seed are kept.
    const OptionsParse parse = parseOptions({"--types", "9", "--map", "diamond", "--seed", "5"});
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(parse.options.mapName, "diamond");
    EXPECT_EQ(parse.options.tiles, 92);
    EXPECT_EQ(parse.options.types, 9);
    EXPECT_EQ(*parse.options.seed, 5u);
}

TEST(Options, BoardFileAlone) {
    const OptionsParse parse = parseOptions({"--board", "layouts/few.txt"});
    ASSERT_TRUE(parse.ok);
    EXPECT_EQ(parse.options.boardPath, "layouts/few.txt");
}

struct BadArgs {
    Args args;
    const char* errorFragment;
};

class BadOptions : public ::testing::TestWithParam<BadArgs> {};

// Only a fragment of the error is checked, so the text around it may change freely.
TEST_P(BadOptions, AreRejectedNamingTheOption) {
    const OptionsParse parse = parseOptions(GetParam().args);
    EXPECT_FALSE(parse.ok);
    EXPECT_NE(parse.error.find(GetParam().errorFragment), std::string::npos) << parse.error;
}

// Among these, 175 tiles fails for being odd, while 210 and 0 are out of range. --pos with one
// value is reported as missing a value. --board excludes --seed, --tiles and --map, and --map
// excludes --tiles, each in either order.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadOptions,
    ::testing::Values(BadArgs{{"--bogus"}, "Unknown option \"--bogus\""},
                      BadArgs{{"--seed"}, "--seed needs a value"},
                      BadArgs{{"--seed", "-1"}, "--seed expects"},
                      BadArgs{{"--seed", "4294967296"}, "--seed expects"},
                      BadArgs{{"--seed", "12abc"}, "\"12abc\""},
                      BadArgs{{"--tiles", "175"}, "even"},
                      BadArgs{{"--tiles", "210"}, "--tiles expects"},
                      BadArgs{{"--tiles", "0"}, "--tiles expects"},
                      BadArgs{{"--types", "0"}, "--types expects"},
                      BadArgs{{"--pos", "10"}, "--pos needs a value"},
                      BadArgs{{"--size", "20", "20"}, "--size width expects"},
                      BadArgs{{"--size", "640", "x"}, "--size height expects"},
                      BadArgs{{"--board", "b.txt", "--seed", "3"}, "cannot be combined"},
                      BadArgs{{"--tiles", "20", "--board", "b.txt"}, "cannot be combined"},
                      BadArgs{{"--map", "frame", "--board", "b.txt"}, "cannot be combined"},
                      BadArgs{{"--board", "b.txt", "--map", "frame"}, "cannot be combined"},
                      BadArgs{{"--map", "frame", "--tiles", "20"}, "cannot be combined with --tiles"},
                      BadArgs{{"--tiles", "20", "--map", "frame"}, "cannot be combined with --tiles"},
                      BadArgs{{"--map", "spiral"}, "no map \"spiral\"; the maps are frame, diamond"},
                      BadArgs{{"--map"}, "--map needs a value"},
                      BadArgs{{"--frameless", "--framed"}, "cannot be combined"},
                      BadArgs{{"--resizable"}, "--resizable needs --framed"},
                      BadArgs{{"--frameless", "--resizable"}, "--resizable needs --framed"},
                      BadArgs{{"--repaint-lag"}, "--repaint-lag needs a value"},
                      BadArgs{{"--repaint-lag", "-1"}, "--repaint-lag expects a whole number from 0 to 10000"},
                      BadArgs{{"--repaint-lag", "10001"}, "--repaint-lag expects"},
                      BadArgs{{"--repaint-lag", "1.5"}, "\"1.5\""}));

// Each option the parser accepts must appear in the usage text, so the help cannot drop one.
TEST(Options, TheUsageNamesEveryOption) {
    for (const char* name : {"--seed", "--types", "--tiles", "--map", "--board", "--log", "--pos", "--size",
                             "--frameless", "--framed", "--resizable", "--repaint-lag"}) {
        EXPECT_NE(usageText().find(name), std::string::npos) << name;
    }
}

// --log is read before --tiles 7 fails for being odd, and the path still comes back in
// parse.logPath even though ok is false.
TEST(Options, KeepsTheLogPathWhenALaterOptionFails) {
    const OptionsParse parse = parseOptions({"--log", "p.log", "--tiles", "7"});
    EXPECT_FALSE(parse.ok);
    EXPECT_EQ(parse.logPath, "p.log");
}

}  // namespace
}  // namespace practice
