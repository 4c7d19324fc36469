#include "engine/equity/matchups/suit_symmetry.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>

#include "engine/equity/completions.h"

namespace ruvok {
namespace {

constexpr std::size_t RANK_SETS = std::size_t{1} << RANK_COUNT;
constexpr int MAX_MISSING = 5;

// The list's (mask, weight) pairs ordered by mask, for lookups by mask.
std::vector<std::pair<CardMask, double>> by_mask(const ComboList& list) {
    std::vector<std::pair<CardMask, double>> entries(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) entries[i] = {list.masks[i], list.weights[i]};
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool unchanged_by(const std::vector<std::pair<CardMask, double>>& entries, const SuitPermutation& permutation) {
    return std::all_of(entries.begin(), entries.end(), [&](const std::pair<CardMask, double>& entry) {
        const CardMask image = permute_suits(entry.first, permutation);
        const auto found = std::lower_bound(entries.begin(), entries.end(), std::pair<CardMask, double>{image, -1.0},
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
        return found != entries.end() && found->first == image && found->second == entry.second;
    });
}

SuitPermutation swap_of(int a, int b) noexcept {
    SuitPermutation swap{0, 1, 2, 3};
    std::swap(swap[static_cast<std::size_t>(a)], swap[static_cast<std::size_t>(b)]);
    return swap;
}

// Rank sets in the order members of a class are chosen by: fewer cards
// first, then by rank set read from the highest rank down, descending.
struct RankSetOrder {
    std::vector<std::uint16_t> sets;                       // every rank set, in order
    std::vector<std::uint16_t> place;                      // place of each rank set in sets
    std::array<std::size_t, RANK_COUNT + 2> size_begin{};  // first place of each card count

    RankSetOrder() : sets(RANK_SETS), place(RANK_SETS) {
        // Counting by card number, walking the reversed sets downwards.
        for (unsigned set = 0; set < RANK_SETS; ++set) ++size_begin[static_cast<std::size_t>(std::popcount(set)) + 1];
        for (std::size_t size = 1; size < size_begin.size(); ++size) size_begin[size] += size_begin[size - 1];
        std::array<std::size_t, RANK_COUNT + 2> next = size_begin;
        for (unsigned reversed = RANK_SETS; reversed-- > 0;) {
            unsigned set = 0;
            for (int r = 0; r < RANK_COUNT; ++r) set |= (reversed >> r & 1u) << (RANK_COUNT - 1 - r);
            const std::size_t i = next[static_cast<std::size_t>(std::popcount(set))]++;
            sets[i] = static_cast<std::uint16_t>(set);
            place[set] = static_cast<std::uint16_t>(i);
        }
    }
};

// Lists the classes suit by suit: each suit gets a set of new ranks, not
// below the previous suit of its class in RankSetOrder. The column and the
// class size build up on the way down, so that a listed class costs a few
// additions.
class ClassLister {
public:
    // Dead cards are out like the board's: never chosen, no place in the list.
    ClassLister(const SuitSymmetry& symmetry, CardMask board, CardMask dead, std::vector<BoardClass>& out)
        : out_cards_(board | dead), out_(out) {
        const LiveCards live = live_cards(out_cards_);
        std::array<std::size_t, CARD_COUNT> live_place{};
        for (std::size_t i = 0; i < live.count; ++i) live_place[live.ids[i]] = i;
        missing_ = MAX_MISSING - std::popcount(board);
        const auto k = static_cast<std::size_t>(missing_);
        // The lexicographic place of the chosen live places p_1 < ... < p_k
        // among n is C(n, k) - 1 - sum_i C(n - 1 - p_i, k + 1 - i): each card
        // takes off a term fixed by its id and its index i among the chosen.
        for (std::size_t id = 0; id < CARD_COUNT; ++id) {
            if ((out_cards_ >> id & 1) != 0) continue;
            for (std::size_t i = 0; i < k; ++i) {
                term_[id][i] = binomial(live.count - 1 - live_place[id], static_cast<std::int64_t>(k - i));
            }
        }
        first_column_ = binomial(live.count, static_cast<std::int64_t>(k)) - 1;
        for (int s = 0; s < SUIT_COUNT; ++s) {
            previous_[s] = -1;
            for (int t = 0; t < s; ++t) {
                if (symmetry.suit_class[t] == symmetry.suit_class[s]) previous_[s] = t;
            }
            later_[s] = 0;
            for (int t = s + 1; t < SUIT_COUNT; ++t) later_[s] += symmetry.suit_class[t] == symmetry.suit_class[s];
        }
        // Suits of a class with the same new ranks swap without changing the
        // board: a class has as many members as permutations over the swaps that fix it.
        for (std::size_t fixing = 1; fixing < members_.size(); ++fixing) {
            members_[fixing] = static_cast<std::uint32_t>(symmetry.permutations.size() / fixing);
        }
        // The last suit takes all the cards still missing: what each of its
        // rank sets takes off the column, by the cards already chosen.
        constexpr int LAST = SUIT_COUNT - 1;
        for (std::size_t chosen = 0; chosen <= k; ++chosen) {
            const std::size_t size = k - chosen;
            last_terms_[chosen].clear();
            for (std::size_t i = order_.size_begin[size]; i < order_.size_begin[size + 1]; ++i) {
                std::uint64_t off = 0;
                std::size_t index = chosen;
                for (unsigned rest = order_.sets[i]; rest != 0; rest &= rest - 1) {
                    const auto id = static_cast<std::size_t>(RANK_COUNT * LAST + std::countr_zero(rest));
                    // A card out of the deck is never chosen; its terms were left at 0.
                    off += term_[id][index++];
                }
                last_terms_[chosen].push_back(off);
            }
        }
    }

    void list() { choose(0, missing_, Partial{first_column_, 0, 1}); }

private:
    // What the suits so far chose: the column less their terms, their card count and the swaps that fix them.
    struct Partial {
        std::uint64_t column;
        std::size_t cards;
        std::size_t fixing;
    };

    void choose(int suit, int remaining, Partial partial) {
        const auto s = static_cast<std::size_t>(suit);
        const unsigned taken = suit_ranks(out_cards_, suit);
        const int prev = previous_[s];
        const unsigned prev_set = prev < 0 ? 0u : ranks_[static_cast<std::size_t>(prev)];
        const int floor_size = std::popcount(prev_set);
        const bool last = suit == SUIT_COUNT - 1;
        const int last_size = last ? remaining : remaining / (1 + later_[s]);
        const int first_size = last ? std::max(remaining, floor_size) : floor_size;
        for (int size = first_size; size <= last_size; ++size) {
            std::size_t begin = order_.size_begin[static_cast<std::size_t>(size)];
            if (prev >= 0 && size == floor_size) begin = order_.place[prev_set];
            const std::size_t end = order_.size_begin[static_cast<std::size_t>(size) + 1];
            if (last) {
                const std::uint64_t* last_terms =
                    last_terms_[partial.cards].data() - order_.size_begin[static_cast<std::size_t>(size)];
                for (std::size_t i = begin; i < end; ++i) {
                    const unsigned set = order_.sets[i];
                    if ((set & taken) != 0) continue;
                    const std::size_t run = prev >= 0 && set == prev_set ? run_[static_cast<std::size_t>(prev)] + 1 : 1;
                    out_.push_back(
                        {static_cast<std::uint32_t>(partial.column - last_terms[i]), members_[partial.fixing * run]});
                }
                continue;
            }
            for (std::size_t i = begin; i < end; ++i) {
                const unsigned set = order_.sets[i];
                if ((set & taken) != 0) continue;
                Partial next = partial;
                for (unsigned rest = set; rest != 0; rest &= rest - 1) {
                    next.column -=
                        term_[static_cast<std::size_t>(RANK_COUNT * suit + std::countr_zero(rest))][next.cards++];
                }
                run_[s] = prev >= 0 && set == prev_set ? run_[static_cast<std::size_t>(prev)] + 1 : 1;
                next.fixing *= run_[s];
                ranks_[s] = static_cast<std::uint16_t>(set);
                choose(suit + 1, remaining - size, next);
            }
        }
    }

    CardMask out_cards_;  // the board and the dead cards
    std::vector<BoardClass>& out_;
    // The same for every listing: built once.
    static inline const RankSetOrder order_;
    int missing_ = 0;
    std::array<std::array<std::uint64_t, MAX_MISSING>, CARD_COUNT> term_{};
    std::uint64_t first_column_ = 0;
    std::array<int, SUIT_COUNT> previous_{};  // the nearest lower suit of the same class, or -1
    std::array<int, SUIT_COUNT> later_{};     // higher suits of the same class
    std::array<std::uint16_t, SUIT_COUNT> ranks_{};
    std::array<std::size_t, SUIT_COUNT> run_{};  // suits of the class so far with the same new ranks, this one included
    std::array<std::uint32_t, 25> members_{};    // by the number of swaps fixing a board (at most 4! = 24)
    // By the cards chosen before the last suit, for each rank set of the size
    // it then takes (from its first place in RankSetOrder): its column terms.
    std::array<std::vector<std::uint64_t>, MAX_MISSING + 1> last_terms_;
};

// Two passes of eleven bits order columns below 2^22 (every completion
// numbers at most C(52, 5) < 2^22).
void sort_by_column(std::vector<BoardClass>& classes) {
    constexpr int DIGIT_BITS = 11;
    constexpr std::size_t BUCKETS = std::size_t{1} << DIGIT_BITS;
    std::vector<BoardClass> spare(classes.size());
    for (int shift = 0; shift < 2 * DIGIT_BITS; shift += DIGIT_BITS) {
        std::vector<std::size_t> offsets(BUCKETS + 1, 0);
        for (const BoardClass& c : classes) ++offsets[(c.column >> shift & (BUCKETS - 1)) + 1];
        std::partial_sum(offsets.begin(), offsets.end(), offsets.begin());
        for (const BoardClass& c : classes) spare[offsets[c.column >> shift & (BUCKETS - 1)]++] = c;
        classes.swap(spare);
    }
}

}  // namespace

SuitSymmetry suit_symmetry(const ComboList& hero, const ComboList& villain, CardMask board, CardMask dead,
                           const Observer* observer) {
    const std::array<const ComboList*, 2> lists{&hero, &villain};
    const std::array<CardMask, 2> fixed{board, dead};
    return suit_symmetry(lists, fixed, observer);
}

SuitSymmetry suit_symmetry(std::span<const ComboList* const> lists, std::span<const CardMask> fixed,
                           const Observer* observer) {
    std::vector<std::vector<std::pair<CardMask, double>>> entries;
    entries.reserve(lists.size());
    for (const ComboList* list : lists) entries.push_back(by_mask(*list));
    SuitSymmetry symmetry;
    for (int s = 0; s < SUIT_COUNT; ++s)
        symmetry.suit_class[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(s);
    for (int a = 0; a < SUIT_COUNT; ++a) {
        for (int b = a + 1; b < SUIT_COUNT; ++b) {
            stop_if_requested(observer);
            const SuitPermutation swap = swap_of(a, b);
            const bool keeps_fixed = std::all_of(fixed.begin(), fixed.end(), [&](CardMask cards) {
                return suit_ranks(cards, a) == suit_ranks(cards, b);
            });
            const bool keeps_lists =
                std::all_of(entries.begin(), entries.end(), [&](const auto& list) { return unchanged_by(list, swap); });
            if (!keeps_fixed || !keeps_lists) continue;
            // Swaps generate the whole symmetric group of each class.
            const std::uint8_t from = symmetry.suit_class[static_cast<std::size_t>(b)];
            const std::uint8_t to = symmetry.suit_class[static_cast<std::size_t>(a)];
            for (std::uint8_t& c : symmetry.suit_class) c = c == from ? to : c;
        }
    }
    // Every map of the suits into themselves, in ascending order (the
    // identity first), kept when it is one-to-one and stays inside the classes.
    constexpr unsigned MAPS = 1u << (2 * SUIT_COUNT);
    for (unsigned code = 0; code < MAPS; ++code) {
        SuitPermutation permutation{};
        unsigned images = 0;
        bool inside = true;
        for (std::size_t s = 0; s < SUIT_COUNT; ++s) {
            permutation[s] = static_cast<std::uint8_t>(code >> (2 * (SUIT_COUNT - 1 - s)) & 3u);
            images |= 1u << permutation[s];
            inside = inside && symmetry.suit_class[permutation[s]] == symmetry.suit_class[s];
        }
        if (inside && images == (1u << SUIT_COUNT) - 1) symmetry.permutations.push_back(permutation);
    }
    return symmetry;
}

std::vector<BoardClass> board_classes(const SuitSymmetry& symmetry, CardMask board, CardMask dead) {
    std::vector<BoardClass> classes = listed_board_classes(symmetry, board, dead);
    sort_by_column(classes);
    return classes;
}

std::vector<BoardClass> listed_board_classes(const SuitSymmetry& symmetry, CardMask board, CardMask dead) {
    std::vector<BoardClass> classes;
    // About one class per permutation's worth of completions; more when many boards are fixed by swaps.
    const std::uint64_t completions = binomial(static_cast<std::uint64_t>(CARD_COUNT - std::popcount(board | dead)),
                                               MAX_MISSING - std::popcount(board));
    classes.reserve(static_cast<std::size_t>(completions / symmetry.permutations.size() * 2 + 64));
    ClassLister(symmetry, board, dead, classes).list();
    return classes;
}

std::vector<std::uint32_t> combo_images(const SuitSymmetry& symmetry, const ComboList& list) {
    std::vector<std::pair<CardMask, std::uint32_t>> index(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) index[i] = {list.masks[i], static_cast<std::uint32_t>(i)};
    std::sort(index.begin(), index.end());
    std::vector<std::uint32_t> images;
    images.reserve(symmetry.permutations.size() * list.size());
    for (const SuitPermutation& permutation : symmetry.permutations) {
        for (const CardMask mask : list.masks) {
            const CardMask image = permute_suits(mask, permutation);
            images.push_back(
                std::lower_bound(index.begin(), index.end(), std::pair<CardMask, std::uint32_t>{image, 0})->second);
        }
    }
    return images;
}

}  // namespace ruvok
