/*
 * Builds the slot tables of SubsetTerms in four steps. It collects each list's distinct non-empty
 * card subsets and keeps those found in both lists. It numbers them smallest first, then writes
 * for every combo a header word and the slots of those of its own subsets that got a number.
 * distinct_subsets and terms_of both expand masks through append_subsets, so a combo's subsets
 * come out in the same order in both passes. Stop checks every STOP_CHECK_STEPS combos let a
 * requested stop throw on wide lists.
 */
#include "engine/equity/matchups/card_subsets.h"

#include <algorithm>
#include <bit>

namespace ruvok {
namespace {

// Appends the non-empty subsets of mask.
void append_subsets(CardMask mask, int cards, std::vector<CardMask>& out) {
    // One bit per card, lowest card first; cards may be at most 8, the size of this array.
    CardMask single[8] = {};
    for (int c = 0; c < cards; ++c) {
        // Two's complement isolates the lowest set bit, e.g. 0b10100 gives 0b00100; the next line
        // clears it so the next pass takes the next card.
        single[c] = mask & (~mask + 1);
        mask &= mask - 1;
    }
    // Selectors 1 to 2^cards - 1 each pick the cards whose bits they set, skipping the empty
    // subset: 4 cards give 15 subsets, and selector 0b101 picks the first and third cards.
    const unsigned selectors = 1u << cards;
    for (unsigned selector = 1; selector < selectors; ++selector) {
        CardMask subset = 0;
        for (int c = 0; c < cards; ++c) {
            if (selector >> c & 1u) subset |= single[c];
        }
        out.push_back(subset);
    }
}

// The distinct non-empty subsets of the masks, ascending.
std::vector<CardMask> distinct_subsets(std::span<const CardMask> masks, int cards, const Observer* observer) {
    std::vector<CardMask> subsets;
    // Room for every subset of every mask, before duplicates are dropped.
    subsets.reserve(masks.size() * ((std::size_t{1} << cards) - 1));
    for (std::size_t i = 0; i < masks.size(); ++i) {
        if (i % STOP_CHECK_STEPS == 0) stop_if_requested(observer);
        append_subsets(masks[i], cards, subsets);
    }
    stop_if_requested(observer);
    // Sorting and dropping duplicates leaves the ascending list that set_intersection needs.
    std::sort(subsets.begin(), subsets.end());
    subsets.erase(std::unique(subsets.begin(), subsets.end()), subsets.end());
    return subsets;
}

// A shared subset and its slot, ordered by subset for lookups.
struct SlotOf {
    CardMask subset;
    std::uint32_t slot;
    // Only the subset orders, so lower_bound can search with a placeholder slot of 0.
    friend bool operator<(const SlotOf& a, const SlotOf& b) noexcept { return a.subset < b.subset; }
};

// The words are zeroed first, so slots a combo does not fill stay 0 after its written ones.
std::vector<std::uint32_t> terms_of(std::span<const CardMask> masks, int cards, const std::vector<SlotOf>& shared,
                                    const Observer* observer) {
    const auto stride = std::size_t{1} << cards;
    std::vector<std::uint32_t> terms(masks.size() * stride, 0);
    std::vector<CardMask> subsets;
    for (std::size_t i = 0; i < masks.size(); ++i) {
        if (i % STOP_CHECK_STEPS == 0) stop_if_requested(observer);
        subsets.clear();
        append_subsets(masks[i], cards, subsets);
        std::uint32_t* out = terms.data() + i * stride;
        std::uint32_t written = 0;
        std::uint32_t taken_out = 0;
        // Two passes, odd-sized subsets first, give the taken-out slots before the put-back ones.
        for (const bool odd : {true, false}) {
            for (const CardMask subset : subsets) {
                if ((std::popcount(subset) % 2 == 1) != odd) continue;
                // Binary search, which needs shared sorted by subset.
                const auto found = std::lower_bound(shared.begin(), shared.end(), SlotOf{subset, 0});
                if (found == shared.end() || found->subset != subset) continue;
                out[1 + written++] = found->slot;
                taken_out += odd ? 1u : 0u;
            }
        }
        // Example for cards 2 with all three subsets shared: taken_out 2, written 3, so the header
        // is 2 | 3 << 8 = 770.
        out[0] = taken_out | written << TERM_COUNT_SHIFT;
    }
    return terms;
}

}  // namespace

SubsetTerms subset_terms(std::span<const CardMask> hero, std::span<const CardMask> villain, int cards,
                         const Observer* observer) {
    const std::vector<CardMask> hero_subsets = distinct_subsets(hero, cards, observer);
    const std::vector<CardMask> villain_subsets = distinct_subsets(villain, cards, observer);
    std::vector<CardMask> both;
    std::set_intersection(hero_subsets.begin(), hero_subsets.end(), villain_subsets.begin(), villain_subsets.end(),
                          std::back_inserter(both));
    // Slots of small subsets first: the single cards and pairs, which every
    // combo has, then lie together in a few cache lines of the running sums.
    std::vector<CardMask> by_size = both;
    // Stable by size keeps the ascending mask order within each size, so slot numbers do not vary
    // between runs.
    std::stable_sort(by_size.begin(), by_size.end(),
                     [](CardMask a, CardMask b) { return std::popcount(a) < std::popcount(b); });
    std::vector<SlotOf> shared(by_size.size());
    for (std::size_t i = 0; i < by_size.size(); ++i) shared[i] = {by_size[i], static_cast<std::uint32_t>(i)};
    // Re-sorted by subset for lookups; each entry keeps the slot it got in size order.
    std::sort(shared.begin(), shared.end());
    SubsetTerms terms;
    terms.stride = 1 << cards;
    terms.hero = terms_of(hero, cards, shared, observer);
    terms.villain = terms_of(villain, cards, shared, observer);
    // The length of any array indexed by slot.
    terms.count = both.size();
    return terms;
}

}  // namespace ruvok
