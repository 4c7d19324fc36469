// The 16-bit codes of hand values and the tile scores the pair tallies
// compare them with: codes keep the order of every value the evaluator
// makes, and a tile's scores equal 1 + sign(a - b) summed over its packed
// values.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/cards/mask.h"
#include "engine/equity/matchups/code_tiles.h"
#include "engine/equity/matchups/value_codes.h"
#include "engine/eval/evaluator.h"
#include "tests/cpp/hand_enumeration.h"

using namespace ruvok;

namespace {

// Every distinct value of a five-card hand, ascending; the best five of six
// or seven cards is one of them.
const std::vector<PackedHandValue>& every_hand_value() {
    static const std::vector<PackedHandValue> values = [] {
        std::vector<PackedHandValue> out;
        test::for_each_hand(5, [&](CardMask mask) { out.push_back(evaluate_mask_unchecked(mask)); });
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }();
    return values;
}

TEST(EquityValueCodes, KeepTheOrderOfEveryHandValue) {
    const std::vector<PackedHandValue>& values = every_hand_value();
    ASSERT_EQ(values.size(), 7462U);  // the distinct five-card hands
    EXPECT_EQ(value_code(0), 0);
    ValueCode previous = value_code(0);
    for (const PackedHandValue value : values) {
        const ValueCode code = value_code(value);
        EXPECT_GT(code, previous) << std::hex << value;
        EXPECT_LT(code, 32768) << std::hex << value;
        previous = code;
    }
}

TEST(EquityValueCodes, ManyAtOnceAreEachOneRaisedByTheBias) {
    // Every value and a few zeros, shuffled, over a length that leaves a
    // tail after whole vectors.
    std::vector<PackedHandValue> values = every_hand_value();
    values.insert(values.end(), 5, 0);
    std::mt19937_64 rng(11);
    std::shuffle(values.begin(), values.end(), rng);
    ASSERT_NE(values.size() % 16, 0U);
    for (const ValueCode bias : {0, 1}) {
        std::vector<ValueCode> codes(values.size());
        value_codes(values.data(), values.size(), bias, codes.data());
        for (std::size_t j = 0; j < values.size(); ++j) {
            ASSERT_EQ(codes[j], value_code(values[j]) + bias) << "bias " << bias << " at " << j;
        }
    }
}

// One tile: the cells of some heroes and of a villain, 0 where the combo
// touches the board.
struct Tile {
    std::vector<std::vector<PackedHandValue>> heroes;
    std::vector<PackedHandValue> villain;
};

// What each hero scores: two per board it wins, one per tie, a cell of 0
// below every hand.
std::vector<std::uint32_t> expected_scores(const Tile& tile) {
    std::vector<std::uint32_t> scores(tile.heroes.size(), 0);
    for (std::size_t k = 0; k < tile.heroes.size(); ++k) {
        for (std::size_t j = 0; j < tile.villain.size(); ++j) {
            const PackedHandValue a = tile.heroes[k][j];
            const PackedHandValue b = tile.villain[j];
            scores[k] += a > b ? 2 : a == b ? 1 : 0;
        }
    }
    return scores;
}

// The scores through codes, each added to a start of 1000, with the heroes
// played in reverse order of their rows.
std::vector<std::uint32_t> tile_scores(const Tile& tile) {
    const std::size_t n = tile.villain.size();
    std::vector<TileCodes> heroes(tile.heroes.size());
    std::vector<std::uint32_t> rows;
    for (std::size_t k = 0; k < tile.heroes.size(); ++k) {
        hero_tile(tile.heroes[k].data(), n, heroes[k]);
        rows.insert(rows.begin(), static_cast<std::uint32_t>(k));
    }
    // Codes from an earlier, longer tile stay past the last board.
    TileCodes villain{};
    const std::vector<PackedHandValue> longer(TILE_BOARDS, every_hand_value().back());
    villain_tile(longer.data(), longer.size(), villain);
    villain_tile(tile.villain.data(), n, villain);
    std::vector<std::uint32_t> scores(rows.size(), 1000);
    add_tile_scores(heroes.data(), rows, villain, n, scores.data());
    std::vector<std::uint32_t> by_hero(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) by_hero[rows[i]] = scores[i] - 1000;
    return by_hero;
}

// A tile of n boards from values, with ties, zeros on either side, and each
// hero above and below the villain.
Tile random_tile(std::size_t heroes, std::size_t n, std::mt19937_64& rng) {
    const std::vector<PackedHandValue>& values = every_hand_value();
    std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
    std::uniform_int_distribution<int> kind(0, 5);
    Tile tile;
    tile.villain.resize(n);
    tile.heroes.assign(heroes, std::vector<PackedHandValue>(n));
    for (std::size_t j = 0; j < n; ++j) {
        tile.villain[j] = kind(rng) == 0 ? 0 : values[pick(rng)];
        for (auto& hero : tile.heroes) {
            switch (kind(rng)) {
                case 0: hero[j] = 0; break;
                case 1: hero[j] = tile.villain[j]; break;
                default: hero[j] = values[pick(rng)]; break;
            }
        }
    }
    return tile;
}

struct TileShape {
    std::size_t heroes;
    std::size_t boards;
};

class TileScores : public ::testing::TestWithParam<TileShape> {};

TEST_P(TileScores, AreOnePlusTheSignSummed) {
    const TileShape shape = GetParam();
    std::mt19937_64 rng(shape.heroes * 1000 + shape.boards);
    for (int round = 0; round < 20; ++round) {
        const Tile tile = random_tile(shape.heroes, shape.boards, rng);
        EXPECT_EQ(tile_scores(tile), expected_scores(tile)) << "round " << round;
    }
}

// Boards short of, at and past a vector; heroes short of, at and past a pass.
INSTANTIATE_TEST_SUITE_P(Shapes, TileScores,
                         ::testing::Values(TileShape{4, 1}, TileShape{4, 31}, TileShape{4, 32}, TileShape{4, 33},
                                           TileShape{1, 200}, TileShape{7, 256}, TileShape{9, 100}));

TEST(EquityTileScores, ReachTheirExtremes) {
    const std::vector<PackedHandValue>& values = every_hand_value();
    const PackedHandValue lowest = values.front();
    const PackedHandValue highest = values.back();
    constexpr std::size_t n = TILE_BOARDS;
    struct Case {
        PackedHandValue hero, villain;
        std::uint32_t score;
    };
    // Every board won, tied or lost, with zeros on either side.
    const std::array<Case, 8> cases = {{
        {highest, lowest, 2 * n},
        {lowest, highest, 0},
        {highest, highest, n},
        {lowest, lowest, n},
        {lowest, 0, 2 * n},
        {0, lowest, 0},
        {0, 0, n},
        {highest, 0, 2 * n},
    }};
    for (const Case& c : cases) {
        Tile tile;
        tile.villain.assign(n, c.villain);
        tile.heroes.assign(4, std::vector<PackedHandValue>(n, c.hero));
        EXPECT_EQ(tile_scores(tile), std::vector<std::uint32_t>(4, c.score))
            << std::hex << c.hero << " vs " << c.villain;
    }
}

}  // namespace
