#pragma once

// engine/cards/: cards, masks, decks and the two games, with their geometry
// (rank and suit counts here, a suit's ranks and suit permutations in
// suits.h) and the per-game limits (game.h) written once. It uses only
// random/ (the deck's shuffle); every other folder builds on it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ruvok {

// A card is one byte: suit * 13 + (rank - 2), suits ordered clubs, diamonds,
// hearts, spades. 255 means "no card"; 52..254 are never cards.
using CardId = std::uint8_t;
inline constexpr std::uint8_t INVALID_ID = 255;
inline constexpr int RANK_COUNT = 13;
inline constexpr int SUIT_COUNT = 4;
inline constexpr int CARD_COUNT = RANK_COUNT * SUIT_COUNT;

inline constexpr std::string_view RANK_CHARS = "23456789TJQKA";
inline constexpr std::string_view SUIT_CHARS = "cdhs";

// A card value that can only hold a real card id or INVALID_ID.
class Card {
public:
    constexpr Card() noexcept = default;
    // Accepts 0..51 and INVALID_ID; anything else is an invalid argument.
    explicit Card(std::uint8_t id);

    constexpr std::uint8_t id() const noexcept { return id_; }
    constexpr bool valid() const noexcept { return id_ < CARD_COUNT; }

    friend constexpr auto operator<=>(Card, Card) noexcept = default;

private:
    std::uint8_t id_ = INVALID_ID;
};

constexpr int rank_of(std::uint8_t id) noexcept { return id % RANK_COUNT + 2; }
constexpr int suit_of(std::uint8_t id) noexcept { return id / RANK_COUNT; }

struct CharLookup {
    int value = 0;
    bool found = false;
};

// Rank 2..14 of '2'..'9', 'T', 'J', 'Q', 'K', 'A' in either case.
CharLookup rank_from_char(char ch) noexcept;
// Suit 0..3 of 'c', 'd', 'h', 's' in either case; suit 0 when not found.
CharLookup suit_from_char(char ch) noexcept;
// Upper-case rank character of 2..14, '?' otherwise.
char rank_to_char(int rank) noexcept;

// Parses a two-character card text such as "As" or "td".
std::uint8_t card_from_string(std::string_view text);
std::uint8_t card_from_rank_suit(int rank, int suit);
// The id itself when it names a card, INVALID_ID otherwise.
constexpr std::uint8_t card_from_id(std::uint8_t id) noexcept { return id < CARD_COUNT ? id : INVALID_ID; }

// "As" for a card, "Invalid" for INVALID_ID; ids 52..254 must be mapped first.
std::string card_to_string(std::uint8_t id);
// "<Card As>", or "<Card Invalid>" for every id that is not a card.
std::string card_repr(std::uint8_t id);

}  // namespace ruvok

template <>
struct std::hash<ruvok::Card> {
    std::size_t operator()(ruvok::Card card) const noexcept { return card.id(); }
};
