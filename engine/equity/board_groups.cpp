#include "engine/equity/board_groups.h"

#include <algorithm>
#include <bit>

namespace ruvok {
namespace {

constexpr int RANKS = 13;
constexpr int COUNT_BITS = 3;

bool no_suit_thrice(CardMask mask) noexcept {
    for (int suit = 0; suit < 4; ++suit) {
        if (std::popcount(mask >> (RANKS * suit) & 0x1FFF) >= 3) return false;
    }
    return true;
}

// The number of cards of each rank, three bits a rank.
std::uint64_t rank_counts(CardMask mask) noexcept {
    std::uint64_t counts = 0;
    for (int suit = 0; suit < 4; ++suit) {
        const CardMask ranks = mask >> (RANKS * suit) & 0x1FFF;
        for (int rank = 0; rank < RANKS; ++rank) counts += (ranks >> rank & 1u) << (COUNT_BITS * rank);
    }
    return counts;
}

}  // namespace

std::span<const SweepBoard> BoardGroups::item(std::size_t i) const noexcept {
    if (is_group(i)) {
        const std::size_t first = i == 0 ? 0 : group_ends[i - 1];
        return std::span(boards).subspan(first, group_ends[i] - first);
    }
    return std::span(boards).subspan(boards.size() - singles() + (i - group_ends.size()), 1);
}

BoardGroups group_boards(std::span<const SweepBoard> boards, std::span<const CardMask> masks, std::size_t lanes) {
    // (rank counts, place) of the boards that may group, in order of counts
    // and then of place, so that each run of equal counts keeps the given order.
    std::vector<std::pair<std::uint64_t, std::size_t>> candidates;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const CardMask mask = masks[boards[i].column];
        if (no_suit_thrice(mask)) candidates.emplace_back(rank_counts(mask), i);
    }
    std::sort(candidates.begin(), candidates.end());

    // Runs cut into groups of at most lanes: (first place, start, end) in candidates.
    struct Run {
        std::size_t first, start, end;
        bool operator<(const Run& other) const noexcept { return first < other.first; }
    };
    std::vector<Run> groups;
    std::vector<bool> grouped(boards.size(), false);
    for (std::size_t start = 0; start < candidates.size();) {
        std::size_t end = start + 1;
        while (end < candidates.size() && end - start < lanes && candidates[end].first == candidates[start].first) ++end;
        if (end - start >= BoardGroups::MIN_GROUP_BOARDS) {
            groups.push_back({candidates[start].second, start, end});
            for (std::size_t k = start; k < end; ++k) grouped[candidates[k].second] = true;
        }
        start = end;
    }
    std::sort(groups.begin(), groups.end());

    BoardGroups out;
    out.boards.reserve(boards.size());
    for (const Run& run : groups) {
        for (std::size_t k = run.start; k < run.end; ++k) out.boards.push_back(boards[candidates[k].second]);
        out.group_ends.push_back(out.boards.size());
    }
    for (std::size_t i = 0; i < boards.size(); ++i) {
        if (!grouped[i]) out.boards.push_back(boards[i]);
    }
    return out;
}

}  // namespace ruvok
