/*
 * Tests the board text format. Parsing takes 11 rows of 19 numbers and skips comments, blank lines
 * and carriage returns, and each kind of bad input is rejected with an error naming the reason.
 * The odd-count report is checked, and so is the round trip from formatRow back through the
 * parser.
 */
#include "board_text.h"

#include <gtest/gtest.h>

#include <string>

namespace practice {
namespace {

// Builds a row of `count` numbers, `first` and then zeros; for example, rowOf("3", 3) gives "3 0
// 0\n".
std::string rowOf(const std::string& first, int count = kColumns) {
    std::string line = first;
    for (int i = 1; i < count; ++i) line += " 0";
    return line + "\n";
}

// Gives `rows` lines, the first one as given and the others all zeros.
std::string boardOf(int rows, const std::string& firstRow = rowOf("3")) {
    std::string text = firstRow;
    for (int i = 1; i < rows; ++i) text += rowOf("0");
    return text;
}

TEST(BoardText, ReadsRowsAndSkipsCommentsBlankLinesAndCarriageReturns) {
    std::string text = "# a comment\n\n";
    text += "1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 7\r\n";
    // Row 6 starts with spaces, so leading blanks must be accepted.
    for (int i = 2; i <= kRows; ++i) text += (i == 6 ? "   " : "") + rowOf("0");
    text += "\n# trailing comment\n";
    const BoardParse parse = parseBoardText(text);
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(parse.grid.at({1, 1}), 1);
    EXPECT_EQ(parse.grid.at({2, 1}), 2);
    EXPECT_EQ(parse.grid.at({19, 1}), 7);
    EXPECT_EQ(parse.grid.tileCount(), 3);
}

struct BadBoard {
    const char* name;
    std::string text;
    const char* errorFragment;
};

class BadBoards : public ::testing::TestWithParam<BadBoard> {};

TEST_P(BadBoards, AreRejectedWithTheReason) {
    const BoardParse parse = parseBoardText(GetParam().text);
    EXPECT_FALSE(parse.ok);
    // The check only asks that the error contains the fragment, so the rest of the wording may
    // change.
    EXPECT_NE(parse.error.find(GetParam().errorFragment), std::string::npos) << parse.error;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadBoards,
    ::testing::Values(BadBoard{"empty", "", "found 0"},
                      BadBoard{"too few rows", boardOf(10), "found 10"},
                      BadBoard{"too many rows", boardOf(12), "line 12: more than 11"},
                      BadBoard{"short row", boardOf(11, rowOf("1", 18)), "line 1: expected 19 numbers, found 18"},
                      BadBoard{"long row", boardOf(11, rowOf("1", 20)), "found more"},
                      BadBoard{"negative", boardOf(11, rowOf("-1")), "\"-1\" is not a tile type"},
                      BadBoard{"word", boardOf(11, rowOf("x")), "\"x\" is not a tile type"},
                      BadBoard{"huge", boardOf(11, rowOf("10000")), "\"10000\""},
                      BadBoard{"binary", std::string("\x01\x02\xff", 3), "not a tile type"}),
    [](const ::testing::TestParamInfo<BadBoard>& info) {
        // Test names cannot hold spaces, so each space becomes an underscore.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(BoardText, ReportsTypesWithOddCounts) {
    Grid grid;
    grid.set({1, 1}, 4);
    grid.set({2, 1}, 4);
    grid.set({3, 1}, 2);
    grid.set({4, 1}, 9);
    grid.set({5, 1}, 9);
    grid.set({6, 1}, 9);
    const auto odd = oddTypeCounts(grid);
    ASSERT_EQ(odd.size(), 2u);
    // Gives (type, count) pairs in type order: type 2 once, type 9 three times; type 4, with two
    // tiles, is left out.
    EXPECT_EQ(odd[0], (std::pair<int, int>{2, 1}));
    EXPECT_EQ(odd[1], (std::pair<int, int>{9, 3}));
    EXPECT_EQ(distinctTypeCount(grid), 3);
}

TEST(BoardText, FormattedRowsReadBackAsTheSameBoard) {
    Grid grid;
    grid.set({1, 1}, 12);
    grid.set({19, 11}, 3);
    // A four-digit type checks that wide numbers also read back.
    grid.set({7, 5}, 9999);
    std::string text;
    for (int row = 1; row <= kRows; ++row) text += formatRow(grid, row) + "\n";
    const BoardParse parse = parseBoardText(text);
    ASSERT_TRUE(parse.ok) << parse.error;
    EXPECT_EQ(parse.grid, grid);
}

}  // namespace
}  // namespace practice
