#pragma once

// engine/breakdown/: what a range holds on a board, combo by combo: the
// made hand each combo has and the draws it holds, with weights summed per
// class. It uses cards/, eval/ and range/.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ruvok {

// Every class of a breakdown, in the order results list them: made hands
// from the strongest down, then draws. A combo is in exactly one made class
// and in any number of draw classes.
enum class BreakdownClass : std::uint8_t {
    StraightFlush,
    StraightFlushOnBoard,
    Quads,
    QuadsOnBoard,
    FullHouse,
    FullHouseOnBoard,
    Flush,
    FlushOnBoard,
    Straight,
    StraightOnBoard,
    Set,
    Trips,
    TripsOnBoard,
    TwoPair,
    OneCardTwoPair,
    TwoPairOnBoard,
    Overpair,
    TopPair,
    PocketPairBelowTop,
    MiddlePair,
    BottomPair,
    PairOnBoard,
    HighCard,
    FlushDraw,
    NutFlushDraw,
    OpenEndedStraightDraw,
    Gutshot,
    BackdoorFlushDraw,
    Overcards,
    PairAndFlushDraw,
    PairAndStraightDraw,
    ComboDraw,
};

inline constexpr std::size_t BREAKDOWN_CLASS_COUNT = static_cast<std::size_t>(BreakdownClass::ComboDraw) + 1;
// Classes from FlushDraw on are draws.
inline constexpr std::size_t MADE_CLASS_COUNT = static_cast<std::size_t>(BreakdownClass::FlushDraw);

constexpr std::size_t class_index(BreakdownClass which) noexcept { return static_cast<std::size_t>(which); }
constexpr bool is_draw(BreakdownClass which) noexcept { return class_index(which) >= MADE_CLASS_COUNT; }

// The class's plain lower-case name ("top pair", "gutshot").
std::string_view class_name(BreakdownClass which) noexcept;

// The classes a board of board_size cards is broken into, in result order:
// every class on the flop, no backdoor draw on the turn, made hands alone on
// the river; empty for any other size.
std::span<const BreakdownClass> classes_for_board(int board_size) noexcept;

}  // namespace ruvok
