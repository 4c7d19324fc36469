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
#include "engine/cards/suits.h"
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
    // The relabellings permute the suits inside each suit class, and a
    // higher suit weighs more in a mask, so the least mask is the one whose
    // exchangeable suits hold rank sets that never grow from a lower suit to
    // a higher. The relabellings that fix it swap suits with equal sets: k
    // such suits of a class make k! of them.
    std::uint32_t class_members(CardMask cards) const noexcept {
        std::array<RankSet, SUIT_COUNT> sets{};
        for (int suit = 0; suit < SUIT_COUNT; ++suit) sets[static_cast<std::size_t>(suit)] = suit_ranks(cards, suit);
        std::uint32_t fixing = 1;
        for (std::size_t high = 1; high < SUIT_COUNT; ++high) {
            std::uint32_t equal = 1;
            for (std::size_t low = 0; low < high; ++low) {
                if (suit_class_[low] != suit_class_[high]) continue;
                if (sets[low] < sets[high]) return 0;
                equal += sets[low] == sets[high] ? 1 : 0;
            }
            fixing *= equal;
        }
        return relabellings_ / fixing;
    }

    template <class Play>
    void complete(std::size_t from, int cards_left, CardMask cards, Play& play) const {
        if (cards_left == 0) {
            play(cards);
            return;
        }
        const std::size_t end = live_.count - static_cast<std::size_t>(cards_left) + 1;
        for (std::size_t i = from; i < end; ++i) {
            const CardMask next = cards | CardMask{1} << live_.ids[i];
            if (!may_be_least(next, live_.ids[i] / RANK_COUNT)) continue;
            complete(i + 1, cards_left - 1, next, play);
        }
    }

    // Cards come in ascending order, suit after suit, and a suit's rank set
    // only grows as its cards come: once it passes the set of a lower
    // exchangeable suit, no completion of it is the least of its class.
    bool may_be_least(CardMask cards, int suit) const noexcept {
        const RankSet set = suit_ranks(cards, suit);
        for (int lower = 0; lower < suit; ++lower) {
            const auto l = static_cast<std::size_t>(lower);
            if (suit_class_[l] == suit_class_[static_cast<std::size_t>(suit)] && suit_ranks(cards, lower) < set) {
                return false;
            }
        }
        return true;
    }

    LiveCards live_;
    int missing_ = 0;
    std::vector<Prefix> prefixes_;
    std::array<std::uint8_t, SUIT_COUNT> suit_class_{};  // class of each suit under the symmetry
    std::uint32_t relabellings_ = 1;                     // permutations inside the classes
    std::uint64_t completions_ = 0;
};

}  // namespace ruvok
