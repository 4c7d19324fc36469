#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <memory>

#include "engine/canonical/relabel.h"

namespace ruvok {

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
    explicit SituationKeySet(std::size_t expected_count);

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
        void operator()(std::uint64_t* slots) const noexcept;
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

}  // namespace ruvok
