#pragma once

// engine/range/: the weighted range model and the two notations that read
// and write it (Hold'em classes, PLO patterns). It uses cards/ only; range
// against range equity lives in equity/range_equity/.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cards/game.h"
#include "engine/cards/mask.h"

namespace ruvok {

// One hole-card combination with its relative weight.
struct Combo {
    CardMask mask = 0;
    double weight = 1.0;

    friend bool operator==(const Combo&, const Combo&) = default;
};

// An immutable weighted list of combos of one game. Every mask holds exactly
// as many cards as the game deals; nothing else is enforced here.
class Range {
public:
    // An empty Hold'em range.
    Range() = default;
    // Takes the combos over; throws invalid_argument at the first combo whose
    // card count does not fit the game.
    Range(std::vector<Combo> combos, GameType game);

    // Every combo of the game with weight 1.0: 1326 for Hold'em, 270725 for PLO.
    static Range all(GameType game);
    // Parses the game's notation; throws invalid_argument on bad text.
    static Range from_string(std::string_view text, GameType game);
    // As from_string, with Hold'em text read strictly (PLO's notation is
    // strict already).
    static Range from_string_strict(std::string_view text, GameType game);

    // The combos in stored order.
    std::span<const Combo> combos() const noexcept { return combos_; }
    // The number of stored combos, duplicates included.
    std::size_t size() const noexcept { return combos_.size(); }
    // True when there are no combos.
    bool empty() const noexcept { return combos_.empty(); }
    // The game the combos belong to.
    GameType game() const noexcept { return game_; }

    // The combos sharing no card with dead_mask, in stored order.
    std::vector<Combo> valid_combos(CardMask dead_mask) const;
    // Sum of the weights of the combos sharing no card with dead_mask, in stored order.
    double total_weight(CardMask dead_mask = 0) const noexcept;

private:
    std::vector<Combo> combos_;
    GameType game_ = GameType::Holdem;
};

// Text of a combo for messages: its cards in ascending id order ("2cAs"), or
// "#" and the whole mask in decimal when any of bits 52..63 is set.
std::string combo_text(CardMask mask);

// Set operations on two ranges of the same game. Results are sorted by mask
// and hold only combos of weight > 0; operands must not repeat a mask.
// Union keeps the larger weight of a common combo.
Range range_union(const Range& left, const Range& right);
// Combos present in both, with the smaller weight.
Range range_intersection(const Range& left, const Range& right);
// Combos of left, with right's weight subtracted where right holds them too.
Range range_difference(const Range& left, const Range& right);

}  // namespace ruvok
