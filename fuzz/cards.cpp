// Card text and card id arrays through every card, mask, evaluation,
// judging, canonicalization and deck function that takes them.

#include <array>
#include <cctype>
#include <cstring>
#include <functional>

#include "fuzz/fuzz_checks.h"

namespace {

using namespace ruvok_fuzz;

// A card id is 0 to 51; an empty array passes.
bool all_cards(const std::vector<std::uint8_t>& ids) {
    return std::all_of(ids.begin(), ids.end(), [](std::uint8_t id) { return id <= 51; });
}

// The union of the card bits, dropping ids above 51 and merging repeats; the library's masks are
// compared against it.
std::uint64_t mask_or_zero(const std::vector<std::uint8_t>& ids) {
    std::uint64_t mask = 0;
    for (const std::uint8_t id : ids) {
        if (id <= 51) mask |= std::uint64_t{1} << id;
    }
    return mask;
}

// A repeat makes the popcount fall short of the size: {3, 3} gives 1 bit for 2 ids.
bool distinct_cards(const std::vector<std::uint8_t>& ids) {
    return all_cards(ids) && static_cast<std::size_t>(std::popcount(mask_or_zero(ids))) == ids.size();
}

// Drives the library's two-call text protocol. A first call with no buffer and capacity 0
// announces the length. A second call fills a buffer one byte longer to hold the terminating NUL,
// which resize then drops. A refused first call must leave a failure message and yields an empty
// string.
std::string text_of(std::string_view input,
                    const std::function<std::int32_t(std::int32_t*, char*, std::int32_t)>& call) {
    std::int32_t length = 0;
    const std::int32_t status = checked_status(call(&length, nullptr, 0));
    if (status != RUVOK_OK) {
        check_failure_message(input);
        return {};
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    check_ok(call(&length, text.data(), length + 1), "text of the announced length");
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void card_text(std::string_view input) {
    const std::string text(input);
    // 77 is not a card, so the id <= 51 check below shows that a successful parse wrote the id.
    std::uint8_t id = 77;
    const std::int32_t status = checked_status(ruvok_card_from_string(text.c_str(), &id));
    const std::string_view read(text.c_str());  // the waist stops at a NUL
    if (status != RUVOK_OK) {
        check(status == RUVOK_INVALID_ARGUMENT, "bad card text is an invalid argument");
        check_failure_message(input);
        return;
    }
    // An input of "Kd" followed by a NUL and more bytes still counts as two characters.
    check(id <= 51 && read.size() == 2, "a parsed card is a card of two characters");
    const std::string back = text_of(input, [&](std::int32_t* length, char* out, std::int32_t capacity) {
        return ruvok_card_to_string(length, id, out, capacity);
    });
    // The round trip ignores case, so "kD" may print back as "Kd".
    check(back.size() == 2 &&
              std::tolower(static_cast<unsigned char>(back[0])) == std::tolower(static_cast<unsigned char>(read[0])) &&
              std::tolower(static_cast<unsigned char>(back[1])) == std::tolower(static_cast<unsigned char>(read[1])),
          "a card's text is the text it was read from, up to case");
}

// Every input byte is tried as an id, so the values 52 to 255 exercise the refusals.
void single_ids(const std::vector<std::uint8_t>& ids, std::string_view input) {
    for (const std::uint8_t id : ids) {
        std::uint64_t mask = 0;
        const std::int32_t status = checked_status(ruvok_card_to_mask(&mask, id));
        check((status == RUVOK_OK) == (id <= 51), "card_to_mask takes exactly the cards");
        if (status == RUVOK_OK) {
            check(mask == std::uint64_t{1} << id, "card_to_mask sets the card's bit");
        } else {
            check_failure_message(input);
        }
        std::uint8_t stored = 0;
        check_ok(ruvok_card_from_id(&stored, id), "card_from_id");
        // card_from_id never fails: a card id is stored as it is and any other byte becomes 255.
        check(stored == (id <= 51 ? id : 255), "card_from_id keeps cards and marks the rest invalid");
        const std::string repr = text_of(input, [&](std::int32_t* length, char* out, std::int32_t capacity) {
            return ruvok_card_repr(length, id, out, capacity);
        });
        // An empty result means card_repr refused, so every byte value, card or not, must yield a
        // repr.
        check(repr.starts_with("<Card ") && repr.ends_with(">"), "a card's repr");
    }
}

void masks_and_evaluation(const std::vector<std::uint8_t>& ids, std::string_view input) {
    std::uint64_t mask = 0;
    const std::int32_t count = static_cast<std::int32_t>(ids.size());
    // Repeats are allowed: cards_to_mask must accept any array of card ids and return their union.
    const std::int32_t status = checked_status(ruvok_cards_to_mask(&mask, count, ids.data()));
    check((status == RUVOK_OK) == all_cards(ids), "cards_to_mask takes exactly arrays of cards");
    if (status != RUVOK_OK) {
        check_failure_message(input);
        return;
    }
    check(mask == mask_or_zero(ids), "cards_to_mask is the union of the bits");
    std::array<std::uint8_t, 52> listed{};
    std::int32_t total = 0;
    // Capacity 52 holds every card a mask can have.
    check_ok(ruvok_mask_to_ids(&total, mask, listed.data(), 52), "mask_to_ids");
    check(total == std::popcount(mask), "mask_to_ids lists every card");
    for (std::int32_t i = 0; i < total; ++i) {
        check((mask >> listed[static_cast<std::size_t>(i)] & 1) != 0, "listed ids are in the mask");
        check(i == 0 || listed[static_cast<std::size_t>(i - 1)] < listed[static_cast<std::size_t>(i)], "ids ascend");
    }

    ruvok_hand_value_t from_ids{};
    const std::int32_t by_ids = checked_status(ruvok_evaluate_cards(&from_ids, ids.data(), count));
    // The two can disagree: {0, 0, 1, 2, 3, 4} is refused by evaluate_cards for the repeat, but
    // its mask has five cards and evaluate_mask takes it.
    const bool hand = count >= 5 && count <= 7 && distinct_cards(ids);
    check((by_ids == RUVOK_OK) == hand, "evaluate_cards takes 5 to 7 distinct cards");
    if (by_ids != RUVOK_OK) check_failure_message(input);
    ruvok_hand_value_t from_mask{};
    const std::int32_t by_mask = checked_status(ruvok_evaluate_mask(&from_mask, mask));
    const int cards = std::popcount(mask);
    check((by_mask == RUVOK_OK) == (cards >= 5 && cards <= 7), "evaluate_mask takes 5 to 7 cards");
    if (by_mask != RUVOK_OK) {
        check_failure_message(input);
        return;
    }
    check(from_mask.category >= 1 && from_mask.category <= 9 && from_mask.kicker_count >= 0 &&
              from_mask.kicker_count <= 5,
          "a hand value has a category and a kicker count");
    // Only when the ids form a real hand do both evaluations see the same cards, so only then must
    // their values match byte for byte.
    if (hand) check(std::memcmp(&from_ids, &from_mask, sizeof from_mask) == 0, "ids and mask evaluate alike");
    const std::string name = text_of(input, [&](std::int32_t* length, char* out, std::int32_t capacity) {
        return ruvok_describe_hand(&from_mask, length, out, capacity);
    });
    check(!name.empty(), "every hand value has a description");
}

// The first five ids as the board, the rest two (Hold'em) or four (PLO) at a time as players.
void judging(const std::vector<std::uint8_t>& ids, std::int32_t game, std::string_view input) {
    if (ids.size() < 5) return;
    // Non-cards and repeats drop out of the board mask, so a board can have fewer than five cards
    // and evaluation may be refused; only the failure message is checked then.
    const std::uint64_t board = mask_or_zero({ids.begin(), ids.begin() + 5});
    const std::size_t hole = game == 1 ? 4 : 2;
    std::vector<std::uint64_t> players;
    // 60 ids would give 27 Hold'em or 13 PLO players, and both are cut to 12.
    for (std::size_t i = 5; i + hole <= ids.size() && players.size() < 12; i += hole) {
        players.push_back(mask_or_zero(
            {ids.begin() + static_cast<std::ptrdiff_t>(i), ids.begin() + static_cast<std::ptrdiff_t>(i + hole)}));
    }
    for (const std::uint64_t player : players) {
        ruvok_hand_value_t value{};
        if (checked_status(ruvok_evaluate_hand(&value, game, board, player)) != RUVOK_OK) check_failure_message(input);
    }
    // The buffer starts at -1, so a slot that is counted but never written fails the w >= 0 check.
    std::vector<std::int32_t> winners(players.size() + 1, -1);
    std::int32_t count = -1;
    const auto n = static_cast<std::int32_t>(players.size());
    const std::int32_t status = checked_status(
        ruvok_judge(&count, n, players.data(), winners.data(), static_cast<std::int32_t>(winners.size()), game, board));
    if (status != RUVOK_OK) {
        check_failure_message(input);
        return;
    }
    // No players means no winners; otherwise ties can make every one of the n players a winner.
    check(n == 0 ? count == 0 : (count >= 1 && count <= n), "a showdown has winners");
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t w = winners[static_cast<std::size_t>(i)];
        check(w >= 0 && w < n && (i == 0 || winners[static_cast<std::size_t>(i - 1)] < w), "winners ascend");
    }
}

void canonicalization(const std::vector<std::uint8_t>& ids, std::uint64_t hero, std::uint64_t board,
                      std::string_view input) {
    const std::string name = text_of(input, [&](std::int32_t* length, char* out, std::int32_t capacity) {
        return ruvok_canonicalize_hand_ids(length, static_cast<std::int32_t>(ids.size()), ids.data(), out, capacity);
    });
    // An empty name means the ids were refused; a class such as "AA" has two characters and one
    // such as "AKs" three.
    check(name.empty() || name.size() == 2 || name.size() == 3, "a hand class has two or three characters");
    std::uint64_t canon_hero = 0;
    std::uint64_t canon_board = 0;
    check_ok(ruvok_canonicalize_hero_and_board(&canon_hero, &canon_board, hero, board), "canonicalize hero and board");
    // Bits 52 to 63 are masked off before counting, so stray high bits in the fuzzed words are not
    // counted as cards.
    check(std::popcount(canon_hero) == std::popcount(hero & ((std::uint64_t{1} << 52) - 1)) &&
              std::popcount(canon_board) == std::popcount(board & ((std::uint64_t{1} << 52) - 1)),
          "relabelling suits keeps the card counts");
    std::uint64_t again_hero = 0;
    std::uint64_t again_board = 0;
    check_ok(ruvok_canonicalize_hero_and_board(&again_hero, &again_board, canon_hero, canon_board), "again");
    // The fixed-point check applies only to disjoint hero and board, but overlapping inputs must
    // still be accepted.
    if ((hero & board) == 0)
        check(again_hero == canon_hero && again_board == canon_board, "canonical forms are fixed points");
    std::uint64_t canon = 0;
    std::uint64_t twice = 0;
    check_ok(ruvok_canonicalize_board(&canon, board), "canonicalize board");
    check_ok(ruvok_canonicalize_board(&twice, canon), "canonicalize board twice");
    check(canon == twice, "a canonical board is a fixed point");
}

void deck(const std::vector<std::uint8_t>& ids, std::uint64_t seed, std::string_view input) {
    // A non-null sentinel, so the failure check below proves that a refused create cleared the
    // handle.
    ruvok_deck_t raw = reinterpret_cast<ruvok_deck_t>(std::uintptr_t{0x1});
    const auto count = static_cast<std::int32_t>(ids.size());
    const std::int32_t status = checked_status(ruvok_deck_create_from_cards(&raw, count, ids.data()));
    check((status == RUVOK_OK) == distinct_cards(ids), "a deck takes exactly distinct cards");
    if (status != RUVOK_OK) {
        check(raw == nullptr, "a failure leaves no deck");
        check_failure_message(input);
        return;
    }
    // Owns the deck from here, so ruvok_deck_destroy runs whenever the function returns.
    const std::unique_ptr<ruvok_deck, void (*)(ruvok_deck_t)> owned(raw, &ruvok_deck_destroy);
    std::array<std::uint8_t, 52> pile{};
    std::int32_t total = 0;
    check_ok(ruvok_deck_get_cards(raw, &total, pile.data(), 52), "deck cards");
    check(total == count && std::equal(ids.begin(), ids.end(), pile.begin()), "a deck holds its cards in order");
    check_ok(ruvok_deck_shuffle_seeded(raw, seed), "seeded shuffle");
    check_ok(ruvok_deck_get_cards(raw, &total, pile.data(), 52), "shuffled cards");
    check(total == count && mask_or_zero({pile.begin(), pile.begin() + total}) == mask_or_zero(ids),
          "a shuffle keeps the cards");
    std::array<std::uint8_t, 52> dealt{};
    std::int32_t dealt_count = 0;
    // seed % 7 asks for 0 to 6 cards; a deck of 3 cards asked for 5 deals 3.
    const std::int32_t n = static_cast<std::int32_t>(seed % 7);
    check_ok(ruvok_deck_deal(raw, &dealt_count, dealt.data(), 52, n), "deal");
    check(dealt_count == std::min(n, count), "a deal takes what is asked or what is left");
    // Every id is removed, including any just dealt, and the deck must then be empty.
    check_ok(ruvok_deck_remove_cards(raw, count, ids.data()), "remove cards");
    std::int32_t size = -1;
    check_ok(ruvok_deck_size(raw, &size), "deck size");
    check(size == 0, "removing every card empties the deck");
    const std::int32_t set = checked_status(ruvok_deck_set_cards(raw, count, ids.data()));
    check(set == RUVOK_OK, "a deck takes back the cards it was made of");
}

}  // namespace

// The libFuzzer entry point runs every check on each input, reading the same bytes as text, as ids
// and as masks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    card_text(input);
    // At most 60 bytes become ids, which covers a board plus 12 PLO players (53 ids).
    const std::vector<std::uint8_t> ids(data, data + std::min<std::size_t>(size, 60));
    std::uint64_t hero = 0;
    std::uint64_t board = 0;
    // The first eight bytes, in native byte order, form the hero mask and the next eight form the
    // board; short inputs leave the high bytes at 0.
    std::memcpy(&hero, data, std::min<std::size_t>(size, 8));
    if (size > 8) std::memcpy(&board, data + 8, std::min<std::size_t>(size - 8, 8));
    single_ids(ids, input);
    masks_and_evaluation(ids, input);
    judging(ids, 0, input);
    judging(ids, 1, input);
    canonicalization(ids, hero, board, input);
    // The deck's seed is hero ^ board, so it depends on the first 16 bytes.
    deck(ids, hero ^ board, input);
    return 0;
}
