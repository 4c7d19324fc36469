#pragma once

// Values of the hands without a flush, found from their rank key sum.

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/eval/hand_value.h"
#include "engine/eval/rank_keys.h"

namespace ruvok {

// A perfect hash from the key sums of the 73,775 rank multisets of five to
// seven cards to their packed values. A key picks a bucket and a home slot;
// the bucket's displacement, XORed into the home slot, gives a slot no other
// key uses. Slots hold the values themselves, one look-up fewer than an
// index into the distinct values would take; the table is near 565 KB.
class RankValueTable {
public:
    static constexpr int SLOT_BITS = 17;
    static constexpr int BUCKET_BITS = 13;
    static constexpr std::size_t DISTINCT_VALUES = 6175;
    // Keys are hashed by one 32-bit multiplication. A product of a sum is
    // the sum of the products, so a hand can add up its cards' hashes
    // instead of its keys (see PartialHand). The multiplier is even, so bit 0
    // of every hash is clear; the bucket is read from the bits above it.
    static constexpr std::uint32_t HASH_MULTIPLIER = 0x9E3779B1U * 2;
    static constexpr std::uint32_t hash(RankKey key) noexcept { return key * HASH_MULTIPLIER; }

    // Builds the table in a few milliseconds.
    RankValueTable();

    // Value of the hand whose rank key sum is key; key must be the sum of a
    // multiset of five to seven ranks, at most four of each.
    PackedHandValue operator[](RankKey key) const noexcept { return at_hash(hash(key)); }
    // The same from hash(key); bit 0 is not read.
    PackedHandValue at_hash(std::uint32_t hash) const noexcept { return slots_[slot_of(hash)]; }

    // The distinct values in ascending order: a value's place among them,
    // its ordinal, compares as the value does. value_of(ordinal) for an
    // ordinal below DISTINCT_VALUES.
    PackedHandValue value_of(std::uint16_t ordinal) const noexcept { return values_[ordinal]; }

    // The arrays behind at_hash, for look-ups many lanes at a time: the
    // displacement of bucket(hash) XORed into home_slot(hash) gives the slot.
    // A lane reading four bytes at a two-byte displacement may read two bytes
    // past the array's end, which is followed by the slots in this object.
    struct Arrays {
        const std::uint16_t* displacements;
        const PackedHandValue* slots;
    };
    Arrays arrays() const noexcept { return {displacements_.data(), slots_.data()}; }

private:
    // The home slot from the high bits, the bucket from the low ones above bit 0.
    static constexpr std::uint32_t home_slot(std::uint32_t hash) noexcept { return hash >> (32 - SLOT_BITS); }
    static constexpr std::uint32_t bucket(std::uint32_t hash) noexcept { return hash >> 1 & ((1U << BUCKET_BITS) - 1); }
    // Bits 1 and up of the hash are twice the bucket: the byte offset of its
    // two-byte displacement, with no shift.
    std::uint32_t slot_of(std::uint32_t hash) const noexcept {
        const std::uint32_t offset = hash & ((1U << BUCKET_BITS) - 1) << 1;
        std::uint16_t displacement;
        std::memcpy(&displacement, reinterpret_cast<const unsigned char*>(displacements_.data()) + offset,
                    sizeof displacement);
        return home_slot(hash) ^ displacement;
    }

    // Displacements below 2^16 keep this part small enough for the first-level cache.
    std::array<std::uint16_t, std::size_t{1} << BUCKET_BITS> displacements_{};
    std::array<PackedHandValue, std::size_t{1} << SLOT_BITS> slots_{};
    std::array<PackedHandValue, DISTINCT_VALUES> values_{};
};

// Defined in hand_tables.cpp.
extern const RankValueTable rank_value_table;

}  // namespace ruvok
