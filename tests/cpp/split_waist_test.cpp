// Split calculations at the waist: every way of cutting a seeded run into
// chunk ranges merges into the bits of the whole run made in one call.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/cpp/range_equity_handles.h"
#include "waist/ruvok.h"

namespace {

// Each card id selects one bit of the mask; the ids used here run from 0 to 51.
uint64_t bit(int id) { return uint64_t{1} << id; }
// ORs the ids together, so a repeated id adds nothing and an empty list gives 0.
uint64_t cards(std::initializer_list<int> ids) {
    uint64_t mask = 0;
    for (int id : ids) mask |= bit(id);
    return mask;
}

// Card ids: suit * 13 + rank - 2 (clubs, diamonds, hearts, spades).
const uint64_t ACE_KING_SPADES = cards({51, 50});
// By the suit * 13 + rank - 2 rule, 10 is clubs rank 12 and 23 is diamonds (23 - 13 = 10) rank 12:
// a pair of queens.
const uint64_t QUEENS = cards({10, 23});
// 35 - 26 = 9 gives hearts rank 11, and 34 gives hearts rank 10.
const uint64_t JACK_TEN_HEARTS = cards({35, 34});
// Clubs ids 5 and 4 are ranks 7 and 6.
const uint64_t SEVEN_SIX_CLUBS = cards({5, 4});
const uint64_t FLOP = cards({0, 18, 33});  // 2c 7d 9h
// One more card on the three flop cards, so both hands on this board leave 52 - 4 - 4 = 44 river
// cards.
const uint64_t TURN = FLOP | bit(47);      // and Js
// Four-card holdings, used only with game 1; PLO_C takes one card of rank 5 from each suit (ids 3,
// 16, 29, 42).
const uint64_t PLO_A = cards({51, 50, 38, 37});
const uint64_t PLO_B = cards({10, 23, 9, 22});
const uint64_t PLO_C = cards({3, 16, 29, 42});

// The tests expect a run's chunk count to be iterations rounded up to whole CHUNKs: 1000 gives 1,
// and 3 * CHUNK + 17 gives 4.
constexpr int64_t CHUNK = 65536;

// A cut of [0, chunks) into ranges, by its interior cut points.
using Cuts = std::vector<int64_t>;

// Turns cut points into half-open ranges that cover [0, chunks) in ascending order. For example,
// chunks 4 with cuts {1, 2, 3} gives [0,1), [1,2), [2,3), [3,4).
std::vector<std::pair<int64_t, int64_t>> ranges_of(int64_t chunks, const Cuts& cuts) {
    std::vector<std::pair<int64_t, int64_t>> ranges;
    int64_t first = 0;
    for (int64_t cut : cuts) {
        // A cut at or before the previous one, or at or past the end, would make an empty range
        // and is dropped. With chunks 1, the cuts {1} and {0} both fall away and leave the single
        // range [0,1).
        if (cut <= first || cut >= chunks) continue;
        ranges.emplace_back(first, cut);
        first = cut;
    }
    // The last range always closes at chunks, so an empty cut list yields the whole run as one
    // part.
    ranges.emplace_back(first, chunks);
    return ranges;
}

// Every chunk alone, two uneven halves, and the whole run as one part.
std::vector<Cuts> cuts_for(int64_t chunks) {
    // Holds every interior point, so that each chunk becomes its own part.
    Cuts each;
    for (int64_t c = 1; c < chunks; ++c) each.push_back(c);
    // For chunks 4, this gives {}, {1}, {3}, {1, 2} and {1, 2, 3}. For chunks 2, the thirds are
    // {0, 1}, and ranges_of drops the 0.
    return {{}, {1}, {chunks - 1}, {chunks / 3, 2 * chunks / 3}, each};
}

// One run's per-player outputs, each vector sized to the player count, so that its data() can be
// handed to the C calls.
struct EquityFigures {
    std::vector<double> winrate, equity, std_error;
    ruvok_equity_summary_t summary{};

    explicit EquityFigures(std::size_t players) : winrate(players), equity(players), std_error(players) {}

    // Uses exact double equality, and compares only chop_rate, trials and exact from the summary.
    bool operator==(const EquityFigures& other) const {
        return winrate == other.winrate && equity == other.equity && std_error == other.std_error &&
               summary.chop_rate == other.summary.chop_rate && summary.trials == other.summary.trials &&
               summary.exact == other.summary.exact;
    }
};

// One parameter set. Holes holds one card mask per player, board 0 is used for preflop cases, and
// name becomes the test's suffix.
struct EquityCase {
    std::string name;
    std::vector<uint64_t> holes;
    uint64_t board;
    int32_t game;
    int32_t iterations;
    uint64_t seed;
};

class SplitEquity : public testing::TestWithParam<EquityCase> {};

// Computes the whole run once. It then cuts the run's chunks in every way from cuts_for, tallies
// each part into its place, merges, and expects the very same figures.
TEST_P(SplitEquity, MergedChunksEqualTheWholeRunBitForBit) {
    const EquityCase& c = GetParam();
    const auto players = static_cast<int32_t>(c.holes.size());
    // The same options go to the whole run, the chunk count and every part. The check tests show
    // that a split is refused when the third field is 0.
    const ruvok_sim_options_t options{c.seed, c.iterations, 1, 1};

    EquityFigures whole(c.holes.size());
    ASSERT_EQ(ruvok_calculate_equity(&options, players, c.holes.data(), c.game, whole.winrate.data(),
                                     whole.equity.data(), whole.std_error.data(), players, c.board, &whole.summary),
              0)
        << ruvok_last_error();
    // Asks how many chunks this run divides into; the check tests show that 0 means it is not
    // split.
    int64_t chunks = 0;
    ASSERT_EQ(ruvok_equity_split_chunks(&options, players, c.holes.data(), c.game, c.board, &chunks), 0);
    ASSERT_EQ(chunks, (c.iterations + CHUNK - 1) / CHUNK);

    for (const Cuts& cuts : cuts_for(chunks)) {
        const auto n = static_cast<std::size_t>(chunks);
        const auto p = static_cast<std::size_t>(players);
        // Wins, sums and squares are laid out chunk-major, with chunk k's player row at k *
        // players; ties and trials hold one entry per chunk.
        std::vector<uint64_t> wins(n * p), ties(n), trials(n);
        std::vector<double> sums(n * p), squares(n * p);
        // Parts run in reverse order: where a part runs is of no concern, only where its counts go.
        const auto ranges = ranges_of(chunks, cuts);
        // Walking the parts backwards shows that the merged figures depend only on each chunk's
        // slot, not on which part ran first.
        for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
            const auto [first, last] = *it;
            // The part writes from its first chunk's row onward, so that the parts together fill
            // each slot exactly once.
            const auto at = static_cast<std::size_t>(first);
            ASSERT_EQ(ruvok_equity_chunk_tallies(&options, players, c.holes.data(), c.game, c.board, first, last,
                                                 wins.data() + at * p, sums.data() + at * p, squares.data() + at * p,
                                                 ties.data() + at, trials.data() + at),
                      0)
                << ruvok_last_error();
        }
        // The merge reads every chunk's tallies and yields figures in the same shape as the whole
        // run's.
        EquityFigures merged(c.holes.size());
        ASSERT_EQ(ruvok_equity_merge_chunks(players, c.game, chunks, wins.data(), sums.data(), squares.data(),
                                            ties.data(), trials.data(), merged.winrate.data(), merged.equity.data(),
                                            merged.std_error.data(), players, &merged.summary),
                  0)
            << ruvok_last_error();
        // The part count in the message tells which cut failed.
        EXPECT_TRUE(merged == whole) << ranges.size() << " parts";
    }
}

// 1000 and 500 trials fit in one chunk. 3 * CHUNK + 17 makes four chunks, the last holding 17
// trials. 2 * CHUNK + 1 leaves a final chunk of a single trial, and the largest uint64 value is
// used as a seed.
INSTANTIATE_TEST_SUITE_P(
    Questions, SplitEquity,
    // More trials than completions make a run exact, so runs of several chunks start preflop.
    testing::Values(EquityCase{"HeadsUpPreflopOneShortChunk", {ACE_KING_SPADES, QUEENS}, 0, 0, 1000, 7},
                    EquityCase{"HeadsUpPreflopShortLastChunk", {ACE_KING_SPADES, QUEENS}, 0, 0, 3 * CHUNK + 17, 11},
                    EquityCase{"ThreeWayPreflop", {ACE_KING_SPADES, QUEENS, JACK_TEN_HEARTS}, 0, 0, 5 * CHUNK, 2026},
                    EquityCase{"ThreeWayFlopSample", {ACE_KING_SPADES, QUEENS, JACK_TEN_HEARTS}, FLOP, 0, 500, 4},
                    EquityCase{"FourWayPreflopUnevenSplits",
                               {ACE_KING_SPADES, QUEENS, JACK_TEN_HEARTS, SEVEN_SIX_CLUBS},
                               0,
                               0,
                               2 * CHUNK + 1,
                               0xFFFFFFFFFFFFFFFFull},
                    EquityCase{"PloHeadsUp", {PLO_A, PLO_B}, 0, 1, 3 * CHUNK - 5, 99},
                    EquityCase{"PloThreeWayPreflop", {PLO_A, PLO_B, PLO_C}, 0, 1, 2 * CHUNK + 3, 5}),
    [](const testing::TestParamInfo<EquityCase>& info) { return info.param.name; });

// Exact options and more trials than completions both report 0 chunks and still succeed.
TEST(SplitEquityChecks, WholeRunsHaveNoChunks) {
    const std::vector<uint64_t> holes = {ACE_KING_SPADES, QUEENS};
    const ruvok_sim_options_t exact{0, 0, 0, 0};
    // More trials than the river's 44 completions: the run is exact.
    const ruvok_sim_options_t beyond_completions{3, 1000, 1, 0};
    // The two option sets are expected to give the same answer, so one loop checks both.
    for (const ruvok_sim_options_t& options : {exact, beyond_completions}) {
        int64_t chunks = -1;
        ASSERT_EQ(ruvok_equity_split_chunks(&options, 2, holes.data(), 0, TURN, &chunks), 0);
        EXPECT_EQ(chunks, 0);
    }
    const ruvok_sim_options_t seeded{3, 1000, 1, 0};
    int64_t chunks = -1;
    // Zero players with a null holding array is still a success that reports 0 chunks.
    ASSERT_EQ(ruvok_equity_split_chunks(&seeded, 0, nullptr, 0, 0, &chunks), 0);
    EXPECT_EQ(chunks, 0);
}

// Each refusal is checked for both its return code and the exact text of ruvok_last_error.
TEST(SplitEquityChecks, FailuresAndTheirMessages) {
    const std::vector<uint64_t> holes = {ACE_KING_SPADES, QUEENS};
    // 200000 trials round up to 4 chunks, since 3 * 65536 = 196608 is too few; the range error
    // text below relies on this.
    const ruvok_sim_options_t seeded{3, 200000, 1, 0};
    const ruvok_sim_options_t random{0, 200000, 0, 0};
    // Small scratch buffers shared across all output roles of these calls.
    std::vector<uint64_t> counts(8);
    std::vector<double> sums(8);
    int64_t chunks = 0;

    // Options whose third field is 0 are refused for splitting, because the parts would not draw
    // the same boards.
    EXPECT_EQ(ruvok_equity_split_chunks(&random, 2, holes.data(), 0, 0, &chunks), RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(),
                 "calculate_equity: a split run needs a seed (deterministic options), or its parts would draw "
                 "different boards");
    EXPECT_EQ(ruvok_equity_split_chunks(&seeded, 2, holes.data(), 0, 0, nullptr), RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_equity_split_chunks: out_chunks must not be NULL");
    const std::vector<uint64_t> shared = {ACE_KING_SPADES, ACE_KING_SPADES};
    // Both players holding the same cards gives RUVOK_FAILURE rather than an argument error.
    EXPECT_EQ(ruvok_equity_split_chunks(&seeded, 2, shared.data(), 0, 0, &chunks), RUVOK_FAILURE);

    // Only the chunk range varies across the calls below.
    auto tallies = [&](int64_t first, int64_t last) {
        return ruvok_equity_chunk_tallies(&seeded, 2, holes.data(), 0, 0, first, last, counts.data(), sums.data(),
                                          sums.data(), counts.data(), counts.data());
    };
    // first == last is an empty range and counts as a bad argument, as does a negative first. A
    // range that is well-formed but reaches past the run's 4 chunks instead gives
    // RUVOK_OUT_OF_RANGE with a calculate_equity message.
    EXPECT_EQ(tallies(2, 2), RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_equity_chunk_tallies: first_chunk must be >= 0 and below last_chunk");
    EXPECT_EQ(tallies(-1, 1), RUVOK_INVALID_ARGUMENT);
    EXPECT_EQ(tallies(3, 5), RUVOK_OUT_OF_RANGE);
    EXPECT_STREQ(ruvok_last_error(),
                 "calculate_equity: chunks 3 to 5 are not a non-empty range within the run's 4 chunks");
    // A null wins array is refused, even though the range 0 to 1 is valid.
    EXPECT_EQ(ruvok_equity_chunk_tallies(&seeded, 2, holes.data(), 0, 0, 0, 1, nullptr, sums.data(), sums.data(),
                                         counts.data(), counts.data()),
              RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_equity_chunk_tallies: output arrays must not be NULL");

    // Zero chunks are refused before any array is read. With 1 chunk, game 2 is refused as
    // unknown; the tests here run only games 0 and 1.
    EXPECT_EQ(ruvok_equity_merge_chunks(2, 0, 0, counts.data(), sums.data(), sums.data(), counts.data(), counts.data(),
                                        nullptr, nullptr, nullptr, 0, nullptr),
              RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_equity_merge_chunks: num_chunks must be at least 1");
    EXPECT_EQ(ruvok_equity_merge_chunks(2, 2, 1, counts.data(), sums.data(), sums.data(), counts.data(), counts.data(),
                                        nullptr, nullptr, nullptr, 0, nullptr),
              RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "ruvok_equity_merge_chunks: unknown game");
}

// EXPECT rather than ASSERT, so a parse failure is reported and the handle is still returned to
// the caller.
RangeHandle parse_range(const char* text, int32_t game) {
    ruvok_range_t range = nullptr;
    EXPECT_EQ(ruvok_range_create_from_string(&range, text, game), 0) << ruvok_last_error();
    return RangeHandle(range);
}

// Compares with exact double equality on the aggregate equities, the error, the trial count and
// the exact flag.
bool same_summary(const ruvok_range_equity_summary_t& a, const ruvok_range_equity_summary_t& b) {
    return a.hero_aggregate_equity == b.hero_aggregate_equity &&
           a.villain_aggregate_equity == b.villain_aggregate_equity && a.aggregate_std_error == b.aggregate_std_error &&
           a.trials == b.trials && a.exact == b.exact;
}

struct RangeCase {
    std::string name;
    const char* hero;
    const char* villain;
    uint64_t board;
    int32_t game;
    int32_t iterations;
    uint64_t seed;
};

class SplitRangeEquity : public testing::TestWithParam<RangeCase> {};

// Does the same for the range-against-range aggregate: the chunk sums of every cut must merge into
// the whole run's summary.
TEST_P(SplitRangeEquity, MergedChunksEqualTheWholeAggregateRunBitForBit) {
    const RangeCase& c = GetParam();
    const RangeHandle hero = parse_range(c.hero, c.game);
    const RangeHandle villain = parse_range(c.villain, c.game);
    const ruvok_sim_options_t options{c.seed, c.iterations, 1, 1};

    ruvok_range_equity_result_t raw = nullptr;
    // The argument 1 selects the mode that splits into chunks; the check test shows that mode 0
    // gives 0 chunks.
    ASSERT_EQ(ruvok_calculate_range_equity(&raw, hero.get(), villain.get(), &options, 1, c.board), 0)
        << ruvok_last_error();
    const ResultHandle whole(raw);
    ruvok_range_equity_summary_t expected{};
    ASSERT_EQ(ruvok_range_equity_summary(whole.get(), &expected), 0);

    int64_t chunks = 0;
    ASSERT_EQ(ruvok_range_equity_split_chunks(hero.get(), villain.get(), &options, 1, c.board, &chunks), 0);
    ASSERT_EQ(chunks, (c.iterations + CHUNK - 1) / CHUNK);
    for (const Cuts& cuts : cuts_for(chunks)) {
        const auto n = static_cast<std::size_t>(chunks);
        // One sum, one square sum and one trial count per chunk; unlike the equity test, this one
        // has no per-player rows.
        std::vector<double> sums(n), squares(n);
        std::vector<uint64_t> trials(n);
        // Parts run in ascending order here, so both orders are covered across the two tests.
        for (const auto& [first, last] : ranges_of(chunks, cuts)) {
            const auto at = static_cast<std::size_t>(first);
            ASSERT_EQ(ruvok_range_equity_chunk_sums(hero.get(), villain.get(), &options, c.board, first, last,
                                                    sums.data() + at, squares.data() + at, trials.data() + at),
                      0)
                << ruvok_last_error();
        }
        ruvok_range_equity_result_t merged_raw = nullptr;
        ASSERT_EQ(ruvok_range_equity_merge_chunks(&merged_raw, chunks, sums.data(), squares.data(), trials.data()), 0)
            << ruvok_last_error();
        const ResultHandle merged(merged_raw);
        ruvok_range_equity_summary_t got{};
        ASSERT_EQ(ruvok_range_equity_summary(merged.get(), &got), 0);
        // The two aggregate equities are streamed so that a mismatch shows how far apart they are.
        EXPECT_TRUE(same_summary(got, expected)) << got.hero_aggregate_equity << " " << expected.hero_aggregate_equity;
        // A result merged from chunk sums is expected to carry no per-combo hero lines, only the
        // summary.
        int32_t lines = -1;
        ASSERT_EQ(ruvok_range_equity_hero(merged.get(), &lines, nullptr, nullptr, nullptr, 0), 0);
        EXPECT_EQ(lines, 0);
    }
}

// 5000 trials make one chunk, 4 * CHUNK + 9 makes five, and 2 * CHUNK + 1 makes three.
INSTANTIATE_TEST_SUITE_P(Questions, SplitRangeEquity,
                         testing::Values(RangeCase{"HoldemPreflopOneChunk", "QQ+,AKs", "22+,A2s+,KTo+", 0, 0, 5000, 1},
                                         RangeCase{"HoldemFlopSeveralChunks", "TT+,AQs+:0.5", "22+,A2s+,K9o+", FLOP, 0,
                                                   4 * CHUNK + 9, 77},
                                         RangeCase{"PloPreflop", "AA**", "KK**,QQJJ", 0, 1, 2 * CHUNK + 1, 3}),
                         [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

TEST(SplitRangeEquityChecks, WholeRunsAndFailures) {
    const RangeHandle hero = parse_range("AA", 0);
    const RangeHandle villain = parse_range("KK", 0);
    int64_t chunks = -1;
    const ruvok_sim_options_t seeded{5, 100000, 1, 0};
    // Per-combo mode and exact runs are not split.
    ASSERT_EQ(ruvok_range_equity_split_chunks(hero.get(), villain.get(), &seeded, 0, 0, &chunks), 0);
    EXPECT_EQ(chunks, 0);
    const ruvok_sim_options_t exact{0, 0, 0, 0};
    ASSERT_EQ(ruvok_range_equity_split_chunks(hero.get(), villain.get(), &exact, 1, 0, &chunks), 0);
    EXPECT_EQ(chunks, 0);
    // Mode 1 with 100000 trials splits into 2 chunks, which the out-of-range call below depends
    // on.
    ASSERT_EQ(ruvok_range_equity_split_chunks(hero.get(), villain.get(), &seeded, 1, 0, &chunks), 0);
    EXPECT_EQ(chunks, 2);

    const ruvok_sim_options_t random{0, 100000, 0, 0};
    EXPECT_EQ(ruvok_range_equity_split_chunks(hero.get(), villain.get(), &random, 1, 0, &chunks),
              RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(),
                 "calculate_range_equity: a split run needs a seed (deterministic options), or its parts would draw "
                 "different triples");
    double sum = 0.0;
    uint64_t trials = 0;
    // Chunks 1 to 3 reach past the run's 2 chunks; sum serves as both outputs because the call is
    // expected to fail.
    EXPECT_EQ(ruvok_range_equity_chunk_sums(hero.get(), villain.get(), &seeded, 0, 1, 3, &sum, &sum, &trials),
              RUVOK_OUT_OF_RANGE);
    ruvok_range_equity_result_t out = nullptr;
    // A merge whose trial counts total nothing is refused and leaves out null.
    EXPECT_EQ(ruvok_range_equity_merge_chunks(&out, 1, &sum, &sum, &trials), RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "merge_range_equity_chunks: no trials to merge");
    EXPECT_EQ(out, nullptr);
}

}  // namespace

namespace {

// Lets a unique_ptr free combo blocks through ruvok_combo_blocks_destroy.
struct BlocksDeleter {
    void operator()(ruvok_combo_blocks* blocks) const noexcept { ruvok_combo_blocks_destroy(blocks); }
};
using BlocksHandle = std::unique_ptr<ruvok_combo_blocks, BlocksDeleter>;

// The defaulted == compares the three vectors element by element with exact double equality.
struct Lines {
    std::vector<uint64_t> masks;
    std::vector<double> equity, weights;
    bool operator==(const Lines&) const = default;
};

// Calls twice: first with null arrays and capacity 0 to learn the line count, then with arrays of
// that size. The hero flag picks between two accessors of the same signature.
Lines lines_of(ruvok_range_equity_result_t result, bool hero) {
    auto accessor = hero ? &ruvok_range_equity_hero : &ruvok_range_equity_villain;
    int32_t total = 0;
    EXPECT_EQ(accessor(result, &total, nullptr, nullptr, nullptr, 0), 0);
    Lines lines{std::vector<uint64_t>(static_cast<std::size_t>(total)),
                std::vector<double>(static_cast<std::size_t>(total)),
                std::vector<double>(static_cast<std::size_t>(total))};
    EXPECT_EQ(accessor(result, &total, lines.masks.data(), lines.equity.data(), lines.weights.data(), total), 0);
    return lines;
}

// Every block's figures, gathered part by part as a cluster would.
struct GatheredBlocks {
    // Each block's line count. sums and weights concatenate all blocks' lines in block order, and
    // equity_sums and weight_sums hold one entry per block.
    std::vector<int32_t> combos;
    std::vector<double> sums, weights, equity_sums, weight_sums;
};

// Appends the blocks of one part in order. Because ranges_of yields parts in ascending order, the
// flat arrays end up in global block order, which the merge reads by position.
void gather(ruvok_combo_blocks_t blocks, GatheredBlocks& out) {
    int64_t count = 0;
    ASSERT_EQ(ruvok_combo_blocks_count(blocks, &count), 0);
    for (int64_t b = 0; b < count; ++b) {
        int32_t total = 0;
        double equity_sum = 0.0;
        double weight_sum = 0.0;
        // Null arrays with capacity 0 ask only for the line count and the two block totals.
        ASSERT_EQ(ruvok_combo_block_lines(blocks, b, &total, nullptr, nullptr, 0, &equity_sum, &weight_sum), 0);
        std::vector<double> sums(static_cast<std::size_t>(total)), weights(static_cast<std::size_t>(total));
        ASSERT_EQ(ruvok_combo_block_lines(blocks, b, &total, sums.data(), weights.data(), total, &equity_sum,
                                          &weight_sum),
                  0);
        out.combos.push_back(total);
        out.sums.insert(out.sums.end(), sums.begin(), sums.end());
        out.weights.insert(out.weights.end(), weights.begin(), weights.end());
        out.equity_sums.push_back(equity_sum);
        out.weight_sums.push_back(weight_sum);
    }
}

struct BlockCase {
    std::string name;
    const char* hero;
    const char* villain;
    uint64_t board;
    int32_t game;
    int32_t iterations;  // 0: exact
    int32_t mode;
};

class SplitPerCombo : public testing::TestWithParam<BlockCase> {};

// Every cut of the per-combo blocks, gathered and merged, must reproduce the whole run's summary
// and both sides' lines exactly.
TEST_P(SplitPerCombo, MergedBlocksEqualTheWholeRunBitForBit) {
    const BlockCase& c = GetParam();
    const RangeHandle hero = parse_range(c.hero, c.game);
    const RangeHandle villain = parse_range(c.villain, c.game);
    // A fixed seed of 31 for every case; iterations 0 makes the run exact.
    const ruvok_sim_options_t options{31, c.iterations, 1, 1};

    ruvok_range_equity_result_t raw = nullptr;
    ASSERT_EQ(ruvok_calculate_range_equity(&raw, hero.get(), villain.get(), &options, c.mode, c.board), 0)
        << ruvok_last_error();
    const ResultHandle whole(raw);
    ruvok_range_equity_summary_t expected{};
    ASSERT_EQ(ruvok_range_equity_summary(whole.get(), &expected), 0);

    int64_t blocks = 0;
    ASSERT_EQ(ruvok_range_equity_split_blocks(hero.get(), villain.get(), &options, c.mode, c.board, &blocks), 0);
    // More than one block is required, so that the cuts really divide the run.
    ASSERT_GT(blocks, 1);
    for (const Cuts& cuts : cuts_for(blocks)) {
        GatheredBlocks gathered;
        for (const auto& [first, last] : ranges_of(blocks, cuts)) {
            ruvok_combo_blocks_t part = nullptr;
            ASSERT_EQ(ruvok_range_equity_block_figures(&part, hero.get(), villain.get(), &options, c.board, first,
                                                       last),
                      0)
                << ruvok_last_error();
            // Frees the part at the end of each pass, after gather has copied its figures out.
            const BlocksHandle owned(part);
            gather(part, gathered);
        }
        ruvok_range_equity_result_t merged_raw = nullptr;
        // The merge is given the same question (ranges, options, mode, board) as the split, along
        // with the gathered flat arrays.
        ASSERT_EQ(ruvok_range_equity_merge_blocks(&merged_raw, hero.get(), villain.get(), &options, c.mode, c.board,
                                                  blocks, gathered.combos.data(), gathered.sums.data(),
                                                  gathered.weights.data(), gathered.equity_sums.data(),
                                                  gathered.weight_sums.data()),
                  0)
            << ruvok_last_error();
        const ResultHandle merged(merged_raw);
        ruvok_range_equity_summary_t got{};
        ASSERT_EQ(ruvok_range_equity_summary(merged.get(), &got), 0);
        EXPECT_TRUE(same_summary(got, expected)) << got.hero_aggregate_equity << " " << expected.hero_aggregate_equity;
        // Beyond the summary, every hero line and every villain line must match the whole run's.
        EXPECT_TRUE(lines_of(merged.get(), true) == lines_of(whole.get(), true));
        EXPECT_TRUE(lines_of(merged.get(), false) == lines_of(whole.get(), false));
    }
}

// Narrow ranges and sampled boards play pair tallies; wide ranges on every
// completion play the sweep.
INSTANTIATE_TEST_SUITE_P(
    Questions, SplitPerCombo,
    testing::Values(BlockCase{"PairTalliesOnTheFlop", "QQ+,AKs,T9s:0.25", "TT+,AQs+,JTs", FLOP, 0, 0, 0},
                    BlockCase{"SweepOnTheTurn", "22+,A2s+,K2s+,Q2s+,A2o+,K9o+", "22+,A2s+,A2o+,K2s+,K2o+,Q8s+,J9s+:0.5",
                              TURN, 0, 0, 0},
                    BlockCase{"SampledPreflopBoards", "QQ+,AK", "99+,AQ+,KQs", 0, 0, 300, 0},
                    BlockCase{"AggregateOnlyExact", "22+,A2s+,K2s+,Q2s+", "22+,A2s+,A2o+,K9s+,K9o+", TURN, 0, 0, 1},
                    BlockCase{"PloTurn", "AAKK,QQJJ,AKQJ:0.5", "TT99,8877,KKQQ", TURN, 1, 0, 0},
                    // Whole multiples of the question's smallest weight, though not of every block's.
                    BlockCase{"SweepInUnitsOfTheQuestion", "22+:0.25,A2s+:0.75,K2s+:0.5,Q2s+,A2o+:0.75,K9o+:0.5",
                              "22+,A2s+:0.75,A2o+:0.5,K2s+,K2o+:0.25,Q8s+,J9s+:0.5", TURN, 0, 0, 0}),
    [](const testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

// Checks the block count of an exact flop run, the cases that report no blocks, and the refusals
// on range and count.
TEST(SplitPerComboChecks, BlocksFitTheQuestion) {
    const RangeHandle hero = parse_range("QQ+,AKs", 0);
    const RangeHandle villain = parse_range("TT+", 0);
    const ruvok_sim_options_t exact{0, 0, 0, 0};
    int64_t blocks = 0;
    ASSERT_EQ(ruvok_range_equity_split_blocks(hero.get(), villain.get(), &exact, 0, FLOP, &blocks), 0);
    // 22 hero combos and 30 villain combos off the flop: one block per combo on either side up to 64.
    EXPECT_EQ(blocks, 22 + 30);
    // Suit-symmetric ranges on every completion play one board per class of the whole ranges: not split.
    const RangeHandle aces = parse_range("AA", 0);
    const RangeHandle kings = parse_range("KK", 0);
    ASSERT_EQ(ruvok_range_equity_split_blocks(aces.get(), kings.get(), &exact, 0, 0, &blocks), 0);
    EXPECT_EQ(blocks, 0);
    // Options whose third field is 0 are refused for a block split.
    const ruvok_sim_options_t sampled{0, 50, 0, 0};
    EXPECT_EQ(ruvok_range_equity_split_blocks(hero.get(), villain.get(), &sampled, 0, 0, &blocks),
              RUVOK_INVALID_ARGUMENT);
    // Mode 1 reports 0 blocks even with a seed.
    const ruvok_sim_options_t aggregate{1, 50, 1, 0};
    ASSERT_EQ(ruvok_range_equity_split_blocks(hero.get(), villain.get(), &aggregate, 1, 0, &blocks), 0);
    EXPECT_EQ(blocks, 0);

    ruvok_combo_blocks_t part = nullptr;
    // Blocks 50 to 53 reach past the run's 52 blocks; part stays null.
    EXPECT_EQ(ruvok_range_equity_block_figures(&part, hero.get(), villain.get(), &exact, FLOP, 50, 53),
              RUVOK_OUT_OF_RANGE);
    EXPECT_STREQ(ruvok_last_error(),
                 "calculate_range_equity: blocks 50 to 53 are not a non-empty range within the run's 52 blocks");
    EXPECT_EQ(part, nullptr);
    const std::vector<int32_t> combos = {1};
    const std::vector<double> values = {0.5};
    ruvok_range_equity_result_t out = nullptr;
    // Passing 1 block for a run of 52 is refused before its single-entry arrays are read as a
    // whole run.
    EXPECT_EQ(ruvok_range_equity_merge_blocks(&out, hero.get(), villain.get(), &exact, 0, FLOP, 1, combos.data(),
                                              values.data(), values.data(), values.data(), values.data()),
              RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "merge_per_combo_blocks: 1 blocks given for a run of 52");
}

}  // namespace
