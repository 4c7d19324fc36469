#pragma once

// The enumeration of canonical situations by brute force, as the engine once
// did it: canonicalize every (hero, board) pair and drop repeats in
// open-addressing sets of 64-bit keys, one per worker, merged at the end. Slow
// and memory-hungry, but plainly right; the tests and benchmarks hold the
// engine's direct enumeration against it.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/canonical/relabel.h"
#include "engine/canonical/situations.h"
#include "engine/workers/worker_threads.h"

namespace ruvok::test {

// One canonical (hero, board) pair packed into 64 bits: bits 0..51 hold
// hero | board, bits 52..57 the lower hero id and bits 58..63 the higher one.
// The higher id is at least 1, so a key is never 0 and 0 can mark a free slot.
constexpr std::uint64_t situation_key(CardMask hero, CardMask board) noexcept {
    const auto low = static_cast<std::uint64_t>(std::countr_zero(hero));
    const auto high = static_cast<std::uint64_t>(63 - std::countl_zero(hero));
    return (hero | board) | low << 52 | high << 58;
}

// The pair a key was made from.
constexpr HeroBoard decode_situation_key(std::uint64_t key) noexcept {
    constexpr std::uint64_t ID_BITS = 0x3F;
    const CardMask hero = CardMask{1} << ((key >> 52) & ID_BITS) | CardMask{1} << ((key >> 58) & ID_BITS);
    return {hero, (key & FULL_DECK_MASK) ^ hero};
}

// An insert-only open-addressing set of non-zero keys with linear probing. It
// is sized once for the expected number of keys and never grows, so inserts
// allocate nothing; callers keep it at most half full.
class SituationKeySet {
public:
    // Capacity: the smallest power of two that is at least max(16, 2 * expected_count).
    explicit SituationKeySet(std::size_t expected_count)
        : capacity_(std::bit_ceil(std::max<std::size_t>(16, 2 * expected_count))), mask_(capacity_ - 1) {
        // Inserts land on random slots; large pages spare most of the address
        // translation misses of a set that spans hundreds of megabytes.
        constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
        const std::size_t bytes = capacity_ * sizeof(std::uint64_t);
        const std::size_t alignment = bytes % HUGE_PAGE == 0 ? HUGE_PAGE : alignof(std::uint64_t);
        slots_.reset(static_cast<std::uint64_t*>(std::aligned_alloc(alignment, bytes)));
        if (!slots_) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (alignment == HUGE_PAGE) madvise(slots_.get(), bytes, MADV_HUGEPAGE);
#endif
        std::memset(slots_.get(), 0, bytes);
    }

    // Adds key (non-zero) unless it is already present.
    void insert(std::uint64_t key) noexcept {
        std::size_t slot = hash(key) & mask_;
        while (slots_[slot] != 0) {
            if (slots_[slot] == key) return;
            slot = (slot + 1) & mask_;
        }
        slots_[slot] = key;
        ++count_;
    }

    // Asks for the slot where key's probe starts to be brought into the cache.
    void prefetch(std::uint64_t key) const noexcept { __builtin_prefetch(&slots_[hash(key) & mask_], 1); }

    // Number of distinct keys stored.
    std::size_t size() const noexcept { return count_; }
    // Number of slots, fixed at construction.
    std::size_t capacity() const noexcept { return capacity_; }
    // Every slot in slot order; 0 marks an empty one.
    std::span<const std::uint64_t> slots() const noexcept { return {slots_.get(), capacity_}; }

    // The 64-bit finalizer of MurmurHash3.
    static constexpr std::uint64_t hash(std::uint64_t x) noexcept {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        return x;
    }

private:
    struct FreeSlots {
        void operator()(std::uint64_t* slots) const noexcept { std::free(slots); }
    };
    std::size_t capacity_;
    std::size_t mask_;
    std::unique_ptr<std::uint64_t[], FreeSlots> slots_;
    std::size_t count_ = 0;
};

// Inserts keys into a set in the order they are pushed, each one a fixed
// number of pushes after its slot was prefetched, so that the cache misses of
// several inserts overlap. The set ends up exactly as with direct inserts.
class PrefetchingInserter {
public:
    explicit PrefetchingInserter(SituationKeySet& set) noexcept : set_(set) {}
    PrefetchingInserter(const PrefetchingInserter&) = delete;
    PrefetchingInserter& operator=(const PrefetchingInserter&) = delete;
    ~PrefetchingInserter() { flush(); }

    // Queues a non-zero key and inserts the one queued DEPTH pushes ago.
    void push(std::uint64_t key) noexcept {
        set_.prefetch(key);
        std::uint64_t& oldest = queue_[next_];
        if (oldest != 0) set_.insert(oldest);
        oldest = key;
        next_ = (next_ + 1) % DEPTH;
    }

    // Inserts every queued key, oldest first.
    void flush() noexcept {
        for (std::size_t k = 0; k < DEPTH; ++k) {
            std::uint64_t& key = queue_[(next_ + k) % DEPTH];
            if (key != 0) set_.insert(key);
            key = 0;
        }
    }

private:
    static constexpr std::size_t DEPTH = 16;
    SituationKeySet& set_;
    std::array<std::uint64_t, DEPTH> queue_{};  // 0 marks a free entry; keys are never 0
    std::size_t next_ = 0;                      // the oldest entry, overwritten next
};

namespace reference_detail {

constexpr int HERO_COUNT = 1326;
constexpr int OTHER_CARDS = CARD_COUNT - 2;

// Sized so the exact counts stay below half of each set's capacity.
inline std::size_t expected_count(int board_size) {
    switch (board_size) {
        case 3: return 1'350'000;
        case 4: return 14'500'000;
        default: return 130'000'000;
    }
}

// Inserts the key of every board of board_size cards beside the hero (low, high).
inline void insert_hero_boards(int low, int high, int board_size, PrefetchingInserter& keys) noexcept {
    const CardMask hero_mask = CardMask{1} << low | CardMask{1} << high;
    std::array<CardMask, OTHER_CARDS> others{};
    for (int id = 0, n = 0; id < CARD_COUNT; ++id)
        if (id != low && id != high) others[n++] = CardMask{1} << id;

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

}  // namespace reference_detail

// Every canonical situation of a board of board_size cards (3, 4 or 5, not
// checked), found by canonicalizing all pairs: min(hardware_threads, 4)
// workers take contiguous ranges of the 1326 heroes (the calling thread does
// all of them when hardware_threads <= 1), each into its own key set; the
// sets are merged in worker order and read out in slot order, so the order
// depends on the thread count.
inline std::vector<CanonicalSituation> situations_by_deduplication(int board_size, unsigned hardware_threads,
                                                                   const ThreadLauncher& launch = launch_thread) {
    using namespace reference_detail;
    struct Hero {
        int low;
        int high;
    };
    std::vector<Hero> heroes;
    for (int i = 0; i < CARD_COUNT; ++i)
        for (int j = i + 1; j < CARD_COUNT; ++j) heroes.push_back({i, j});

    const std::size_t expected = expected_count(board_size);
    const int workers = static_cast<int>(std::clamp(hardware_threads, 1u, 4u));
    std::vector<std::optional<SituationKeySet>> sets(static_cast<std::size_t>(workers));
    for (auto& set : sets) set.emplace(expected);

    const auto work = [&](int t) noexcept {
        const int base = HERO_COUNT / workers;
        const int rest = HERO_COUNT % workers;
        const int begin = t * base + std::min(t, rest);
        const int end = begin + base + (t < rest ? 1 : 0);
        PrefetchingInserter keys(*sets[t]);
        for (int h = begin; h < end; ++h) insert_hero_boards(heroes[h].low, heroes[h].high, board_size, keys);
    };
    if (hardware_threads > 1) {
        run_worker_threads("situations_by_deduplication", workers, work, launch);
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

}  // namespace ruvok::test
