// Random texts built from notation pieces and stray bytes: the parser either
// returns a well-formed combo list or throws invalid_argument with a
// printable "PLO range" message; nothing else may happen.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/random/generator.h"
#include "engine/range/plo_notation.h"

namespace ruvok {
namespace {

// The pieces mix valid rank symbols and '*' with lowercase letters, so both accepted and rejected
// spellings appear.
constexpr std::string_view SYMBOLS = "AKQJT98765432*akqjt";
constexpr std::array<std::string_view, 5> SUFFIXES = {"ds", "ss", "r", "DS", "R"};
// Weights inside (0, 1], above it, empty, non-numeric and in exponent form.
constexpr std::array<std::string_view, 8> WEIGHTS = {"0.5", "1", "0.25", ".5", "2", "", "x", "1e-3"};
// Ranks then suits for exact hands; cards are drawn independently, so a hand can repeat a card.
constexpr std::string_view CARD_CHARS[2] = {"23456789TJQKA", "cdhs"};

template <std::size_t N>
std::string_view pick(Xoshiro256PlusPlus& rng, const std::array<std::string_view, N>& list) {
    return list[rng.bounded(N)];
}

char pick_char(Xoshiro256PlusPlus& rng, std::string_view chars) {
    return chars[rng.bounded(static_cast<std::uint32_t>(chars.size()))];
}

std::string random_pattern(Xoshiro256PlusPlus& rng) {
    std::string pattern;
    // One pattern in eight has 3, 4 or 5 symbols instead of 4; a quarter of patterns get a suffix.
    const std::uint32_t length = rng.bounded(8) == 0 ? 3 + rng.bounded(3) : 4;
    for (std::uint32_t i = 0; i < length; ++i) pattern += pick_char(rng, SYMBOLS);
    if (rng.bounded(4) == 0) pattern += pick(rng, SUFFIXES);
    return pattern;
}

// One item: mostly well formed, now and then damaged by a random byte.
std::string random_item(Xoshiro256PlusPlus& rng) {
    std::string item;
    if (rng.bounded(8) == 0) {
        for (int card = 0; card < 4; ++card) item += {pick_char(rng, CARD_CHARS[0]), pick_char(rng, CARD_CHARS[1])};
    } else {
        item = random_pattern(rng);
        const std::uint32_t marker = rng.bounded(8);
        if (marker == 0) item += '+';
        if (marker == 1) item += '-';
        if (marker == 2) {
            item += '-';
            item += random_pattern(rng);
        }
    }
    if (rng.bounded(4) == 0) {
        item += ':';
        item += pick(rng, WEIGHTS);
    }
    if (rng.bounded(6) == 0) {
        // size()+1 positions allow insertion at the very end. The byte can be any value 0 to 255,
        // including NUL and non-ASCII bytes.
        const std::uint32_t at = rng.bounded(static_cast<std::uint32_t>(item.size()) + 1);
        item.insert(at, 1, static_cast<char>(rng.bounded(256)));
    }
    return item;
}

std::string random_text(Xoshiro256PlusPlus& rng) {
    std::string text;
    // One to four items. An item left out (1 in 20) produces an empty item between or after
    // commas.
    const std::uint32_t items = 1 + rng.bounded(4);
    for (std::uint32_t i = 0; i < items; ++i) {
        if (i > 0) text += rng.bounded(2) == 0 ? ", " : ",";
        if (rng.bounded(20) != 0) text += random_item(rng);
    }
    return text;
}

// The fixed seed makes the 600 texts the same on every run. Any exception other than
// invalid_argument escapes the try and fails the test.
TEST(PloNotationRobustness, RandomTextsParseCleanlyOrFailCleanly) {
    Xoshiro256PlusPlus rng(20261216);
    int parsed = 0, failed = 0;
    for (int round = 0; round < 600; ++round) {
        const std::string text = random_text(rng);
        try {
            const std::vector<Combo> combos = parse_plo_range(text);
            ++parsed;
            for (std::size_t i = 0; i < combos.size(); ++i) {
                ASSERT_EQ(std::popcount(combos[i].mask), 4) << text;
                ASSERT_TRUE(combos[i].weight > 0.0 && combos[i].weight <= 1.0) << text;
                if (i > 0) {
                    // Strictly ascending masks also rule out a repeated combo in the result.
                    ASSERT_LT(combos[i - 1].mask, combos[i].mask) << text;
                }
            }
        } catch (const std::invalid_argument& e) {
            ++failed;
            const std::string_view message = e.what();
            ASSERT_TRUE(message.starts_with("PLO range")) << message;
            // A stray control or high byte from the input must be escaped in the message, never
            // copied into it.
            ASSERT_TRUE(std::all_of(message.begin(), message.end(), [](char ch) { return ch >= 32 && ch <= 126; }))
                << message;
        }
    }
    // Both outcomes must actually occur for the check to mean anything.
    EXPECT_GT(parsed, 60) << failed;
    // 60 is a tenth of the 600 rounds.
    EXPECT_GT(failed, 60) << parsed;
}

}  // namespace
}  // namespace ruvok
