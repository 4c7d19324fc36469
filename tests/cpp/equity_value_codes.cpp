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
#include "engine/equity/code_tiles.h"
#include "engine/equity/value_codes.h"
#include "engine/eval/evaluator.h"

using namespace ruvok;

namespace {

// Every distinct value of a five-card hand, ascending; the best five of six
// or seven cards is one of them.
const std::vector<PackedHandValue>& every_hand_value() {
    static const std::vector<PackedHandValue> values = [] {
        std::vector<PackedHandValue> out;
        for (int a = 0; a < CARD_COUNT; ++a)
            for (int b = a + 1; b < CARD_COUNT; ++b)
                for (int c = b + 1; c < CARD_COUNT; ++c)
                    for (int d = c + 1; d < CARD_COUNT; ++d)
                        for (int e = d + 1; e < CARD_COUNT; ++e) {
                            const CardMask mask = CardMask{1} << a | CardMask{1} << b | CardMask{1} << c |
                                                  CardMask{1} << d | CardMask{1} << e;
                            out.push_back(evaluate_mask_unchecked(mask));
                        }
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

// One tile: the cells of HERO_LANES heroes and of a villain, 0 where the
// combo touches the board.
struct Tile {
    std::array<std::vector<PackedHandValue>, HERO_LANES> heroes;
    std::vector<PackedHandValue> villain;
};

// What each hero scores: two per board it wins, one per tie, a cell of 0
// below every hand.
std::array<std::uint32_t, HERO_LANES> expected_scores(const Tile& tile) {
    std::array<std::uint32_t, HERO_LANES> scores{};
    for (std::size_t k = 0; k < HERO_LANES; ++k) {
        for (std::size_t j = 0; j < tile.villain.size(); ++j) {
            const PackedHandValue a = tile.heroes[k][j];
            const PackedHandValue b = tile.villain[j];
            scores[k] += a > b ? 2 : a == b ? 1 : 0;
        }
    }
    return scores;
}

std::array<std::uint32_t, HERO_LANES> tile_scores(const Tile& tile) {
    const std::size_t n = tile.villain.size();
    std::array<std::vector<ValueCode>, HERO_LANES> hero_codes;
    std::array<const ValueCode*, HERO_LANES> rows{};
    for (std::size_t k = 0; k < HERO_LANES; ++k) {
        // Spare room past the tile shows any read beyond it.
        hero_codes[k].assign(tile_codes(n) + CODE_LANES, 0x5A5A);
        hero_tile(tile.heroes[k].data(), n, hero_codes[k].data());
        rows[k] = hero_codes[k].data();
    }
    std::vector<ValueCode> villain_codes(tile_codes(n) + CODE_LANES, 0x5A5A);
    villain_tile(tile.villain.data(), n, villain_codes.data());
    std::array<std::uint32_t, HERO_LANES> scores{};
    score_tile(rows, villain_codes.data(), n, scores);
    return scores;
}

// A tile of n boards from values, with ties, zeros on either side, and each
// hero above and below the villain.
Tile random_tile(std::size_t n, std::mt19937_64& rng) {
    const std::vector<PackedHandValue>& values = every_hand_value();
    std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
    std::uniform_int_distribution<int> kind(0, 5);
    Tile tile;
    tile.villain.resize(n);
    for (auto& hero : tile.heroes) hero.resize(n);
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

class TileScores : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TileScores, AreOnePlusTheSignSummed) {
    std::mt19937_64 rng(GetParam());
    for (int round = 0; round < 20; ++round) {
        const Tile tile = random_tile(GetParam(), rng);
        EXPECT_EQ(tile_scores(tile), expected_scores(tile)) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, TileScores, ::testing::Values(1, 31, 32, 33, 200, 256));

TEST(EquityTileScores, ReachTheirExtremes) {
    const std::vector<PackedHandValue>& values = every_hand_value();
    const PackedHandValue lowest = values.front();
    const PackedHandValue highest = values.back();
    constexpr std::size_t n = 256;
    const auto filled = [](PackedHandValue value) { return std::vector<PackedHandValue>(n, value); };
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
        tile.villain = filled(c.villain);
        for (auto& hero : tile.heroes) hero = filled(c.hero);
        const std::array<std::uint32_t, HERO_LANES> scores = tile_scores(tile);
        for (const std::uint32_t score : scores) EXPECT_EQ(score, c.score) << std::hex << c.hero << " vs " << c.villain;
    }
}

}  // namespace
