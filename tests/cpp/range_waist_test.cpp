/*
 * Tests the C interface for hand ranges. Every call returns a status, and after a failure
 * `ruvok_last_error` returns the message for it. Ranges are opaque handles that their creators
 * hand out and `ruvok_range_destroy` releases, with `Owned` tying each handle to a test's scope.
 * `cards` builds masks through the card parser, and `combos_of` reads a range with the two-call
 * list protocol: a call with null arrays gives the total, then a second call fills buffers of that
 * size. The tests cover the order of argument checks, engine messages passed through unchanged,
 * partial copies, dead cards, lenient parsing, set operations and starting-hand ranking.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "waist/ruvok.h"

namespace {

// A handle released at the end of the test, whatever happens.
struct Owned {
    // Starts null, so an `Owned` whose creator failed or was never called still destroys safely,
    // since destroying null is accepted (exercised at the end of the first test).
    ruvok_range_t handle = nullptr;
    // Runs even when an ASSERT returns early from the test body, so no handle outlives its test.
    ~Owned() { ruvok_range_destroy(handle); }
};

// Card mask of a text such as "AsKh", worked out by the card family.
uint64_t cards(const std::string& text) {
    // Each card takes two characters, so "AsKh" is read as "As" then "Kh", and each parsed id sets
    // bit id of the mask.
    uint64_t mask = 0;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        uint8_t id = 0;
        // A failed parse is recorded by EXPECT_EQ, but the loop still ORs in bit id; id starts at
        // 0 so that value is at least defined.
        EXPECT_EQ(ruvok_card_from_string(text.substr(i, 2).c_str(), &id), RUVOK_OK);
        mask |= uint64_t{1} << id;
    }
    return mask;
}

// Parallel arrays: masks[i] and weights[i] describe the same stored combo.
struct Listed {
    std::vector<uint64_t> masks;
    std::vector<double> weights;
};

Listed combos_of(ruvok_range_t range) {
    // Starts at -1 so a call that never writes the total is visible.
    int32_t total = -1;
    // With null arrays and capacity 0, the call reports only how many combos the range holds.
    EXPECT_EQ(ruvok_range_combos(range, &total, nullptr, nullptr, 0), RUVOK_OK);
    Listed listed{std::vector<uint64_t>(static_cast<std::size_t>(total)),
                  std::vector<double>(static_cast<std::size_t>(total))};
    int32_t again = -1;
    // Capacity equals the reported total, so every combo is copied.
    EXPECT_EQ(ruvok_range_combos(range, &again, listed.masks.data(), listed.weights.data(), total), RUVOK_OK);
    // The total reported with buffers must match the one reported without them.
    EXPECT_EQ(again, total);
    return listed;
}

// creates: the function hands out a range, so it must have stored NULL.
struct ArgumentCase {
    // The exact text `ruvok_last_error` must return after the call.
    const char* message;
    // Receives the address of a stale, non-null handle. Cases that pass their own null out pointer
    // ignore it.
    std::function<int32_t(ruvok_range_t* out)> call;
    // Also false when the call's own out pointer is null, because then there is nowhere to store a
    // null.
    bool creates = false;
};

// Each case fails on the first bad argument in parameter order. For example,
// `create_from_combos(nullptr, -1, nullptr, 7, nullptr)` has four bad arguments but reports
// out_range. With a valid out it reports the count of -1 before the null masks. Count 1 with null
// masks is reported before game 7. Count 0 lets null masks through, so game 7 is what fails.
TEST(RangeWaist, ArgumentChecksComeInOrderAndLeaveANullHandle) {
    Owned aces;
    // A valid Hold'em range, game 0, used as a non-null operand and as the stale value that
    // creators must overwrite.
    ASSERT_EQ(ruvok_range_create_from_string(&aces.handle, "AA", 0), RUVOK_OK);
    // A real mask, so that in the game -1 case only the game is wrong.
    const uint64_t mask = cards("AsAh");
    // A valid output slot, so that checks on a null range are not masked by a null output.
    int32_t i32 = 0;
    const ArgumentCase cases[] = {
        {"ruvok_range_create: out_range must not be NULL", [](ruvok_range_t*) { return ruvok_range_create(nullptr); }},
        {"ruvok_range_create_from_combos: out_range must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_create_from_combos(nullptr, -1, nullptr, 7, nullptr); }},
        {"ruvok_range_create_from_combos: count must not be negative",
         [&](ruvok_range_t* out) { return ruvok_range_create_from_combos(out, -1, nullptr, 7, nullptr); }, true},
        {"ruvok_range_create_from_combos: masks must not be NULL when count > 0",
         [&](ruvok_range_t* out) { return ruvok_range_create_from_combos(out, 1, nullptr, 7, nullptr); }, true},
        {"ruvok_range_create_from_combos: unknown game",
         [&](ruvok_range_t* out) { return ruvok_range_create_from_combos(out, 0, nullptr, 7, nullptr); }, true},
        {"ruvok_range_create_from_combos: unknown game",
         [&](ruvok_range_t* out) { return ruvok_range_create_from_combos(out, 1, &mask, -1, nullptr); }, true},
        {"ruvok_range_create_from_string: out_range must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_create_from_string(nullptr, nullptr, 9); }},
        {"ruvok_range_create_from_string: text must not be NULL",
         [&](ruvok_range_t* out) { return ruvok_range_create_from_string(out, nullptr, 9); }, true},
        {"ruvok_range_create_from_string: unknown game",
         [&](ruvok_range_t* out) { return ruvok_range_create_from_string(out, "AA", 2); }, true},
        {"ruvok_range_create_from_string_strict: out_range must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_create_from_string_strict(nullptr, nullptr, 9); }},
        {"ruvok_range_create_from_string_strict: text must not be NULL",
         [&](ruvok_range_t* out) { return ruvok_range_create_from_string_strict(out, nullptr, 9); }, true},
        {"ruvok_range_create_from_string_strict: unknown game",
         [&](ruvok_range_t* out) { return ruvok_range_create_from_string_strict(out, "AA", 2); }, true},
        {"ruvok_range_create_all: out_range must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_create_all(nullptr, 0); }},
        {"ruvok_range_create_all: unknown game", [&](ruvok_range_t* out) { return ruvok_range_create_all(out, 2); },
         true},
        {"ruvok_try_parse_range: out_range must not be NULL",
         [&](ruvok_range_t*) { return ruvok_try_parse_range(nullptr, nullptr); }},
        {"ruvok_try_parse_range: text must not be NULL",
         [&](ruvok_range_t* out) { return ruvok_try_parse_range(out, nullptr); }, true},
        {"ruvok_range_size: range must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_size(nullptr, nullptr); }},
        {"ruvok_range_size: out_size must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_size(aces.handle, nullptr); }},
        {"ruvok_range_empty: range must not be NULL", [&](ruvok_range_t*) { return ruvok_range_empty(nullptr, &i32); }},
        {"ruvok_range_empty: out_empty must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_empty(aces.handle, nullptr); }},
        {"ruvok_range_game: range must not be NULL", [&](ruvok_range_t*) { return ruvok_range_game(nullptr, &i32); }},
        {"ruvok_range_game: out_game must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_game(aces.handle, nullptr); }},
        {"ruvok_range_combos: range must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_combos(nullptr, nullptr, nullptr, nullptr, 0); }},
        {"ruvok_range_combos: out_total must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_combos(aces.handle, nullptr, nullptr, nullptr, 0); }},
        {"ruvok_range_valid_combos: range must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_valid_combos(nullptr, nullptr, 0, nullptr, nullptr, 0); }},
        {"ruvok_range_valid_combos: out_total must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_valid_combos(aces.handle, nullptr, 0, nullptr, nullptr, 0); }},
        {"ruvok_range_total_weight: range must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_total_weight(nullptr, nullptr, 0); }},
        {"ruvok_range_total_weight: out_weight must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_total_weight(aces.handle, nullptr, 0); }},
        {"ruvok_range_union: out_range must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_union(nullptr, nullptr, nullptr); }},
        {"ruvok_range_union: operands must not be NULL",
         [&](ruvok_range_t* out) { return ruvok_range_union(out, nullptr, aces.handle); }, true},
        {"ruvok_range_intersection: out_range must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_intersection(nullptr, aces.handle, aces.handle); }},
        {"ruvok_range_intersection: operands must not be NULL",
         [&](ruvok_range_t* out) { return ruvok_range_intersection(out, aces.handle, nullptr); }, true},
        {"ruvok_range_difference: out_range must not be NULL",
         [&](ruvok_range_t*) { return ruvok_range_difference(nullptr, aces.handle, aces.handle); }},
        {"ruvok_range_difference: operands must not be NULL",
         [&](ruvok_range_t* out) { return ruvok_range_difference(out, nullptr, nullptr); }, true},
        {"ruvok_rank_starting_hands: out_total must not be NULL",
         [&](ruvok_range_t*) { return ruvok_rank_starting_hands(nullptr, 5, 7.0, nullptr, 0); }},
        {"ruvok_rank_starting_hands: unknown game",
         [&](ruvok_range_t*) { return ruvok_rank_starting_hands(&i32, 5, 7.0, nullptr, 0); }},
        {"ruvok_generate_top_percent_range: out_range must not be NULL",
         [&](ruvok_range_t*) { return ruvok_generate_top_percent_range(nullptr, 5, 7.0); }},
        {"ruvok_generate_top_percent_range: unknown game",
         [&](ruvok_range_t* out) { return ruvok_generate_top_percent_range(out, 5, 7.0); }, true},
    };
    // Each case starts from the same live handle; its value shows whether the call wrote the out
    // slot.
    for (const ArgumentCase& c : cases) {
        // A stale pointer value shows whether the creator cleared it.
        ruvok_range_t out = aces.handle;
        // The message is streamed so a failure names its case.
        EXPECT_EQ(c.call(&out), RUVOK_INVALID_ARGUMENT) << c.message;
        // Compared as exact text, so the function-name prefix and wording are part of the
        // contract.
        EXPECT_STREQ(ruvok_last_error(), c.message);
        // A creator given a valid out slot must store null on failure. Every other call must leave
        // the caller's slot untouched.
        if (c.creates) {
            EXPECT_EQ(out, nullptr) << c.message;
        } else {
            EXPECT_EQ(out, aces.handle) << c.message;
        }
    }
    ruvok_range_destroy(nullptr);  // ignored
}

struct EngineCase {
    const char* message;
    std::function<int32_t(ruvok_range_t* out)> call;
    // Defaults to true, unlike `ArgumentCase`, because most engine failures here come from
    // creators.
    bool creates = true;
};

// Errors raised by the engine, not by the argument checks, still return `RUVOK_INVALID_ARGUMENT`,
// and their full text reaches `ruvok_last_error` unchanged. In the set-operation messages, left
// and right follow the operand order: difference(PLO, Hold'em) names PLO first, and union(Hold'em,
// PLO) names Hold'em first.
TEST(RangeWaist, EngineFailuresArriveWithTheEngineMessage) {
    Owned holdem;
    Owned plo;
    // Game 0 is Hold'em and game 1 is PLO, as the expected messages below show.
    ASSERT_EQ(ruvok_range_create_from_string(&holdem.handle, "AA", 0), RUVOK_OK);
    ASSERT_EQ(ruvok_range_create_all(&plo.handle, 1), RUVOK_OK);
    // Three cards, one more than a Hold'em combo allows.
    const uint64_t three_cards = cards("2c3c4c");
    // Watched after the loop to show that the failing ranking call left it unwritten.
    int32_t total = 0;
    const EngineCase cases[] = {
        {"Range: combo 2c3c4c has 3 cards, expected 2 for this GameType",
         [&](ruvok_range_t* out) { return ruvok_range_create_from_combos(out, 1, &three_cards, 0, nullptr); }},
        {"range weight must be in (0.0, 1.0]",
         [&](ruvok_range_t* out) { return ruvok_range_create_from_string(out, "AA:1.5", 0); }},
        {"Hold'em range item \"QQ+ AKs\": items are separated by ','; did you mean \"QQ+, AKs\"?",
         [&](ruvok_range_t* out) { return ruvok_range_create_from_string_strict(out, "QQ+ AKs", 0); }},
        {"range_difference: left range is PLO but right range is Hold'em; both ranges must be the same game",
         [&](ruvok_range_t* out) { return ruvok_range_difference(out, plo.handle, holdem.handle); }},
        {"range_union: left range is Hold'em but right range is PLO; both ranges must be the same game",
         [&](ruvok_range_t* out) { return ruvok_range_union(out, holdem.handle, plo.handle); }},
        {"rank_starting_hands: top_percent must be in (0.0, 1.0], got 1.500000",
         [&](ruvok_range_t*) { return ruvok_rank_starting_hands(&total, 0, 1.5, nullptr, 0); }, false},
        {"generate_top_percent_range: only Hold'em starting hands are ranked in ruvok 0.1 (PLO percentile selection "
         "needs a versioned ranking table, deferred to 0.2); pass game=GameType::Holdem or build the range with "
         "Range::from_string(text, GameType::Plo)",
         [&](ruvok_range_t* out) { return ruvok_generate_top_percent_range(out, 1, 2.0); }},
    };
    for (const EngineCase& c : cases) {
        ruvok_range_t out = holdem.handle;
        EXPECT_EQ(c.call(&out), RUVOK_INVALID_ARGUMENT) << c.message;
        EXPECT_STREQ(ruvok_last_error(), c.message);
        // Ranking writes no range, so its case expects the stale handle to survive.
        EXPECT_EQ(out, c.creates ? nullptr : holdem.handle) << c.message;
    }
    // The failed ranking with top_percent 1.5 wrote nothing to out_total.
    EXPECT_EQ(total, 0);
}

// `create_from_combos` accepts the repeated AsAh, but intersection rejects the repeat even in its
// right operand. The message spells the combo as AhAs, not in the order it was built from.
TEST(RangeWaist, DuplicateOperandsAreReportedByTheSetOperations) {
    const uint64_t masks[] = {cards("AsAh"), cards("KsKh"), cards("AsAh")};
    Owned twice;
    Owned other;
    Owned out;
    // Game 0 with null weights, so all three combos get the default weight.
    ASSERT_EQ(ruvok_range_create_from_combos(&twice.handle, 3, masks, 0, nullptr), RUVOK_OK);
    ASSERT_EQ(ruvok_range_create_from_string(&other.handle, "QQ", 0), RUVOK_OK);
    EXPECT_EQ(ruvok_range_intersection(&out.handle, other.handle, twice.handle), RUVOK_INVALID_ARGUMENT);
    EXPECT_STREQ(ruvok_last_error(), "range_intersection: duplicate combo AhAs in operand");
    EXPECT_EQ(out.handle, nullptr);
}

// Arrays go in unchecked, in order and with repeats. Weights 0.0, 2.5 and -1.0 are stored as
// given, unlike the string form, which rejects AA:1.5. Null weights mean 1.0 for each combo.
TEST(RangeWaist, CombosFromArraysKeepOrderWeightsAndRepeats) {
    const uint64_t masks[] = {cards("AsAh"), cards("2c3d"), cards("AsAh")};
    const double weights[] = {0.0, 2.5, -1.0};
    Owned weighted;
    Owned unweighted;
    Owned empty_plo;
    ASSERT_EQ(ruvok_range_create_from_combos(&weighted.handle, 3, masks, 0, weights), RUVOK_OK);
    ASSERT_EQ(ruvok_range_create_from_combos(&unweighted.handle, 3, masks, 0, nullptr), RUVOK_OK);
    // Count 0 allows null masks, giving an empty range that still records game 1.
    ASSERT_EQ(ruvok_range_create_from_combos(&empty_plo.handle, 0, nullptr, 1, nullptr), RUVOK_OK);

    const Listed w = combos_of(weighted.handle);
    EXPECT_EQ(w.masks, std::vector<uint64_t>(std::begin(masks), std::end(masks)));
    EXPECT_EQ(w.weights, std::vector<double>(std::begin(weights), std::end(weights)));
    // Three combos with null weights give three weights of 1.0, the repeat included.
    EXPECT_EQ(combos_of(unweighted.handle).weights, (std::vector<double>{1.0, 1.0, 1.0}));

    int32_t size = -1;
    int32_t empty = -1;
    int32_t game = -1;
    ASSERT_EQ(ruvok_range_size(empty_plo.handle, &size), RUVOK_OK);
    ASSERT_EQ(ruvok_range_empty(empty_plo.handle, &empty), RUVOK_OK);
    ASSERT_EQ(ruvok_range_game(empty_plo.handle, &game), RUVOK_OK);
    EXPECT_EQ(size, 0);
    // Empty is reported as 1 for true.
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(game, 1);
}

// A capacity smaller than the total copies the first combos and still reports the full total. AA
// has 6 combos, so capacity 2 fills masks[0..1], and the 99s beyond stay untouched.
TEST(RangeWaist, ListProtocolCopiesWhatFits) {
    Owned aces;
    ASSERT_EQ(ruvok_range_create_from_string(&aces.handle, "AA:0.5", 0), RUVOK_OK);
    int32_t total = -1;
    ASSERT_EQ(ruvok_range_combos(aces.handle, &total, nullptr, nullptr, 0), RUVOK_OK);
    // AA expands to C(4,2) = 6 combos, each at weight 0.5.
    EXPECT_EQ(total, 6);

    std::vector<uint64_t> masks(4, 99);
    std::vector<double> weights(4, 99.0);
    ASSERT_EQ(ruvok_range_combos(aces.handle, &total, masks.data(), weights.data(), 2), RUVOK_OK);
    EXPECT_EQ(total, 6);
    // The stored order begins AcAd, AcAh, and the copy follows it.
    EXPECT_EQ(masks, (std::vector<uint64_t>{cards("AcAd"), cards("AcAh"), 99, 99}));
    EXPECT_EQ(weights, (std::vector<double>{0.5, 0.5, 99.0, 99.0}));

    // Either array alone, and a capacity of 0 that writes nothing.
    std::vector<double> only_weights(6, 0.0);
    // Masks may be null while weights are filled.
    ASSERT_EQ(ruvok_range_combos(aces.handle, &total, nullptr, only_weights.data(), 6), RUVOK_OK);
    EXPECT_EQ(only_weights, std::vector<double>(6, 0.5));
    std::vector<uint64_t> untouched(2, 7);
    // Capacity 0 writes nothing, even through a non-null array.
    ASSERT_EQ(ruvok_range_combos(aces.handle, &total, untouched.data(), nullptr, 0), RUVOK_OK);
    EXPECT_EQ(untouched, std::vector<uint64_t>(2, 7));

    // Valid combos: the aces without the ace of spades, in stored order.
    std::vector<uint64_t> live(6, 0);
    // With As dead, the 3 aces combos that hold As are dropped: 6 - 3 = 3 remain, and total counts
    // only those.
    ASSERT_EQ(ruvok_range_valid_combos(aces.handle, &total, cards("As"), live.data(), nullptr, 6), RUVOK_OK);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(std::vector<uint64_t>(live.begin(), live.begin() + 3),
              (std::vector<uint64_t>{cards("AcAd"), cards("AcAh"), cards("AdAh")}));
}

// Total weight sums the weights of combos that share no card with the dead mask.
TEST(RangeWaist, TotalWeightHonoursDeadCards) {
    Owned range;
    ASSERT_EQ(ruvok_range_create_from_string(&range.handle, "AA:0.5, KhKs", 0), RUVOK_OK);
    double weight = -1.0;
    ASSERT_EQ(ruvok_range_total_weight(range.handle, &weight, 0), RUVOK_OK);
    // 6 aces × 0.5 + KhKs × 1.0 = 4.0.
    EXPECT_EQ(weight, 4.0);
    ASSERT_EQ(ruvok_range_total_weight(range.handle, &weight, cards("Ks")), RUVOK_OK);
    // Ks dead removes KhKs and leaves the aces: 3.0.
    EXPECT_EQ(weight, 3.0);
    // `~0 >> 12` sets bits 0 to 51, so every card id used by `cards` is dead and nothing is left.
    ASSERT_EQ(ruvok_range_total_weight(range.handle, &weight, ~uint64_t{0} >> 12), RUVOK_OK);
    EXPECT_EQ(weight, 0.0);
}

// `ruvok_try_parse_range` reports bad text by returning OK with a null handle, not by failing. It
// also leaves the previous last error untouched.
TEST(RangeWaist, TryParseGivesAHandleOnlyForValidText) {
    // Sets a known last error, so the check after `try_parse` can see that it was not overwritten.
    ASSERT_EQ(ruvok_range_create(nullptr), RUVOK_INVALID_ARGUMENT);
    const std::string before = ruvok_last_error();
    // The handle is pointed at its own address, a non-null value that must be replaced by null.
    ruvok_range_t out = reinterpret_cast<ruvok_range_t>(&out);
    EXPECT_EQ(ruvok_try_parse_range(&out, "AKx"), RUVOK_OK);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(ruvok_last_error(), before);

    Owned empty;
    // Empty text parses to an empty range, not to a null handle.
    ASSERT_EQ(ruvok_try_parse_range(&empty.handle, ""), RUVOK_OK);
    ASSERT_NE(empty.handle, nullptr);
    int32_t size = -1;
    ASSERT_EQ(ruvok_range_size(empty.handle, &size), RUVOK_OK);
    EXPECT_EQ(size, 0);
}

// Full Hold'em holds C(52,2) = 1326 combos and full PLO holds C(52,4) = 270725. A range made by
// `ruvok_range_create` reports game 0.
TEST(RangeWaist, CreatorsAndSetOperations) {
    Owned full_holdem;
    Owned full_plo;
    Owned fresh;
    ASSERT_EQ(ruvok_range_create_all(&full_holdem.handle, 0), RUVOK_OK);
    ASSERT_EQ(ruvok_range_create_all(&full_plo.handle, 1), RUVOK_OK);
    ASSERT_EQ(ruvok_range_create(&fresh.handle), RUVOK_OK);
    int32_t size = -1;
    int32_t game = -1;
    ASSERT_EQ(ruvok_range_size(full_holdem.handle, &size), RUVOK_OK);
    EXPECT_EQ(size, 1326);
    ASSERT_EQ(ruvok_range_size(full_plo.handle, &size), RUVOK_OK);
    EXPECT_EQ(size, 270725);
    ASSERT_EQ(ruvok_range_game(fresh.handle, &game), RUVOK_OK);
    EXPECT_EQ(game, 0);

    Owned both;
    Owned kings;
    Owned only_aces;
    Owned common;
    ASSERT_EQ(ruvok_range_create_from_string(&both.handle, "AA, KK", 0), RUVOK_OK);
    ASSERT_EQ(ruvok_range_create_from_string(&kings.handle, "KK:0.25", 0), RUVOK_OK);
    // Difference lowers weights rather than dropping combos. KK at 1.0 minus KK at 0.25 leaves KK
    // at 0.75, so 6 AA + 6 KK = 12 combos remain.
    ASSERT_EQ(ruvok_range_difference(&only_aces.handle, both.handle, kings.handle), RUVOK_OK);
    ASSERT_EQ(ruvok_range_intersection(&common.handle, both.handle, kings.handle), RUVOK_OK);
    const Listed aces = combos_of(only_aces.handle);
    ASSERT_EQ(aces.masks.size(), 12u);
    // The first listed combo is a KK carrying 1.0 - 0.25.
    EXPECT_EQ(aces.weights.front(), 0.75);
    // Intersection keeps the 6 shared KK combos, each at 0.25.
    EXPECT_EQ(combos_of(common.handle).weights, std::vector<double>(6, 0.25));

    Owned all_again;
    // A union of a range with itself merges each repeated combo once, so the size stays 270725.
    ASSERT_EQ(ruvok_range_union(&all_again.handle, full_plo.handle, full_plo.handle), RUVOK_OK);
    ASSERT_EQ(ruvok_range_size(all_again.handle, &size), RUVOK_OK);
    EXPECT_EQ(size, 270725);
}

// A top fraction of 0.1 selects 16 of the 169 classes. Each class name fills one slot of
// `RUVOK_STARTING_HAND_SLOT` bytes, NUL-padded, which these offsets read as 4 bytes per slot: slot
// 0 AA, 1 KK, 7 AKs, 15 KQs.
TEST(RangeWaist, StartingHandSlots) {
    int32_t total = -1;
    ASSERT_EQ(ruvok_rank_starting_hands(&total, 0, 0.1, nullptr, 0), RUVOK_OK);
    EXPECT_EQ(total, 16);
    std::vector<char> slots(16 * RUVOK_STARTING_HAND_SLOT, 'x');
    ASSERT_EQ(ruvok_rank_starting_hands(&total, 0, 0.1, slots.data(), 16), RUVOK_OK);
    EXPECT_EQ(std::string(slots.data(), 4), std::string("AA\0\0", 4));
    EXPECT_EQ(std::string(slots.data() + 4, 4), std::string("KK\0\0", 4));
    EXPECT_EQ(std::string(slots.data() + 7 * 4, 4), std::string("AKs\0", 4));
    EXPECT_EQ(std::string(slots.data() + 15 * 4, 4), std::string("KQs\0", 4));

    std::vector<char> short_buffer(3 * RUVOK_STARTING_HAND_SLOT, 'x');
    // Capacity 2 copies two slots, 8 bytes, while total still reports all 169 classes at 1.0.
    ASSERT_EQ(ruvok_rank_starting_hands(&total, 0, 1.0, short_buffer.data(), 2), RUVOK_OK);
    EXPECT_EQ(total, 169);
    // The third slot, bytes 8 to 11, keeps its filler.
    EXPECT_EQ(std::string(short_buffer.begin() + 8, short_buffer.end()), "xxxx");

    Owned top;
    ASSERT_EQ(ruvok_generate_top_percent_range(&top.handle, 0, 0.1), RUVOK_OK);
    int32_t size = -1;
    ASSERT_EQ(ruvok_range_size(top.handle, &size), RUVOK_OK);
    // The top 0.1 as a range expands those 16 classes into 104 combos.
    EXPECT_EQ(size, 104);
}

}  // namespace
