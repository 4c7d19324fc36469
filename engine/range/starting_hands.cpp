/*
 * Ranks the 169 Hold'em starting-hand classes and turns a top fraction of them into a range.
 * check_request rejects PLO and any fraction outside (0, 1]. rank_starting_hands then takes a
 * prefix of the ranking table. generate_top_percent_range expands each class in that prefix
 * through Hold'em notation and sorts the combos by mask.
 */
#include "engine/range/starting_hands.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/range/combo_sort.h"
#include "engine/range/holdem_notation.h"

namespace ruvok {

// The order is the ranking itself: a request selects a prefix, so moving an entry changes which
// hands every fraction selects. The 169 entries are 13 pairs, 78 suited classes and 78 offsuit
// classes.
const std::array<std::string_view, 169> STARTING_HAND_RANKING = {
    "AA",  "KK",  "QQ",  "JJ",  "TT",  "99",  "88",  "AKs", "77",  "AQs", "AJs", "AKo", "ATs", "AQo", "AJo", "KQs",
    "66",  "A9s", "ATo", "KJs", "A8s", "KTs", "KQo", "A7s", "A9o", "KJo", "55",  "QJs", "K9s", "A5s", "A6s", "A8o",
    "KTo", "QTs", "A4s", "A7o", "K8s", "A3s", "QJo", "K9o", "A5o", "A6o", "Q9s", "K7s", "JTs", "A2s", "QTo", "44",
    "A4o", "K6s", "K8o", "Q8s", "A3o", "K5s", "J9s", "Q9o", "JTo", "K7o", "A2o", "K4s", "Q7s", "K6o", "K3s", "T9s",
    "J8s", "33",  "Q6s", "Q8o", "K5o", "J9o", "K2s", "Q5s", "T8s", "K4o", "J7s", "Q4s", "Q7o", "T9o", "J8o", "K3o",
    "Q6o", "Q3s", "98s", "T7s", "J6s", "K2o", "22",  "Q2s", "Q5o", "J5s", "T8o", "J7o", "Q4o", "97s", "J4s", "T6s",
    "J3s", "Q3o", "98o", "87s", "T7o", "J6o", "96s", "J2s", "Q2o", "T5s", "J5o", "T4s", "97o", "86s", "J4o", "T6o",
    "95s", "T3s", "76s", "J3o", "87o", "T2s", "85s", "96o", "J2o", "T5o", "94s", "75s", "T4o", "93s", "86o", "65s",
    "84s", "95o", "T3o", "92s", "76o", "74s", "T2o", "54s", "85o", "64s", "83s", "94o", "75o", "82s", "73s", "93o",
    "65o", "53s", "63s", "84o", "92o", "43s", "74o", "72s", "54o", "64o", "52s", "62s", "83o", "42s", "82o", "73o",
    "53o", "63o", "32s", "43o", "72o", "52o", "62o", "42o", "32o",
};

namespace {

// "%f" of the value; the longest, -DBL_MAX, takes 317 characters.
std::string fixed_six(double value) {
    // 400 bytes leave room for the longest "%f" output, 317 characters, plus the terminating NUL.
    std::array<char, 400> text{};
    // snprintf returns the length without the NUL, so exactly the printed text is kept.
    const int length = std::snprintf(text.data(), text.size(), "%f", value);
    return std::string(text.data(), static_cast<std::size_t>(length));
}

void check_request(std::string_view operation, double top_percent, GameType game) {
    std::string prefix(operation);
    if (game == GameType::Plo) {
        throw std::invalid_argument(
            prefix +
            ": only Hold'em starting hands are ranked in ruvok 0.1 (PLO percentile selection needs a versioned "
            "ranking table, deferred to 0.2); pass game=GameType::Holdem or build the range with "
            "Range::from_string(text, GameType::Plo)");
    }
    // Written so that NaN fails too.
    if (!(top_percent > 0.0 && top_percent <= 1.0)) {
        // "%f" keeps the message free of locale-dependent grouping and always shows six decimals:
        // -0.5 prints as "-0.500000".
        throw std::invalid_argument(prefix + ": top_percent must be in (0.0, 1.0], got " + fixed_six(top_percent));
    }
}

}  // namespace

std::vector<std::string_view> rank_starting_hands(double top_percent, GameType game) {
    check_request("rank_starting_hands", top_percent, game);
    // Truncation of the double product: 29/169 gives 28 classes.
    const auto count = static_cast<std::size_t>(top_percent * 169.0);
    // A count of up to 169 stays within the table. Small fractions can truncate to zero, for
    // example 0.005 * 169 = 0.845, which gives an empty list.
    return {STARTING_HAND_RANKING.begin(), STARTING_HAND_RANKING.begin() + static_cast<std::ptrdiff_t>(count)};
}

Range generate_top_percent_range(double top_percent, GameType game) {
    // Checked here as well, so that an error names generate_top_percent_range rather than
    // rank_starting_hands.
    check_request("generate_top_percent_range", top_percent, game);
    std::vector<Combo> combos;
    for (std::string_view name : rank_starting_hands(top_percent, game)) {
        // Each class name goes through the same Hold'em parser as user text, so class expansion
        // has a single definition.
        const std::vector<Combo> class_combos = parse_holdem_range(name);
        combos.insert(combos.end(), class_combos.begin(), class_combos.end());
    }
    // The classes arrive in ranking order, so sorting puts the range in ascending mask order,
    // which set operations read without copying.
    sort_by_mask(combos);
    return Range(std::move(combos), GameType::Holdem);
}

}  // namespace ruvok
