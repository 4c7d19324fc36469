#pragma once

// The completions of a board over the live cards, cut into units by their
// first live cards, and played one per suit class: a completion is played
// when it is the least mask of its class under the suit symmetry, counted
// as often as its class has members. A unit holds the same boards wherever
// it runs, and memory never grows with the number of boards.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cards/mask.h"
#include "engine/equity/completions.h"
#include "engine/equity/matchups/suit_symmetry.h"

namespace ruvok {

class CompletionUnits {
public:
    // Completions of board by missing cards of live; symmetry keeps board and the dead cards.
    CompletionUnits(CardMask board, CardMask live, int missing, const SuitSymmetry& symmetry);

    std::size_t count() const noexcept { return prefixes_.size(); }
    // Every completion, each class counted with its members.
    std::uint64_t completions() const noexcept { return completions_; }

    // Calls visit(board, members) for the least board of each class whose
    // least board lies in unit; returns the members visited.
    template <class Visit>
    std::uint64_t visit(std::size_t unit, Visit&& visit) const {
        const Prefix& prefix = prefixes_[unit];
        std::uint64_t members_seen = 0;
        auto play = [&](CardMask cards) {
            const std::uint32_t members = class_members(cards);
            if (members == 0) return;
            members_seen += members;
            visit(cards, members);
        };
        complete(prefix.next, missing_ - prefix.depth, prefix.cards, play);
        return members_seen;
    }

private:
    struct Prefix {
        CardMask cards = 0;    // the board and the unit's first live cards
        std::size_t next = 0;  // live place after the last of them
        int depth = 0;         // how many live cards the prefix took
    };

    // Members of the class of cards when cards is its least mask, else 0.
    std::uint32_t class_members(CardMask cards) const noexcept {
        std::uint32_t fixing = 0;
        for (const SuitPermutation& permutation : symmetry_) {
            const CardMask image = permute_suits(cards, permutation);
            if (image < cards) return 0;
            fixing += image == cards ? 1 : 0;
        }
        return static_cast<std::uint32_t>(symmetry_.size()) / fixing;
    }

    template <class Play>
    void complete(std::size_t from, int cards_left, CardMask cards, Play& play) const {
        if (cards_left == 0) {
            play(cards);
            return;
        }
        const std::size_t end = live_.count - static_cast<std::size_t>(cards_left) + 1;
        for (std::size_t i = from; i < end; ++i)
            complete(i + 1, cards_left - 1, cards | CardMask{1} << live_.ids[i], play);
    }

    LiveCards live_;
    int missing_ = 0;
    std::vector<Prefix> prefixes_;
    std::vector<SuitPermutation> symmetry_;  // every permutation, the identity first
    std::uint64_t completions_ = 0;
};

}  // namespace ruvok
