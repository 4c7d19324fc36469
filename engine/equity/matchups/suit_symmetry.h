#pragma once

// Suit symmetry of a matchup on complete board lists. When swapping two
// suits leaves both combo lists (weights included), the fixed board and the
// dead cards as they are, every board and its swapped twin give the same showdown up to
// relabelling the combos: one board per class is played, counted as often
// as its class has members, and the per-combo results are spread back over
// the relabellings.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/cards/mask.h"
#include "engine/cards/suits.h"
#include "engine/equity/matchups/combo_list.h"
#include "engine/observe/observer.h"

namespace ruvok {

// The suit permutations that leave both lists and the board unchanged and
// are made of swaps that each do so: the suits fall into classes of mutually
// exchangeable suits, and every permutation inside the classes counts.
struct SuitSymmetry {
    std::array<std::uint8_t, SUIT_COUNT> suit_class{};  // class of each suit
    std::vector<SuitPermutation> permutations;          // the identity first

    bool trivial() const noexcept { return permutations.size() <= 1; }
};

// Wide PLO lists take a good part of a second: a stop requested of observer
// (null for none) throws StopRequested.
SuitSymmetry suit_symmetry(const ComboList& hero, const ComboList& villain, CardMask board, CardMask dead = 0,
                           const Observer* observer = nullptr);

// The same for any number of lists, each swap also keeping every fixed card
// set (a board, the dead cards) as it is.
SuitSymmetry suit_symmetry(std::span<const ComboList* const> lists, std::span<const CardMask> fixed,
                           const Observer* observer = nullptr);

// One board of each class of completions of board: its column in the
// lexicographic list of every completion (of the live cards: dead cards
// never come) and the number of completions in its class.
// Four bytes: a preflop question lists over a hundred thousand classes.
struct BoardClass {
    std::uint32_t column : 22;   // every completion numbers below C(52, 5) < 2^22
    std::uint32_t members : 10;  // at most 4! = 24
};

// The completions a run of classes stands for.
inline std::uint64_t member_count(std::span<const BoardClass> classes) noexcept {
    std::uint64_t members = 0;
    for (const BoardClass& board_class : classes) members += board_class.members;
    return members;
}

// Ascending by column. Of each class the member whose new cards per suit,
// inside a suit class, grow in number and then in a fixed order of rank
// sets: such members lie close together in the list, so that few cache lines
// hold them.
std::vector<BoardClass> board_classes(const SuitSymmetry& symmetry, CardMask board, CardMask dead = 0);

// The same classes in the order they are listed, before the sort: members
// of neighbouring classes already lie close in the list, so that stages
// whose sums do not depend on the order read rows nearly as well without
// paying for the sort.
std::vector<BoardClass> listed_board_classes(const SuitSymmetry& symmetry, CardMask board, CardMask dead = 0);

// For every permutation p (in symmetry order) and combo i of list, the index
// of p(combo i) in list: row p * list.size() + i.
std::vector<std::uint32_t> combo_images(const SuitSymmetry& symmetry, const ComboList& list);

}  // namespace ruvok
