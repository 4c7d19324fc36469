#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ruvok {

// An ordered pile of distinct card ids 0..51. The last position is the top:
// cards are dealt from there. A default-constructed deck is empty.
class Deck {
public:
    // Refills the pile with ids 0..51 in ascending order, then shuffles it
    // from the random device when shuffle is set.
    void reset(bool shuffle);
    // Shuffles the current pile with a fresh MT19937-64 seeded from one
    // 32-bit draw of the random device.
    void shuffle();
    // Shuffles the current pile reproducibly with a fresh xoshiro256++
    // seeded with seed; the permutation depends only on seed and size().
    void shuffle_seeded(std::uint64_t seed);
    // Removes up to n ids from the top and returns them top first; n <= 0
    // takes nothing and a short pile is dealt completely.
    std::vector<std::uint8_t> deal(std::int32_t n);
    // Deals up to n ids and discards them.
    void burn(std::int32_t n) noexcept;
    // For each id in order removes its lowest position, if any; absent and
    // repeated ids are ignored.
    void remove_cards(std::span<const std::uint8_t> ids) noexcept;
    // Replaces the pile by ids in order (the last one becomes the top).
    // Rejects an id above 51 or a repeated id and then changes nothing.
    void set_cards(std::span<const std::uint8_t> ids);

    // The ids from the bottom (position 0) to the top.
    std::span<const std::uint8_t> cards() const noexcept { return ids_; }
    // The number of cards left, 0..52.
    std::int32_t size() const noexcept { return static_cast<std::int32_t>(ids_.size()); }
    // True when no card is left.
    bool empty() const noexcept { return ids_.empty(); }
    // True when at least n cards are left, so always for n <= 0.
    bool has_cards(std::int32_t n) const noexcept { return size() >= n; }
    // The card texts from bottom to top without separators; "" when empty.
    std::string text() const;

private:
    // How many of n cards a deal takes: none for n <= 0, at most the pile.
    std::size_t dealable(std::int32_t n) const noexcept;

    std::vector<std::uint8_t> ids_;
};

}  // namespace ruvok
