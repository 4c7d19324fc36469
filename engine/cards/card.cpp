/*
 * Checks card ids and converts between ids, rank and suit characters, and two-character card text,
 * with id = suit * 13 + (rank - 2).
 */
#include "engine/cards/card.h"

#include <stdexcept>

namespace ruvok {

Card::Card(std::uint8_t id) : id_(id) {
    // INVALID_ID is accepted as the "no card" value; ids 52..254 are rejected.
    if (id >= CARD_COUNT && id != INVALID_ID) {
        throw std::invalid_argument("Card id must be 0..51 or INVALID_ID(255)");
    }
}

CharLookup rank_from_char(char ch) noexcept {
    // A digit's rank is its own value, so '7' gives 7.
    if (ch >= '2' && ch <= '9') return {ch - '0', true};
    switch (ch) {
        case 'T':
        case 't': return {10, true};
        case 'J':
        case 'j': return {11, true};
        case 'Q':
        case 'q': return {12, true};
        case 'K':
        case 'k': return {13, true};
        case 'A':
        case 'a': return {14, true};
        default: return {0, false};
    }
}

CharLookup suit_from_char(char ch) noexcept {
    switch (ch) {
        case 'c':
        case 'C': return {0, true};
        case 'd':
        case 'D': return {1, true};
        case 'h':
        case 'H': return {2, true};
        case 's':
        case 'S': return {3, true};
        default: return {0, false};
    }
}

char rank_to_char(int rank) noexcept {
    // RANK_CHARS starts at the deuce, so rank 10 reads index 8, 'T'.
    return rank >= 2 && rank <= 14 ? RANK_CHARS[static_cast<std::size_t>(rank - 2)] : '?';
}

std::uint8_t card_from_rank_suit(int rank, int suit) {
    if (rank < 2 || rank > 14 || suit < 0 || suit > 3) {
        throw std::invalid_argument("Invalid rank or suit");
    }
    // For example, the ace of spades is 3 * 13 + 14 - 2 = 51, the highest id.
    return static_cast<std::uint8_t>(suit * 13 + rank - 2);
}

// Checks run in order: length, then rank, then suit. "Ah" gives rank 14, suit 2, id 26 + 12 = 38.
std::uint8_t card_from_string(std::string_view text) {
    if (text.size() != 2) throw std::invalid_argument("Card string must be 2 characters");
    const CharLookup rank = rank_from_char(text[0]);
    if (!rank.found) throw std::invalid_argument("Invalid rank char");
    const CharLookup suit = suit_from_char(text[1]);
    if (!suit.found) throw std::invalid_argument("Invalid suit char");
    return card_from_rank_suit(rank.value, suit.value);
}

std::string card_to_string(std::uint8_t id) {
    if (id == INVALID_ID) return "Invalid";
    return {rank_to_char(rank_of(id)), SUIT_CHARS[static_cast<std::size_t>(suit_of(id))]};
}

std::string card_repr(std::uint8_t id) {
    // Both INVALID_ID and 52..254 fail this test, so they all print the same invalid text.
    if (id >= CARD_COUNT) return "<Card Invalid>";
    return "<Card " + card_to_string(id) + ">";
}

}  // namespace ruvok
