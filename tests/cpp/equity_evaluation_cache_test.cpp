/*
 * Checks the evaluation cache's size limit and its contents. check_evaluation_cache_size throws
 * std::runtime_error once a request exceeds the limit in four-byte cells, and its message has a
 * size part plus advice that differs for Hold'em and PLO. The EvaluationCache constructor applies
 * the same check before it fills anything. After construction, row(r)[j] must hold the hand value
 * of combo r on board j, or zero where the two share a card, whatever thread count built it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/equity/matchups/evaluation_cache.h"
#include "engine/eval/evaluator.h"
#include "engine/eval/plo.h"

using namespace ruvok;

namespace {

// 2^27 cells times four bytes is 2^29 bytes, which is 512 MB; a request of exactly this many cells
// is still accepted.
constexpr std::uint64_t LIMIT_CELLS = 134217728;  // 512 MB of four-byte cells

const std::string HOLDEM_ADVICE = "Reduce SimulationOptions::iterations or narrow the range / fix more board cards.";
// PLO requests get longer advice than Hold'em, which points to the aggregate-only sampled mode.
const std::string PLO_ADVICE =
    "PLO hands are 4 cards, so a range expands into far more combos than the Hold'em equivalent and the per-combo "
    "engine does not scale to wide PLO ranges. Use RangeEquityMode::AggregateOnly with "
    "SimulationOptions::mc_seeded(iterations, seed), or narrow the range / fix more board cards.";

// Returns the error text, or an empty string when the size is allowed; only std::runtime_error is
// caught, so any other exception fails the test.
std::string size_error(std::uint64_t cells, GameType game) {
    try {
        check_evaluation_cache_size(cells, game);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Boards of three to five cards spread over the deck, and two-card combos.
std::vector<CardMask> sample_boards(int count, int cards) {
    std::vector<CardMask> boards;
    for (int b = 0; b < count; ++b) {
        CardMask board = 0;
        // Offsets 0, 11, 22, 33 and 44 are distinct mod 52, so every board has exactly `cards`
        // different cards; board 1 with three cards gets indices 7, 18 and 29.
        for (int c = 0; c < cards; ++c) board |= CardMask{1} << ((b * 7 + c * 11) % 52);
        boards.push_back(board);
    }
    return boards;
}

}  // namespace

TEST(EquityEvaluationCache, SizeLimitTexts) {
    struct Case {
        std::uint64_t cells;
        GameType game;
        std::string message;
    };
    const std::vector<Case> cases = {
        {LIMIT_CELLS, GameType::Holdem, ""},
        {LIMIT_CELLS, GameType::Plo, ""},
        {LIMIT_CELLS + 1, GameType::Holdem,
         "calculate_range_equity: would allocate ~512 MB of evaluation cache (limit 512 MB). " + HOLDEM_ADVICE},
        {150000000, GameType::Holdem,
         "calculate_range_equity: would allocate ~572 MB of evaluation cache (limit 512 MB). " + HOLDEM_ADVICE},
        {LIMIT_CELLS + 1, GameType::Plo,
         "calculate_range_equity: this PLO range-vs-range request would allocate ~512 MB of evaluation cache "
         "(limit 512 MB). " +
             PLO_ADVICE},
        {std::uint64_t{1} << 40, GameType::Plo,
         "calculate_range_equity: this PLO range-vs-range request would allocate ~4194304 MB of evaluation cache "
         "(limit 512 MB). " +
             PLO_ADVICE},
    };
    // Sizes print rounded to whole MB: 150000000 cells is 600000000 bytes, about 572.2 MB, shown
    // as 572, and 2^40 cells is 2^42 bytes, shown as 4194304 MB.
    for (const Case& c : cases) EXPECT_EQ(size_error(c.cells, c.game), c.message) << c.cells;
}

TEST(EquityEvaluationCache, ConstructorEnforcesTheLimit) {
    // 2^16 combos on 2^12 boards would take 1 GiB.
    const std::vector<CardMask> combos(std::size_t{1} << 16, 0b11);
    // 2^16 times 2^12 is 2^28 cells, 1024 MB at four bytes a cell; the two masks share no card.
    const std::vector<CardMask> boards(std::size_t{1} << 12, 0b11100);
    try {
        EvaluationCache cache(combos, boards, GameType::Holdem, 1);
        FAIL() << "expected the cache limit error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "calculate_range_equity: would allocate ~1024 MB of evaluation cache (limit 512 MB). " +
                      HOLDEM_ADVICE);
    }
}

TEST(EquityEvaluationCache, CellsHoldValuesOrZeroForEveryThreadSplit) {
    // Two combos with four threads split the boards; twelve combos with three split the combos.
    for (GameType game : {GameType::Holdem, GameType::Plo}) {
        const int hole = game == GameType::Plo ? 4 : 2;
        const std::vector<CardMask> boards = sample_boards(37, game == GameType::Plo ? 5 : 4);
        for (std::size_t combo_count : {2u, 12u}) {
            std::vector<CardMask> combos;
            for (std::size_t i = 0; i < combo_count; ++i) {
                CardMask combo = 0;
                // Cards of a combo are 13 apart, one per suit, so they never collide within a
                // combo.
                for (int c = 0; c < hole; ++c) combo |= CardMask{1} << ((i * 5 + c * 13 + 1) % 52);
                combos.push_back(combo);
            }
            for (std::int32_t threads : {-1, 1, 3, 4}) {
                const EvaluationCache cache(combos, boards, game, threads);
                for (std::size_t r = 0; r < combos.size(); ++r) {
                    for (std::size_t j = 0; j < boards.size(); ++j) {
                        PackedHandValue expected = 0;
                        // Cells stay zero where combo and board overlap; only disjoint pairs are
                        // evaluated.
                        if ((combos[r] & boards[j]) == 0) {
                            expected = game == GameType::Plo ? best_plo_value(combos[r], boards[j])
                                                             : evaluate_mask_unchecked(combos[r] | boards[j]);
                        }
                        ASSERT_EQ(cache.row(r)[j], expected)
                            << "combo " << r << " board " << j << " threads " << threads;
                    }
                }
            }
        }
    }
}
