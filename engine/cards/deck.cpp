/*
 * Keeps the pile as a vector whose back is the top, so deal and burn cut from the end through
 * dealable. Shuffles go to shuffle.h with either one random-device draw or the caller's seed.
 */
#include "engine/cards/deck.h"

#include <algorithm>
#include <stdexcept>

#include "engine/cards/card.h"
#include "engine/cards/mask.h"
#include "engine/cards/shuffle.h"
#include "engine/random/device.h"

namespace ruvok {

void Deck::reset(bool shuffle) {
    ids_.clear();
    ids_.reserve(CARD_COUNT);
    // Ids go in ascending order, so a seeded shuffle after reset gives the same order for the same
    // seed.
    for (int id = 0; id < CARD_COUNT; ++id) ids_.push_back(static_cast<std::uint8_t>(id));
    if (shuffle) this->shuffle();
}

void Deck::shuffle() {
    // One 32-bit draw per shuffle; no generator state survives the call.
    shuffle_ids_mt19937_64(ids_, random_device_draw());
}

void Deck::shuffle_seeded(std::uint64_t seed) { shuffle_ids_seeded(ids_, seed); }

std::size_t Deck::dealable(std::int32_t n) const noexcept {
    // For example, n = 5 on a 3-card pile gives 3, and n = -1 gives 0.
    return n <= 0 ? 0 : std::min(ids_.size(), static_cast<std::size_t>(n));
}

std::vector<std::uint8_t> Deck::deal(std::int32_t n) {
    const std::size_t count = dealable(n);
    // Reverse iterators copy from the top down: a pile ending 7, 9 dealt 2 returns {9, 7}.
    std::vector<std::uint8_t> dealt(ids_.rbegin(), ids_.rbegin() + static_cast<std::ptrdiff_t>(count));
    ids_.resize(ids_.size() - count);
    return dealt;
}

void Deck::burn(std::int32_t n) noexcept { ids_.resize(ids_.size() - dealable(n)); }

void Deck::remove_cards(std::span<const std::uint8_t> ids) noexcept {
    for (const std::uint8_t id : ids) {
        // find returns the lowest position, and each id in the list removes at most one card.
        const auto found = std::find(ids_.begin(), ids_.end(), id);
        if (found != ids_.end()) ids_.erase(found);
    }
}

void Deck::set_cards(std::span<const std::uint8_t> ids) {
    // One mask records the ids already seen, so duplicates are found in a single pass before the
    // pile changes.
    CardMask seen = 0;
    for (const std::uint8_t id : ids) {
        if (id >= CARD_COUNT) throw std::invalid_argument("Deck::set_cards: invalid Card id");
        const CardMask bit = CardMask{1} << id;
        if ((seen & bit) != 0) throw std::invalid_argument("Deck::set_cards: duplicate card");
        seen |= bit;
    }
    // Build the new pile aside so that an allocation failure also leaves
    // the old one in place.
    std::vector<std::uint8_t> pile(ids.begin(), ids.end());
    // The swap does not allocate, so once the copy exists the replacement cannot fail.
    ids_.swap(pile);
}

std::string Deck::text() const {
    std::string out;
    // Each card's text is two characters, so this reserve covers the whole result.
    out.reserve(ids_.size() * 2);
    for (const std::uint8_t id : ids_) out += card_to_string(id);
    return out;
}

}  // namespace ruvok
