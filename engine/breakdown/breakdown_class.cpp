/*
 * Names every breakdown class and builds the lists of classes each street is broken into, all as
 * constant arrays. NAMES is read by class_index, so its entries must follow the enum's order. ALL
 * lists every class in enum order, TURN is ALL without the backdoor draw, and the river takes
 * ALL's leading made classes. The spans handed out point into these static arrays, so they stay
 * valid for the whole run.
 */
#include "engine/breakdown/breakdown_class.h"

#include <algorithm>

namespace ruvok {
namespace {

// One name per class in enum order; moving an entry without moving its enumerator labels the wrong
// class.
constexpr std::array<std::string_view, BREAKDOWN_CLASS_COUNT> NAMES = {
    "straight flush",
    "straight flush on board",
    "quads",
    "quads on board",
    "full house",
    "full house on board",
    "flush",
    "flush on board",
    "straight",
    "straight on board",
    "set",
    "trips",
    "trips on board",
    "two pair",
    "one-card two pair",
    "two pair on board",
    "overpair",
    "top pair",
    "pocket pair below top",
    "middle pair",
    "bottom pair",
    "pair on board",
    "high card",
    "flush draw",
    "nut flush draw",
    "open-ended straight draw",
    "gutshot",
    "backdoor flush draw",
    "overcards",
    "pair + flush draw",
    "pair + straight draw",
    "combo draw",
};

constexpr std::array<BreakdownClass, BREAKDOWN_CLASS_COUNT> ALL = [] {
    std::array<BreakdownClass, BREAKDOWN_CLASS_COUNT> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<BreakdownClass>(i);
    return all;
}();

// The turn's classes: every one but the backdoor draw, which needs two cards to come.
constexpr std::array<BreakdownClass, BREAKDOWN_CLASS_COUNT - 1> TURN = [] {
    std::array<BreakdownClass, BREAKDOWN_CLASS_COUNT - 1> turn{};
    // Exactly one class is dropped, so the copy fills all BREAKDOWN_CLASS_COUNT - 1 slots and
    // keeps result order.
    std::copy_if(ALL.begin(), ALL.end(), turn.begin(),
                 [](BreakdownClass which) { return which != BreakdownClass::BackdoorFlushDraw; });
    return turn;
}();

}  // namespace

std::string_view class_name(BreakdownClass which) noexcept { return NAMES[class_index(which)]; }

std::span<const BreakdownClass> classes_for_board(int board_size) noexcept {
    switch (board_size) {
        case 3: return ALL;
        case 4: return TURN;
        // Made classes come before every draw, so the first MADE_CLASS_COUNT entries (23:
        // StraightFlush through HighCard) are the made hands alone.
        case 5: return std::span<const BreakdownClass>(ALL).first(MADE_CLASS_COUNT);
        default: return {};
    }
}

}  // namespace ruvok
