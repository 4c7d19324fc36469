#include "engine/canonical/situations.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

#include "engine/canonical/situation_key_set.h"
#include "engine/canonical/version.h"

namespace ruvok {
namespace {

constexpr unsigned MAX_WORKERS = 4;
constexpr int HERO_COUNT = 1326;
constexpr int OTHER_CARDS = CARD_COUNT - 2;

// Sized so the exact counts (1286792, 13960050, 123156254) stay below half of
// each set's capacity.
std::size_t expected_count(int board_size) {
    switch (board_size) {
        case 3: return 1'350'000;
        case 4: return 14'500'000;
        default: return 130'000'000;
    }
}

struct Hero {
    std::uint8_t low;
    std::uint8_t high;
};

// All two-card hands (i, j), i < j, in lexicographic order.
std::array<Hero, HERO_COUNT> hero_list() {
    std::array<Hero, HERO_COUNT> heroes{};
    std::size_t n = 0;
    for (int i = 0; i < CARD_COUNT; ++i)
        for (int j = i + 1; j < CARD_COUNT; ++j)
            heroes[n++] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j)};
    return heroes;
}

// Inserts the key of every board of board_size cards beside one hero. Boards
// come in lexicographic order of positions among the 50 remaining cards.
void process_hero(Hero hero, int board_size, PrefetchingInserter& keys) noexcept {
    const CardMask hero_mask = CardMask{1} << hero.low | CardMask{1} << hero.high;
    std::array<CardMask, OTHER_CARDS> others{};
    for (int id = 0, n = 0; id < CARD_COUNT; ++id)
        if (id != hero.low && id != hero.high) others[n++] = CardMask{1} << id;

    std::array<int, 5> position{};
    for (int p = 0; p < board_size; ++p) position[p] = p;
    while (true) {
        CardMask board = 0;
        for (int p = 0; p < board_size; ++p) board |= others[position[p]];
        const HeroBoard canonical = canonicalize_strict(hero_mask, board);
        keys.push(situation_key(canonical.hero_mask, canonical.board_mask));

        int p = board_size - 1;
        while (p >= 0 && position[p] == p + OTHER_CARDS - board_size) --p;
        if (p < 0) return;
        ++position[p];
        for (int q = p + 1; q < board_size; ++q) position[q] = position[q - 1] + 1;
    }
}

}  // namespace

std::vector<CanonicalSituation> generate_canonical_situations(int board_size, std::int32_t version,
                                                              unsigned hardware_threads,
                                                              const ThreadLauncher& launch) {
    if (board_size < 3 || board_size > 5)
        throw std::invalid_argument(
            "generate_canonical_situations: board_size must be 3 (flop), 4 (turn), or 5 (river)");
    check_canonicalization_version(version);
    const std::size_t expected = expected_count(board_size);
    const std::array<Hero, HERO_COUNT> heroes = hero_list();

    // A report of 0 counts as 1.
    const int workers = static_cast<int>(std::clamp(hardware_threads, 1u, MAX_WORKERS));
    std::vector<std::optional<SituationKeySet>> sets(static_cast<std::size_t>(workers));
    for (auto& set : sets) set.emplace(expected);

    // Worker t takes the t-th of `workers` contiguous hero ranges, the first
    // ranges one hero longer when the split is uneven.
    const auto work = [&](int t) noexcept {
        const int base = HERO_COUNT / workers;
        const int rest = HERO_COUNT % workers;
        const int begin = t * base + std::min(t, rest);
        const int end = begin + base + (t < rest ? 1 : 0);
        PrefetchingInserter keys(*sets[t]);
        for (int h = begin; h < end; ++h) process_hero(heroes[static_cast<std::size_t>(h)], board_size, keys);
    };
    if (hardware_threads > 1) {
        run_worker_threads("generate_canonical_situations", workers, work, launch);
    } else {
        work(0);
    }

    SituationKeySet merged(expected);
    for (auto& set : sets) {
        PrefetchingInserter keys(merged);
        for (const std::uint64_t key : set->slots())
            if (key != 0) keys.push(key);
        keys.flush();
        set.reset();
    }

    std::vector<CanonicalSituation> situations;
    situations.reserve(merged.size());
    for (const std::uint64_t key : merged.slots())
        if (key != 0) situations.push_back(decode_situation_key(key));
    return situations;
}

std::vector<CanonicalSituation> generate_canonical_situations(int board_size, std::int32_t version) {
    return generate_canonical_situations(board_size, version, std::thread::hardware_concurrency(), launch_thread);
}

}  // namespace ruvok
