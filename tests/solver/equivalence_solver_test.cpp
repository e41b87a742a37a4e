// The fast link test and elimination burst against their literal transcriptions
// on thousands of seeded random boards: the same answers, the same pairs
// removed, the same messages and timer calls in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fake/fake_platform.h"
#include "solver/burst.h"
#include "solver/link_test.h"
#include "solver/literal_burst.h"
#include "solver/literal_link_test.h"

namespace morvish {
namespace {

// Unoptimised (sanitizer) builds run a fortieth of the boards, so that the
// suite stays quick there; optimised builds run them all.
constexpr int scaled(int count) {
#ifdef __OPTIMIZE__
    return count;
#else
    return count / 40 > 0 ? count / 40 : 1;
#endif
}

std::int32_t uniform(std::mt19937& random, std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
}

// Which numbers the tiles carry: the reader hands out 1, 2, 3 ...; any
// positive number is a type to the solver, so other numbers must work the same.
enum class TypeNumbers { Counting, Scattered };

struct BoardRecipe {
    double density;     // share of cells holding a tile
    std::int32_t types; // how many kinds
    bool inPairs;       // every kind an even number of times, as the game deals them
    TypeNumbers numbers;
    double hidden;      // share of the other cells that are hidden
};

std::int32_t typeNumber(std::int32_t kind, TypeNumbers numbers) {
    if (numbers == TypeNumbers::Counting) return kind;
    static const std::int32_t kScattered[] = {7, 1000, 2147483647, 1 << 30, 512, 3, 65536, 1};
    return kScattered[kind % 8] ^ (kind / 8) * 997;  // positive, and below kOneOffTypes
}

// The literal burst knows no hidden cells; to it a hidden cell is what it is
// to the program: in every path's way and never paired, so a tile whose type
// no other cell has. These numbers are used by no other tile.
constexpr std::int32_t kOneOffTypes = 1000000;

std::int32_t asLiteralSeesIt(std::int32_t index, std::int32_t typeId) {
    return typeId == kHiddenCell ? kOneOffTypes + index : typeId;
}

Board withHiddenCellsAsOneOffTiles(const Board& board) {
    Board seen = board;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        seen.cell(index).typeId = asLiteralSeesIt(index, board.cell(index).typeId);
    }
    return seen;
}

BoardRecipe randomRecipe(std::mt19937& random) {
    static const double kDensities[] = {0.05, 0.2, 0.4, 0.6, 0.75, 0.85, 0.92, 0.96, 1.0};
    BoardRecipe recipe{};
    recipe.density = kDensities[uniform(random, 0, 8)];
    recipe.types = uniform(random, 1, 60);
    recipe.inPairs = uniform(random, 0, 3) != 0;
    recipe.numbers = uniform(random, 0, 4) == 0 ? TypeNumbers::Scattered : TypeNumbers::Counting;
    static const double kHiddenShares[] = {0.0, 0.0, 0.1, 0.5};
    recipe.hidden = kHiddenShares[uniform(random, 0, 3)];
    return recipe;
}

std::unique_ptr<Board> randomBoard(std::mt19937& random, const BoardRecipe& recipe) {
    auto board = std::make_unique<Board>();
    std::vector<std::int32_t> cells;
    for (std::int32_t index = 1; index <= kCellCount; ++index) cells.push_back(index);
    std::shuffle(cells.begin(), cells.end(), random);
    auto tiles = static_cast<std::size_t>(recipe.density * kCellCount + 0.5);
    if (recipe.inPairs) tiles &= ~std::size_t{1};
    for (std::size_t i = 0; i < tiles; ++i) {
        const bool secondOfPair = recipe.inPairs && i % 2 == 1;
        const std::int32_t kind =
            secondOfPair ? 0 : uniform(random, 1, recipe.types);  // the pair's second tile copies the first
        Cell& cell = board->cell(cells[i]);
        cell.typeId = secondOfPair ? board->cell(cells[i - 1]).typeId : typeNumber(kind, recipe.numbers);
        cell.image = TileImage(3, static_cast<std::uint8_t>(cells[i]));
    }
    const auto hidden = static_cast<std::size_t>(recipe.hidden * static_cast<double>(cells.size() - tiles) + 0.5);
    for (std::size_t i = tiles; i < tiles + hidden; ++i) board->cell(cells[i]).typeId = kHiddenCell;
    return board;
}

std::string describe(const BoardRecipe& recipe, int boardNumber) {
    return "board " + std::to_string(boardNumber) + " (density " + std::to_string(recipe.density) + ", " +
           std::to_string(recipe.types) + " types" + (recipe.inPairs ? ", in pairs" : "") +
           (recipe.numbers == TypeNumbers::Scattered ? ", scattered numbers" : "") +
           (recipe.hidden > 0 ? ", hidden share " + std::to_string(recipe.hidden) : "") + ")";
}

// --- canLink

TEST(EquivalenceLinkTest, CanLinkAnswersLikeTheThreeLiteralTests) {
    std::mt19937 random(7001);
    int linked = 0;
    int total = 0;
    for (int boardNumber = 0; boardNumber < scaled(2000); ++boardNumber) {
        const BoardRecipe recipe = randomRecipe(random);
        const std::unique_ptr<Board> board = randomBoard(random, recipe);
        for (int pair = 0; pair < 40; ++pair) {
            const CellPos first{uniform(random, 1, kColumns), uniform(random, 1, kRows)};
            // Mostly two tiles, as the burst asks; sometimes an empty end or the same cell twice.
            CellPos second{uniform(random, 1, kColumns), uniform(random, 1, kRows)};
            if (pair % 10 == 9) second = first;
            const bool expected = literal::canLink(*board, first, second);
            ASSERT_EQ(canLink(*board, first, second), expected)
                << describe(recipe, boardNumber) << ", (" << first.column << ", " << first.row << ") - ("
                << second.column << ", " << second.row << ")";
            linked += expected;
            ++total;
        }
    }
    // Both answers must be common, or the agreement means little.
    EXPECT_GT(linked, total / 10);
    EXPECT_LT(linked, total - total / 10);
}

// Every pair of tiles of a few boards, the dense ones above all, where the
// first tiles of a pass are shut in and the rare paths wind around them.
TEST(EquivalenceLinkTest, EveryPairOfTilesOnDenseBoards) {
    std::mt19937 random(7002);
    for (int boardNumber = 0; boardNumber < scaled(12); ++boardNumber) {
        const BoardRecipe recipe{0.7 + 0.05 * (boardNumber % 6), 1, false, TypeNumbers::Counting,
                                 boardNumber % 2 == 0 ? 0.0 : 0.3};
        const std::unique_ptr<Board> board = randomBoard(random, recipe);
        for (std::int32_t a = 1; a <= kCellCount; ++a) {
            if (board->cell(a).typeId == 0) continue;
            for (std::int32_t b = a + 1; b <= kCellCount; ++b) {
                if (board->cell(b).typeId == 0) continue;
                const CellPos first{(a - 1) % kColumns + 1, (a - 1) / kColumns + 1};
                const CellPos second{(b - 1) % kColumns + 1, (b - 1) / kColumns + 1};
                ASSERT_EQ(canLink(*board, first, second), literal::canLink(*board, first, second))
                    << describe(recipe, boardNumber) << ", cells " << a << " and " << b;
            }
        }
    }
}

// --- the burst

// A game window and the timer control's window on a fake platform, over a copy
// of one board; the literal and the fast burst each get one, the literal one
// with its hidden cells as one-off tiles.
enum class Burst { Literal, Fast };

struct BurstRun {
    BurstRun(const Board* board, Burst burst) {
        fake::FakeWindow game;
        game.clientOrigin = {300, 200};
        state.targetWindow = platform.addWindow(game);
        state.burstTimer.window = platform.addWindow(fake::FakeWindow{});
        if (board) {
            state.board = std::make_unique<Board>(burst == Burst::Literal ? withHiddenCellsAsOneOffTiles(*board) : *board);
        }
    }

    bool timerRunning() const { return state.burstTimer.period != 0; }

    fake::FakePlatform platform;
    SolverState state;
};

std::vector<std::int32_t> typeIds(const SolverState& state) {
    std::vector<std::int32_t> ids;
    if (!state.board) return ids;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        ids.push_back(asLiteralSeesIt(index, state.board->cell(index).typeId));
    }
    return ids;
}

std::vector<TileImage> images(const SolverState& state) {
    std::vector<TileImage> result;
    for (std::int32_t index = 1; index <= kCellCount; ++index) {
        result.push_back(state.board->cell(index).image.value_or(TileImage{}));
    }
    return result;
}

// Every call through the seam with its arguments, one line each.
std::vector<std::string> callLog(const fake::FakePlatform& platform) {
    std::vector<std::string> log;
    for (const fake::RecordedCall& call : platform.calls) {
        std::string line = call.name + "(";
        for (const std::intptr_t arg : call.args) line += std::to_string(arg) + ",";
        log.push_back(line + call.text + ")");
    }
    return log;
}

// What the two runs did since the last check must be the same; the records
// are then cleared, so that each check looks at one step.
void expectSameEffects(BurstRun& literalRun, BurstRun& fastRun, const std::string& where) {
    ASSERT_EQ(fastRun.platform.posted, literalRun.platform.posted) << where;
    ASSERT_EQ(callLog(fastRun.platform), callLog(literalRun.platform)) << where;
    ASSERT_EQ(typeIds(fastRun.state), typeIds(literalRun.state)) << where;
    ASSERT_EQ(fastRun.state.burstTimer.period, literalRun.state.burstTimer.period) << where;
    ASSERT_EQ(fastRun.platform.timers, literalRun.platform.timers) << where;
    for (BurstRun* run : {&literalRun, &fastRun}) {
        run->platform.posted.clear();
        run->platform.calls.clear();
    }
}

TEST(EquivalenceBurstTest, PassByPassOnRandomBoards) {
    std::mt19937 random(7003);
    for (int boardNumber = 0; boardNumber < scaled(600); ++boardNumber) {
        const BoardRecipe recipe = randomRecipe(random);
        const std::unique_ptr<Board> board = randomBoard(random, recipe);
        BurstRun literalRun(board.get(), Burst::Literal);
        BurstRun fastRun(board.get(), Burst::Fast);
        armBurstTimer(literalRun.platform, literalRun.state);
        armBurstTimer(fastRun.platform, fastRun.state);

        for (int pass = 1; literalRun.timerRunning(); ++pass) {
            literal::runEliminationPass(literalRun.platform, literalRun.state);
            runEliminationPass(fastRun.platform, fastRun.state);
            expectSameEffects(literalRun, fastRun, describe(recipe, boardNumber) + ", pass " + std::to_string(pass));
            ASSERT_LE(pass, kCellCount / 2 + 1) << "a pass removes a pair or stops the timer";
        }
        ASSERT_EQ(images(fastRun.state), images(literalRun.state)) << "the images stay as they were";
    }
}

TEST(EquivalenceBurstTest, TickByTickOnRandomBoards) {
    std::mt19937 random(7004);
    int ticks = 0;
    for (int boardNumber = 0; boardNumber < scaled(1000); ++boardNumber) {
        const BoardRecipe recipe = randomRecipe(random);
        const std::unique_ptr<Board> board = randomBoard(random, recipe);
        BurstRun literalRun(board.get(), Burst::Literal);
        BurstRun fastRun(board.get(), Burst::Fast);
        // Mostly armed by a trigger; sometimes a tick arrives with the timer already stopped.
        if (boardNumber % 7 != 0) {
            armBurstTimer(literalRun.platform, literalRun.state);
            armBurstTimer(fastRun.platform, fastRun.state);
        }
        for (int tick = 1; tick <= 4; ++tick) {
            literal::onBurstTick(literalRun.platform, literalRun.state);
            onBurstTick(fastRun.platform, fastRun.state);
            ++ticks;
            expectSameEffects(literalRun, fastRun, describe(recipe, boardNumber) + ", tick " + std::to_string(tick));
            if (!literalRun.timerRunning()) break;
        }
        ASSERT_EQ(images(fastRun.state), images(literalRun.state)) << "the images stay as they were";
    }
    EXPECT_GT(ticks, scaled(1000)) << "dense boards need more than one tick";
}

TEST(EquivalenceBurstTest, TicksWithoutABoardOrWithAnEmptyOne) {
    for (const bool withBoard : {false, true}) {
        SCOPED_TRACE(withBoard ? "empty board" : "no board");
        Board empty;
        BurstRun literalRun(withBoard ? &empty : nullptr, Burst::Literal);
        BurstRun fastRun(withBoard ? &empty : nullptr, Burst::Fast);
        armBurstTimer(literalRun.platform, literalRun.state);
        armBurstTimer(fastRun.platform, fastRun.state);
        literal::onBurstTick(literalRun.platform, literalRun.state);
        onBurstTick(fastRun.platform, fastRun.state);
        literal::runEliminationPass(literalRun.platform, literalRun.state);
        runEliminationPass(fastRun.platform, fastRun.state);
        expectSameEffects(literalRun, fastRun, "after a tick and a pass");
        EXPECT_FALSE(fastRun.timerRunning());
    }
}

}  // namespace
}  // namespace morvish
