// Seeded sampled runs, chunk by chunk, against the plain loops of
// sampled_chunks_reference.h: every chunk's tally must have the same bits
// for every thread count, so tuning a trial loop can never move a draw.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/equity/hands/equity_job.h"
#include "engine/equity/hands/heads_up.h"
#include "engine/equity/hands/multiway.h"
#include "engine/equity/range_equity/aggregate_sampler.h"
#include "engine/workers/chunks.h"
#include "tests/cpp/card_text.h"
#include "tests/cpp/matchup_setup.h"
#include "tests/cpp/sampled_chunks_reference.h"

using namespace ruvok;

namespace {

// FNV-1a over the bytes of the words it is fed.
class TallyHash {
public:
    // Folds the word in one byte at a time, lowest byte first, so the hash depends on the value
    // and not on the host's byte order. Each byte is XORed in and then multiplied by the 64-bit
    // FNV prime.
    void add(std::uint64_t word) noexcept {
        for (int byte = 0; byte < 8; ++byte) {
            value_ ^= word >> (8 * byte) & 0xFF;
            value_ *= 0x100000001B3ULL;
        }
    }
    // bit_cast hashes a double by its exact bits. A difference in the last bit of an equity sum,
    // or 0.0 against -0.0, gives a different hash, which is the bit-for-bit check the tests want.
    void add(double number) noexcept { add(std::bit_cast<std::uint64_t>(number)); }
    std::uint64_t value() const noexcept { return value_; }

private:
    // The standard 64-bit FNV offset basis, so an empty tally sequence still has a fixed, nonzero
    // hash.
    std::uint64_t value_ = 0xCBF29CE484222325ULL;
};

// The order of the fields matters: the engine and reference paths must feed the same fields in the
// same order for their hashes to agree.
void hash_tally(TallyHash& hash, const HeadsUpTally& tally) {
    hash.add(tally.wins);
    hash.add(tally.ties);
    hash.add(tally.total);
}

// Seats are folded in seat order, each seat's three figures together, then the shared ties and
// trial count.
void hash_tally(TallyHash& hash, const EquityTally& tally) {
    for (std::size_t seat = 0; seat < tally.wins.size(); ++seat) {
        hash.add(tally.wins[seat]);
        hash.add(tally.equity_sum[seat]);
        hash.add(tally.equity_sq_sum[seat]);
    }
    hash.add(tally.ties);
    hash.add(tally.trials);
}

void hash_tally(TallyHash& hash, const ScoreSums& sums) {
    hash.add(sums.sum);
    hash.add(sums.sum_sq);
    hash.add(sums.trials);
}

// Two and a half chunks: whole chunks, a short last one, and more chunks than two threads.
constexpr std::int32_t TRIALS = static_cast<std::int32_t>(2 * CHUNK_TRIALS + CHUNK_TRIALS / 2);
// One fixed seed for every case and thread count, so any hash difference comes from how chunks
// draw, not from the seed.
constexpr std::uint64_t SEED = 0x5EEDC0FFEEULL;
// Three threads over the cases' few chunks gives a run where workers share chunks unevenly.
const std::vector<std::int32_t> THREAD_COUNTS = {1, 2, 3};

struct HandsCase {
    std::string name;
    GameType game;
    std::vector<std::string> holes;
    std::string board;
    std::int32_t trials;  // fewer than the completions, so that the run is sampled
};

const std::vector<HandsCase> HANDS_CASES = {
    {"heads-up preflop", GameType::Holdem, {"AhKh", "2c2d"}, "", TRIALS},
    {"heads-up pairs preflop", GameType::Holdem, {"AsKs", "QhQd"}, "", TRIALS},
    {"heads-up flop, one short chunk", GameType::Holdem, {"AsKs", "QhQd"}, "Js7s2h", 900},
    {"3-way preflop", GameType::Holdem, {"AcAd", "KsQs", "7h6h"}, "", TRIALS},
    {"3-way flop, one short chunk", GameType::Holdem, {"AcAd", "KsQs", "7h6h"}, "Js7s2h", 800},
    {"10-way preflop",
     GameType::Holdem,
     {"AsKs", "QhQd", "7c6c", "2d2h", "JcTc", "9h8h", "AdKc", "5s4s", "3c3s", "Th9d"},
     "",
     TRIALS},
    {"PLO heads-up preflop", GameType::Plo, {"AcKcQhJh", "Td9d8s7s"}, "", TRIALS},
    {"PLO 4-way preflop", GameType::Plo, {"AcKcQhJh", "Td9d8s7s", "6c6h5d5h", "AsKsQdJd"}, "", TRIALS},
    {"PLO 4-way flop, one short chunk", GameType::Plo, {"AcKcQhJh", "Td9d8s7s", "6c6h5d5h", "AsKsQdJd"}, "2s3h4c", 500},
};

// seats is filled by prepare_equity_job, so the caller must read it only after this returns.
// EXPECT rather than ASSERT lets a failed preparation still return a job and the comparison report
// the case by name.
EquityJob job_of(const HandsCase& c, std::int32_t threads, std::vector<CardMask>& seats) {
    std::vector<CardMask> holes;
    for (const std::string& hole : c.holes) holes.push_back(mask_of(hole));
    SimulationOptions options = SimulationOptions::mc_seeded(c.trials, SEED);
    options.threads = threads;
    EquityJob job;
    EXPECT_TRUE(prepare_equity_job(holes, mask_of(c.board), options, c.game, seats, job));
    // A job that went exact would not exercise the sampled draws at all, so the case is rejected
    // as mis-sized.
    EXPECT_FALSE(job.exact) << c.name;
    return job;
}

// value() throws std::bad_optional_access on an empty chunk slot, so a chunk the engine never
// filled fails the test instead of being skipped.
template <class Tally>
std::uint64_t hash_of(const std::vector<std::optional<Tally>>& chunks) {
    TallyHash hash;
    for (const std::optional<Tally>& chunk : chunks) hash_tally(hash, chunk.value());
    return hash.value();
}

// The engine's chunks of a fixed-hands run: the heads-up engine for two Hold'em seats, as calculate_equity picks.
std::uint64_t engine_hash(const HandsCase& c, std::int32_t threads) {
    std::vector<CardMask> seats;
    const EquityJob job = job_of(c, threads, seats);
    // Asking for chunks 0 to chunk_count covers the whole run, the short last chunk included.
    const std::size_t chunks = chunk_count(static_cast<std::uint64_t>(c.trials));
    // The engine is picked by the same rule as in reference_hash, so both sides hash the same kind
    // of tally.
    if (c.game == GameType::Holdem && seats.size() == 2) return hash_of(heads_up_chunks(job, 0, chunks));
    return hash_of(multiway_chunks(job, 0, chunks));
}

// Always prepared for one thread. The reference loops ignore the thread count, and the tests
// compare every engine thread count against this single value.
std::uint64_t reference_hash(const HandsCase& c) {
    std::vector<CardMask> seats;
    const EquityJob job = job_of(c, 1, seats);
    TallyHash hash;
    for (std::size_t chunk = 0; chunk < chunk_count(static_cast<std::uint64_t>(c.trials)); ++chunk) {
        if (c.game == GameType::Holdem && seats.size() == 2) {
            hash_tally(hash, sampled_reference::heads_up_chunk(job, chunk));
        } else {
            hash_tally(hash, sampled_reference::multiway_chunk(job, chunk));
        }
    }
    return hash.value();
}

struct AggregateCase {
    std::string name;
    GameType game;
    matchup_reference::SideRange hero;
    matchup_reference::SideRange villain;
    std::string board;
};

const std::vector<AggregateCase> AGGREGATE_CASES = {
    {"Hold'em QQ+, AKs, AKo vs every hand", GameType::Holdem, {"QQ+, AKs, AKo", 1, false}, {"top:1.0", 1, false}, ""},
    {"Hold'em weighted on a flop", GameType::Holdem, {"TT+, AQs+", 1, true}, {"top:0.4", 3, true}, "Qs7h2d"},
    {"PLO weighted", GameType::Plo, {"AA**", 1, true}, {"****", 97, true}, ""},
    {"PLO on a flop", GameType::Plo, {"KK**ds", 1, false}, {"****", 89, false}, "Qs7h2d"},
};

// board is declared before hero and villain, so it is initialized first. Both side_of calls read
// it, and reordering the fields would pass them an uninitialized board.
struct AggregateRun {
    CardMask board;
    ComboList hero;
    ComboList villain;

    explicit AggregateRun(const AggregateCase& c)
        : board(mask_of(c.board)),
          hero(matchup_reference::side_of(c.hero, c.game, board)),
          villain(matchup_reference::side_of(c.villain, c.game, board)) {}
};

// Only threads varies between calls; trials, seed, board and game stay fixed, so equal hashes mean
// the thread count changed no chunk's sums.
std::uint64_t engine_hash(const AggregateCase& c, std::int32_t threads) {
    const AggregateRun run(c);
    TallyHash hash;
    for (const ScoreSums& sums : aggregate_chunk_sums(run.hero, run.villain, run.board, TRIALS, SEED, threads, c.game,
                                                      0, chunk_count(TRIALS))) {
        hash_tally(hash, sums);
    }
    return hash.value();
}

std::uint64_t reference_hash(const AggregateCase& c) {
    const AggregateRun run(c);
    // The reference builds its own weighted pickers from the same combo masks and weights and
    // passes them to the plain loop one chunk at a time.
    const AliasPicker hero(run.hero.masks, run.hero.weights);
    const AliasPicker villain(run.villain.masks, run.villain.weights);
    TallyHash hash;
    for (std::size_t chunk = 0; chunk < chunk_count(TRIALS); ++chunk) {
        hash_tally(hash, sampled_reference::aggregate_chunk(hero, villain, run.board, TRIALS, SEED, c.game, chunk));
    }
    return hash.value();
}

}  // namespace

// The reference hash is computed once per case and reused for each thread count. The failure
// message names both, so a mismatch shows which one moved.
TEST(EquitySampledChunks, FixedHandsMatchThePlainLoopsForEveryThreadCount) {
    for (const HandsCase& c : HANDS_CASES) {
        const std::uint64_t expected = reference_hash(c);
        for (const std::int32_t threads : THREAD_COUNTS) {
            EXPECT_EQ(engine_hash(c, threads), expected) << c.name << ", threads " << threads;
        }
    }
}

TEST(EquitySampledChunks, AggregateOnlyMatchesThePlainLoopForEveryThreadCount) {
    for (const AggregateCase& c : AGGREGATE_CASES) {
        const std::uint64_t expected = reference_hash(c);
        for (const std::int32_t threads : THREAD_COUNTS) {
            EXPECT_EQ(engine_hash(c, threads), expected) << c.name << ", threads " << threads;
        }
    }
}
