#include "engine/equity/hands/exact_tally.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <vector>

#include "engine/cards/suits.h"
#include "engine/equity/hands/equity_result.h"
#include "engine/eval/flush_table.h"
#include "engine/eval/plo.h"
#include "engine/eval/plo_rank_table.h"
#include "engine/eval/rank_keys.h"
#include "engine/eval/rank_value_table.h"

namespace ruvok {
namespace {

constexpr int BOARD_CARDS = 5;
constexpr std::size_t MAX_SEATS = MAX_EQUITY_PLAYERS_PLO;

// Bit s stands for suit s.
using SuitSet = std::uint8_t;
using SeatValues = std::array<PackedHandValue, MAX_SEATS>;

// n choose k for n, k <= 4: the ways to take k of the n live cards of one rank.
constexpr std::array<std::array<std::uint8_t, 5>, 5> CHOOSE = {{
    {1, 0, 0, 0, 0},
    {1, 1, 0, 0, 0},
    {1, 2, 1, 0, 0},
    {1, 3, 3, 1, 0},
    {1, 4, 6, 4, 1},
}};

// What stays fixed for one seat through the deal.
struct Seat {
    RankKey key = 0;                           // rank key sum of the hole (Hold'em)
    std::array<RankSet, SUIT_COUNT> suited{};  // hole ranks of each suit
};

// A suit and the suits that play exactly like it: swapping them leaves
// every hole, the given board and the dead cards as they are, so their flush boards have
// the same outcomes and counts.
struct SuitClass {
    int suit = 0;
    std::uint64_t size = 0;
    int fewest_board_cards = 0;  // board cards of the suit that let some seat make a flush
};

template <GameType Game>
class RankDeal {
public:
    RankDeal(const EquityJob& job, ExactTally& tally) : job_(job), tally_(tally), seat_count_(job.holes.size()) {
        for (int id = 0; id < CARD_COUNT; ++id) {
            if ((job.board >> id & 1) == 0) continue;
            board_ranks_[static_cast<std::size_t>(given_count_++)] = id % RANK_COUNT;
            given_key_ += card_rank_key(static_cast<CardId>(id));
        }
        for (std::size_t i = 0; i < job.live.count; ++i) {
            const int id = job.live.ids[i];
            live_suits_[id % RANK_COUNT] |= static_cast<SuitSet>(1U << (id / RANK_COUNT));
        }
        for (int rank = 0; rank < RANK_COUNT; ++rank) live_count_[rank] = std::popcount(live_suits_[rank]);
        for (std::size_t p = 0; p < seat_count_; ++p) {
            Seat& seat = seats_[p];
            for (int id = 0; id < CARD_COUNT; ++id) {
                if ((job.holes[p] >> id & 1) == 0) continue;
                seat.key += card_rank_key(static_cast<CardId>(id));
                seat.suited[id / RANK_COUNT] |= RankSet{1} << (id % RANK_COUNT);
            }
            if constexpr (Game == GameType::Plo) plo_seats_.emplace_back(job.holes[p]);
        }
        find_suit_classes();
    }

    // The outer loop deals the lowest new rank; each level below deals the
    // next rank, never lower, so every multiset of ranks comes once. Progress
    // counts those multisets, a lowest rank's at a time.
    void run() {
        start_progress(job_.observer, rank_multisets(RANK_COUNT, job_.missing));
        if (job_.missing == 0) {
            finish_ranks(given_key_);
            unit_done(job_.observer, 1);
            return;
        }
        for (int rank = 0; rank < RANK_COUNT; ++rank) {
            stop_if_requested(job_.observer);
            deal_from(rank, 1, given_key_);
            add_done(job_.observer, rank_multisets(RANK_COUNT - rank, job_.missing - 1));
        }
    }

private:
    // Multisets of count ranks taken from ranks of them.
    static std::uint64_t rank_multisets(int ranks, int count) noexcept {
        return binomial(static_cast<std::uint64_t>(ranks + count - 1), count);
    }

    void find_suit_classes() {
        for (int suit = 0; suit < SUIT_COUNT; ++suit) {
            bool placed = false;
            for (int c = 0; c < class_count_ && !placed; ++c) {
                if (same_profile(classes_[c].suit, suit)) {
                    ++classes_[c].size;
                    placed = true;
                }
            }
            if (placed) continue;
            SuitClass& added = classes_[class_count_++];
            added.suit = suit;
            added.size = 1;
            added.fewest_board_cards = fewest_board_cards(suit);
        }
    }

    bool same_profile(int a, int b) const noexcept {
        if (suit_ranks(job_.board, a) != suit_ranks(job_.board, b)) return false;
        if (suit_ranks(job_.dead, a) != suit_ranks(job_.dead, b)) return false;
        for (std::size_t p = 0; p < seat_count_; ++p) {
            if (seats_[p].suited[a] != seats_[p].suited[b]) return false;
        }
        return true;
    }

    // Hold'em: five of the suit among board and hole; PLO: two in the hole
    // and three on the board. More than five means never.
    int fewest_board_cards(int suit) const noexcept {
        int fewest = BOARD_CARDS + 1;
        for (std::size_t p = 0; p < seat_count_; ++p) {
            const int held = std::popcount(seats_[p].suited[suit]);
            if constexpr (Game == GameType::Plo) {
                if (held >= 2) fewest = 3;
            } else {
                fewest = std::min(fewest, BOARD_CARDS - held);
            }
        }
        return fewest;
    }

    // Deals one more card of this rank (the dealt-th new card) onto the
    // board's rank key.
    void deal_from(int rank, int dealt, RankKey key) {
        if (dealt_[rank] == live_count_[rank]) return;
        ++dealt_[rank];
        board_ranks_[static_cast<std::size_t>(given_count_ + dealt - 1)] = rank;
        key += RANK_KEYS[static_cast<std::size_t>(rank)];
        if (dealt == job_.missing) {
            finish_ranks(key);
        } else {
            for (int next = rank; next < RANK_COUNT; ++next) deal_from(next, dealt + 1, key);
        }
        --dealt_[rank];
    }

    // One multiset of new ranks: every suit assignment without a flush
    // shares the rank-only outcome; the others are counted flush suit by
    // flush suit.
    void finish_ranks(RankKey board_key) {
        distinct_ = 0;
        std::uint64_t boards = 1;
        for (int i = given_count_; i < BOARD_CARDS; ++i) {
            const int rank = board_ranks_[static_cast<std::size_t>(i)];
            if (distinct_ != 0 && new_ranks_[distinct_ - 1] == rank) continue;
            new_ranks_[distinct_++] = rank;
            boards *= CHOOSE[live_count_[rank]][dealt_[rank]];
        }
        SeatValues plain{};
        if constexpr (Game == GameType::Plo) {
            std::array<int, 10> triples{};
            int triple_count = 0;
            for (int a = 0; a < BOARD_CARDS; ++a) {
                for (int b = a + 1; b < BOARD_CARDS; ++b) {
                    for (int c = b + 1; c < BOARD_CARDS; ++c) {
                        triples[static_cast<std::size_t>(triple_count++)] = rank_triple_class[static_cast<std::size_t>(
                            169 * board_ranks_[a] + 13 * board_ranks_[b] + board_ranks_[c])];
                    }
                }
            }
            for (std::size_t p = 0; p < seat_count_; ++p) plain[p] = rank_only_plo_value(plo_seats_[p], triples);
        } else {
            for (std::size_t p = 0; p < seat_count_; ++p) plain[p] = rank_value_table[board_key + seats_[p].key];
        }
        std::uint64_t flush_boards = 0;
        for (int c = 0; c < class_count_; ++c) flush_boards += tally_flush_suit(classes_[c], plain);
        tally_.add(best_value_winners(std::span(plain.data(), seat_count_)), boards - flush_boards);
    }

    // The best PLO hand without flushes: the seat's best pair of hole ranks
    // with every triple of board ranks, one look-up a triple.
    static PackedHandValue rank_only_plo_value(const PloSeat& seat, const std::array<int, 10>& triples) noexcept {
        std::uint16_t best = 0;
        for (const int triple : triples) best = std::max(best, seat.best_ordinal(triple));
        return rank_value_table.value_of(best);
    }

    // A seat's flush value with these board ranks in the suit; 0 for none.
    static PackedHandValue seat_flush_value(const Seat& seat, int suit, RankSet board_suited) noexcept {
        const RankSet held = seat.suited[suit];
        if constexpr (Game == GameType::Plo) {
            if (std::popcount(held) < 2 || std::popcount(board_suited) < 3) return 0;
            return best_plo_value(CardMask{held}, CardMask{board_suited});
        } else {
            return flush_table[held | board_suited];
        }
    }

    // Tallies the boards on which the class's suit makes a flush that
    // changes some seat's hand, by the set of new ranks that carry the
    // suit, and returns how many there were. The other new cards of those
    // ranks, and all of the other ranks, avoid the suit.
    std::uint64_t tally_flush_suit(const SuitClass& cls, const SeatValues& plain) {
        const int suit = cls.suit;
        const RankSet given = suit_ranks(job_.board, suit);
        unsigned candidates = 0;
        for (int i = 0; i < distinct_; ++i) {
            if (live_suits_[new_ranks_[i]] >> suit & 1) candidates |= 1U << i;
        }
        const int fewest_new = cls.fewest_board_cards - std::popcount(given);
        if (std::popcount(candidates) < fewest_new) return 0;
        std::uint64_t counted = 0;
        for (unsigned chosen = candidates;; chosen = (chosen - 1) & candidates) {
            if (std::popcount(chosen) >= fewest_new) {
                RankSet suited = given;
                for (unsigned rest = chosen; rest != 0; rest &= rest - 1) {
                    suited |= RankSet{1} << new_ranks_[std::countr_zero(rest)];
                }
                counted += tally_suited_ranks(cls, suited, chosen, candidates, plain);
            }
            if (chosen == 0) break;
        }
        return counted;
    }

    std::uint64_t tally_suited_ranks(const SuitClass& cls, RankSet suited, unsigned chosen, unsigned candidates,
                                     const SeatValues& plain) {
        SeatValues values = plain;
        bool changed = false;
        for (std::size_t p = 0; p < seat_count_; ++p) {
            values[p] = std::max(plain[p], seat_flush_value(seats_[p], cls.suit, suited));
            changed = changed || values[p] != plain[p];
        }
        // Unchanged hands leave the boards with the rank-only outcome.
        if (!changed) return 0;
        std::uint64_t boards = cls.size;
        for (int i = 0; i < distinct_; ++i) {
            const int rank = new_ranks_[i];
            const int live = live_count_[rank];
            const int dealt = dealt_[rank];
            if (chosen >> i & 1) {
                boards *= CHOOSE[live - 1][dealt - 1];
            } else if (candidates >> i & 1) {
                boards *= CHOOSE[live - 1][dealt];
            } else {
                boards *= CHOOSE[live][dealt];
            }
        }
        tally_.add(best_value_winners(std::span(values.data(), seat_count_)), boards);
        return boards;
    }

    const EquityJob& job_;
    ExactTally& tally_;
    std::size_t seat_count_;
    std::array<Seat, MAX_SEATS> seats_{};
    std::vector<PloSeat> plo_seats_;  // PLO only
    std::array<SuitClass, SUIT_COUNT> classes_{};
    int class_count_ = 0;
    std::array<int, BOARD_CARDS> board_ranks_{};  // given ranks, then the new ones ascending
    int given_count_ = 0;
    RankKey given_key_ = 0;
    std::array<SuitSet, RANK_COUNT> live_suits_{};
    std::array<int, RANK_COUNT> live_count_{};
    std::array<int, RANK_COUNT> dealt_{};
    std::array<int, BOARD_CARDS> new_ranks_{};
    int distinct_ = 0;
};

}  // namespace

void ExactTally::add(WinnerMask winners, std::uint64_t boards) noexcept {
    if (winners == 0 || boards == 0) return;
    const int sharers = std::popcount(winners);
    if (sharers == 1) {
        wins[static_cast<std::size_t>(std::countr_zero(winners))] += boards;
    } else {
        const std::size_t row = static_cast<std::size_t>(sharers) * wins.size();
        for (WinnerMask rest = winners; rest != 0; rest &= rest - 1) {
            shared[row + static_cast<std::size_t>(std::countr_zero(rest))] += boards;
        }
        ties += boards;
    }
    trials += boards;
}

double ExactTally::equity(std::size_t seat) const noexcept {
    const std::size_t seats = wins.size();
    double pot = static_cast<double>(wins[seat]);
    for (std::size_t sharers = 2; sharers <= seats; ++sharers) {
        pot += static_cast<double>(shared[sharers * seats + seat]) / static_cast<double>(sharers);
    }
    return pot / static_cast<double>(trials);
}

ExactTally tally_exact_boards(const EquityJob& job) {
    ExactTally tally(job.holes.size());
    if (job.game == GameType::Plo) {
        RankDeal<GameType::Plo>(job, tally).run();
    } else {
        RankDeal<GameType::Holdem>(job, tally).run();
    }
    return tally;
}

}  // namespace ruvok
