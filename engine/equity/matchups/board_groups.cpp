#include "engine/equity/matchups/board_groups.h"

#include <algorithm>
#include <bit>

#include "engine/cards/suits.h"

namespace ruvok {
namespace {

constexpr int COUNT_BITS = 3;

// The number of cards of each rank, three bits a rank.
std::uint64_t rank_counts(CardMask mask) noexcept {
    std::uint64_t counts = 0;
    for (int suit = 0; suit < SUIT_COUNT; ++suit) {
        const std::uint64_t ranks = suit_ranks(mask, suit);
        for (int rank = 0; rank < RANK_COUNT; ++rank) counts += (ranks >> rank & 1u) << (COUNT_BITS * rank);
    }
    return counts;
}

// The suit with three or more cards on the board (a board of five has at most one), or -1.
int suit_thrice(CardMask board) noexcept {
    for (int suit = 0; suit < SUIT_COUNT; ++suit) {
        if (std::popcount(suit_ranks(board, suit)) >= 3) return suit;
    }
    return -1;
}

}  // namespace

FlushChance flush_chance(CardMask board, GameType game) noexcept {
    const int suit = suit_thrice(board);
    if (suit < 0) return {};
    const int count = std::popcount(suit_ranks(board, suit));
    // PLO plays exactly two hole cards; Hold'em any that complete five.
    return {whole_suit(suit), game == GameType::Plo ? 2 : 5 - count};
}

std::span<const BoardClass> BoardGroups::item(std::size_t i) const noexcept {
    if (is_group(i)) {
        const std::size_t first = i == 0 ? 0 : group_ends[i - 1];
        return std::span(boards).subspan(first, group_ends[i] - first);
    }
    return std::span(boards).subspan(boards.size() - singles() + (i - group_ends.size()), 1);
}

BoardGroups group_boards(std::span<const BoardClass> boards, std::span<const CardMask> masks, std::size_t lanes) {
    // Every board by ranks, then without a flush chance first, then by place.
    struct Candidate {
        std::uint64_t ranks;
        bool flush;
        std::size_t place;
        auto operator<=>(const Candidate&) const = default;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(boards.size());
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const CardMask mask = masks[boards[i].column];
        candidates.push_back({rank_counts(mask), suit_thrice(mask) >= 0, i});
    }
    std::sort(candidates.begin(), candidates.end());

    // Runs of equal ranks cut into groups: [start, end) in candidates, named by their first place.
    struct Run {
        std::size_t first, start, end;
    };
    std::vector<Run> groups;
    std::vector<bool> grouped(boards.size(), false);
    for (std::size_t start = 0; start < candidates.size();) {
        std::size_t end = start;
        std::size_t plain = 0;
        while (end < candidates.size() && end - start < lanes && candidates[end].ranks == candidates[start].ranks) {
            plain += candidates[end++].flush ? 0 : 1;
        }
        // Flush boards pay for their second values only beside boards without.
        if (plain >= BoardGroups::MIN_GROUP_BOARDS) {
            std::size_t first = candidates[start].place;
            for (std::size_t k = start; k < end; ++k) {
                grouped[candidates[k].place] = true;
                first = std::min(first, candidates[k].place);
            }
            groups.push_back({first, start, end});
            start = end;
        } else {
            ++start;
        }
    }
    std::sort(groups.begin(), groups.end(), [](const Run& a, const Run& b) { return a.first < b.first; });

    BoardGroups out;
    out.boards.reserve(boards.size());
    for (const Run& run : groups) {
        for (std::size_t k = run.start; k < run.end; ++k) out.boards.push_back(boards[candidates[k].place]);
        out.group_ends.push_back(out.boards.size());
    }
    for (std::size_t i = 0; i < boards.size(); ++i) {
        if (!grouped[i]) out.boards.push_back(boards[i]);
    }
    return out;
}

}  // namespace ruvok
