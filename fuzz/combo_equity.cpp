// Ranges built from combo arrays with arbitrary weights, then small equity
// and range-equity calls on them.

#include <cstring>

#include "fuzz/fuzz_checks.h"

namespace {

using namespace ruvok_fuzz;

// Reads fixed-size values off the front of the input, zeros once it runs out.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Copies min(sizeof(T), bytes left) into a zeroed value, so a short tail leaves the rest of
    // the value zero and every read after the input ends returns T{}.
    template <class T>
    T next() {
        T value{};
        const std::size_t n = std::min(sizeof(T), size_);
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// Parallel lists: next_side pushes one mask and one weight together, so both always have the same
// length.
struct Side {
    std::vector<std::uint64_t> masks;
    std::vector<double> weights;
};

// Lets range_equity hold a range-equity result in a unique_ptr that destroys it on every return
// path.
struct ResultDeleter {
    void operator()(ruvok_range_equity_result* result) const noexcept { ruvok_range_equity_destroy(result); }
};

// Either a raw mask or one of the game's card count picked from the 52 bits.
std::uint64_t next_mask(Reader& in, int cards) {
    // A set low bit returns the other 63 bits unchanged, so the mask may have any card count and
    // bits above 51. A clear bit picks exactly `cards` distinct cards below 52.
    const auto raw = in.next<std::uint64_t>();
    if ((raw & 1) != 0) return raw >> 1;
    std::uint64_t mask = 0;
    std::uint64_t bits = raw >> 1;
    // A repeated position does not raise the count, so the loop keeps drawing. Adding the constant
    // keeps bits from sticking at zero. For example, raw 10 gives bits 5: card 5 is set first,
    // then bits becomes 0 plus the constant.
    while (std::popcount(mask) < cards) {
        mask |= std::uint64_t{1} << (bits % 52);
        bits = bits / 52 + 0x9E3779B97F4A7C15ULL;
    }
    return mask;
}

Side next_side(Reader& in, int cards) {
    Side side;
    // Zero to eight combos; zero gives an empty side.
    const std::size_t count = in.next<std::uint8_t>() % 9;
    for (std::size_t i = 0; i < count; ++i) {
        side.masks.push_back(next_mask(in, cards));
        side.weights.push_back(in.next<double>());
    }
    return side;
}

RangeHandle build(const Side& side, std::int32_t game) {
    const int cards = game == 1 ? 4 : 2;
    // A create that fails without writing null leaves 0x1 in raw, which the failure check then
    // catches.
    ruvok_range_t raw = poisoned_range();
    const std::int32_t status =
        checked_status(ruvok_range_create_from_combos(&raw, static_cast<std::int32_t>(side.masks.size()),
                                                      side.masks.data(), game, side.weights.data()));
    // A failure is only allowed when some mask has the wrong card count. Arbitrary weights and an
    // empty side (all_of is true) must therefore succeed.
    const bool counts_right =
        std::all_of(side.masks.begin(), side.masks.end(), [&](std::uint64_t m) { return std::popcount(m) == cards; });
    if (status != RUVOK_OK) {
        check(raw == nullptr, "a failure leaves no handle");
        check_failure_message({});
        check(!counts_right, "combos of the game's card count are accepted");
        return nullptr;
    }
    RangeHandle range(raw);
    // The range must keep one combo per input mask, duplicates included.
    const ComboPairs combos = combos_of(raw);
    check(combos.size() == side.masks.size(), "every combo is kept");
    check_card_counts(combos, game);
    std::vector<std::uint64_t> sorted_masks(side.masks);
    std::sort(sorted_masks.begin(), sorted_masks.end());
    ruvok_range_t united = poisoned_range();
    // Combining the range with itself must succeed exactly when no mask repeats. The sort above
    // puts equal masks next to each other for adjacent_find.
    const std::int32_t union_status = checked_status(ruvok_range_union(&united, raw, raw));
    // Ownership is taken only on success, so a successful union is destroyed when build returns.
    const RangeHandle owned_union(union_status == RUVOK_OK ? united : nullptr);
    const bool repeats = std::adjacent_find(sorted_masks.begin(), sorted_masks.end()) != sorted_masks.end();
    check((union_status == RUVOK_OK) == !repeats, "set operations refuse exactly repeated masks");
    if (union_status != RUVOK_OK) check_failure_message({});
    return range;
}

bool finite_share(double value) { return std::isfinite(value) && value >= 0.0 && value <= 1.0; }

void range_equity(ruvok_range_t hero, ruvok_range_t villain, std::uint64_t board, ruvok_sim_options_t options,
                  std::int32_t mode, std::int32_t game) {
    // Same poisoning as poisoned_range, for a result pointer.
    ruvok_range_equity_result_t raw = reinterpret_cast<ruvok_range_equity_result_t>(std::uintptr_t{0x1});
    const std::int32_t status =
        checked_status(ruvok_calculate_range_equity(&raw, hero, villain, &options, mode, board));
    if (status != RUVOK_OK) {
        check(raw == nullptr, "a failure leaves no result");
        check_failure_message({});
        return;
    }
    const std::unique_ptr<ruvok_range_equity_result, ResultDeleter> result(raw);
    ruvok_range_equity_summary_t summary{};
    check_ok(ruvok_range_equity_summary(raw, &summary), "summary");
    check(finite_share(summary.hero_aggregate_equity) && finite_share(summary.villain_aggregate_equity),
          "aggregates are shares");
    check(std::isfinite(summary.aggregate_std_error) && summary.aggregate_std_error >= 0.0, "a finite error");
    // Runs the same checks on the hero lines and the villain lines.
    for (const auto lines : {&ruvok_range_equity_hero, &ruvok_range_equity_villain}) {
        std::int32_t total = 0;
        // Null buffers and capacity 0 ask only for the line count; the second call fills buffers
        // of that size.
        check_ok(lines(raw, &total, nullptr, nullptr, nullptr, 0), "line count");
        std::vector<std::uint64_t> masks(static_cast<std::size_t>(total));
        std::vector<double> equity(masks.size());
        std::vector<double> weights(masks.size());
        check_ok(lines(raw, &total, masks.data(), equity.data(), weights.data(), total), "lines");
        for (std::size_t i = 0; i < masks.size(); ++i) {
            check(finite_share(equity[i]), "line equities are shares");
            check(std::isfinite(weights[i]) && weights[i] > 0.0, "lines carry usable weights");
            // Each line must hold the game's card count and share no card with the board.
            check(std::popcount(masks[i]) == (game == 1 ? 4 : 2) && (masks[i] & board) == 0, "lines are live combos");
        }
    }
}

// Each hero mask is one player; the villain side is not used here. The player count also serves as
// the capacity of each output.
void equity(const Side& side, std::uint64_t board, ruvok_sim_options_t options, std::int32_t game) {
    const auto players = static_cast<std::int32_t>(side.masks.size());
    std::vector<double> winrate(side.masks.size()), share(side.masks.size()), error(side.masks.size());
    ruvok_equity_summary_t summary{};
    const std::int32_t status =
        checked_status(ruvok_calculate_equity(&options, players, side.masks.data(), game, winrate.data(), share.data(),
                                              error.data(), players, board, &summary));
    if (status != RUVOK_OK) {
        check_failure_message({});
        return;
    }
    double total = 0.0;
    for (const double s : share) {
        check(finite_share(s), "equities are shares");
        total += s;
    }
    // The shares are only required to sum to one when trials ran.
    if (summary.trials > 0) check(std::abs(total - 1.0) < 1e-9, "equities add up to one");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    const auto flags = in.next<std::uint8_t>();
    // Flag bits: bit 0 is the game, bits 1–2 the board size, bit 3 reads an iteration count, and
    // bit 4 is the mode.
    const std::int32_t game = flags & 1;
    const int cards = game == 1 ? 4 : 2;
    // Three to five board cards keep the exact runs small.
    std::uint64_t board = 0;
    // (flags >> 1) % 3 maps 0..3 to 3, 4, 5, 3; for example, flags 6 gives 3 % 3 = 0, so three
    // cards.
    const int board_cards = 3 + (flags >> 1) % 3;
    auto bits = in.next<std::uint64_t>();
    while (std::popcount(board) < board_cards) {
        board |= std::uint64_t{1} << (bits % 52);
        bits = bits / 52 + 0x9E3779B97F4A7C15ULL;
    }
    ruvok_sim_options_t options{};
    // Zero iterations unless bit 3 is set, otherwise 0 to 2999.
    options.iterations = (flags & 8) != 0 ? static_cast<std::int32_t>(in.next<std::uint16_t>() % 3000) : 0;
    options.deterministic = 1;
    options.seed = in.next<std::uint32_t>();
    // The byte becomes a signed thread count, so values from 128 up are negative.
    options.threads = static_cast<std::int8_t>(in.next<std::uint8_t>());
    const std::int32_t mode = (flags >> 4) & 1;

    const Side hero_side = next_side(in, cards);
    const Side villain_side = next_side(in, cards);
    const RangeHandle hero = build(hero_side, game);
    const RangeHandle villain = build(villain_side, game);
    // Range equity needs both ranges; the player equity call runs on the hero masks either way.
    if (hero != nullptr && villain != nullptr) range_equity(hero.get(), villain.get(), board, options, mode, game);
    equity(hero_side, board, options, game);
    return 0;
}
