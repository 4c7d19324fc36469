#pragma once

// A slow, obviously correct poker reference for the equity tests: hands are
// compared as (category, ranks in tie-break order) vectors built by counting
// ranks, and the best hand is found by trying every five-card subset.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace equity_reference {

using Key = std::vector<int>;

inline int rank_of(int id) { return id % 13 + 2; }
inline int suit_of(int id) { return id / 13; }

inline std::vector<int> ids_of(std::uint64_t mask) {
    std::vector<int> ids;
    for (int id = 0; id < 52; ++id) {
        if (mask >> id & 1) ids.push_back(id);
    }
    return ids;
}

// Category 1 (high card) .. 9 (straight flush), then the ranks that break ties.
inline Key five_card_key(const std::array<int, 5>& cards) {
    std::map<int, int> counts;
    bool flush = true;
    for (const int c : cards) {
        ++counts[rank_of(c)];
        flush = flush && suit_of(c) == suit_of(cards[0]);
    }
    // Ranks ordered by count, then rank, both descending.
    std::vector<std::pair<int, int>> groups;
    for (const auto& [rank, count] : counts) groups.push_back({count, rank});
    std::sort(groups.rbegin(), groups.rend());
    Key ranks;
    for (const auto& [count, rank] : groups) ranks.push_back(rank);
    int straight_top = 0;
    if (groups.size() == 5) {
        if (ranks[0] - ranks[4] == 4) straight_top = ranks[0];
        if (ranks == Key{14, 5, 4, 3, 2}) straight_top = 5;
    }
    auto with = [](int category, Key rest) {
        rest.insert(rest.begin(), category);
        return rest;
    };
    if (straight_top != 0 && flush) return {9, straight_top};
    if (groups[0].first == 4) return with(8, ranks);
    if (groups[0].first == 3 && groups[1].first == 2) return with(7, ranks);
    if (flush) return with(6, ranks);
    if (straight_top != 0) return {5, straight_top};
    if (groups[0].first == 3) return with(4, ranks);
    if (groups[0].first == 2 && groups[1].first == 2) return with(3, ranks);
    if (groups[0].first == 2) return with(2, ranks);
    return with(1, ranks);
}

// Best five of all the cards (Hold'em).
inline Key best_of_any(const std::vector<int>& cards) {
    Key best;
    const std::size_t n = cards.size();
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b)
            for (std::size_t c = b + 1; c < n; ++c)
                for (std::size_t d = c + 1; d < n; ++d)
                    for (std::size_t e = d + 1; e < n; ++e) {
                        best = std::max(best, five_card_key({cards[a], cards[b], cards[c], cards[d], cards[e]}));
                    }
    return best;
}

// Best of exactly two hole cards and exactly three board cards (PLO).
inline Key best_two_plus_three(const std::vector<int>& hole, const std::vector<int>& board) {
    Key best;
    for (std::size_t a = 0; a < hole.size(); ++a)
        for (std::size_t b = a + 1; b < hole.size(); ++b)
            for (std::size_t c = 0; c < board.size(); ++c)
                for (std::size_t d = c + 1; d < board.size(); ++d)
                    for (std::size_t e = d + 1; e < board.size(); ++e) {
                        best = std::max(best, five_card_key({hole[a], hole[b], board[c], board[d], board[e]}));
                    }
    return best;
}

struct Totals {
    std::vector<std::uint64_t> wins;
    std::vector<double> pot_shares;  // sum over boards of 1/k for each of k sharers
    std::uint64_t ties = 0;
    std::uint64_t boards = 0;
};

// Adds one complete board's showdown to the totals.
inline void judge_board(const std::vector<std::uint64_t>& holes, std::uint64_t board, bool plo, Totals& totals) {
    const std::vector<int> board_ids = ids_of(board);
    std::vector<Key> keys;
    for (const std::uint64_t hole : holes) {
        if (plo) {
            keys.push_back(best_two_plus_three(ids_of(hole), board_ids));
        } else {
            std::vector<int> cards = ids_of(hole);
            cards.insert(cards.end(), board_ids.begin(), board_ids.end());
            keys.push_back(best_of_any(cards));
        }
    }
    const Key best = *std::max_element(keys.begin(), keys.end());
    std::vector<std::size_t> winners;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == best) winners.push_back(i);
    }
    ++totals.boards;
    if (winners.size() == 1) {
        ++totals.wins[winners[0]];
    } else {
        ++totals.ties;
    }
    for (const std::size_t w : winners) totals.pot_shares[w] += 1.0 / static_cast<double>(winners.size());
}

// Every completion of the board, found by walking all subsets of the deck.
inline Totals exact_totals(const std::vector<std::uint64_t>& holes, std::uint64_t board, bool plo) {
    Totals totals{std::vector<std::uint64_t>(holes.size()), std::vector<double>(holes.size()), 0, 0};
    std::uint64_t dead = board;
    for (const std::uint64_t hole : holes) dead |= hole;
    std::vector<int> live;
    for (int id = 0; id < 52; ++id) {
        if ((dead >> id & 1) == 0) live.push_back(id);
    }
    const int missing = 5 - static_cast<int>(ids_of(board).size());
    // Choose `missing` of the live cards with a selection vector permuted in order.
    std::vector<bool> pick(live.size(), false);
    std::fill(pick.end() - missing, pick.end(), true);
    do {
        std::uint64_t full = board;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (pick[i]) full |= std::uint64_t{1} << live[i];
        }
        judge_board(holes, full, plo, totals);
    } while (std::next_permutation(pick.begin(), pick.end()));
    return totals;
}

}  // namespace equity_reference
