/* The flat interface between the engine and the Python module.
 *
 * Every function that can fail returns a status: 0 success, -1 invalid
 * argument, -2 out of range, -3 out of memory, -4 any other failure, -5
 * cancelled (only the observed calls, see "Observed calls"). On a
 * failure the calling thread's last error holds the message; success never
 * changes it. Argument checks run in the order the comments list and report
 * "<function>: <parameter> must not be NULL" and the like.
 *
 * Text outputs store the full length in out_length and copy at most
 * capacity - 1 bytes plus a NUL when out_text is non-null and capacity > 0.
 * List outputs store the full count in out_total and copy at most capacity
 * entries when the array is non-null and capacity > 0.
 */
#ifndef RUVOK_WAIST_RUVOK_H
#define RUVOK_WAIST_RUVOK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    RUVOK_OK = 0,
    RUVOK_INVALID_ARGUMENT = -1,
    RUVOK_OUT_OF_RANGE = -2,
    RUVOK_OUT_OF_MEMORY = -3,
    RUVOK_FAILURE = -4,
    RUVOK_CANCELLED = -5
};

/* The calling thread's last error text; never NULL, "" before any failure. */
const char* ruvok_last_error(void);

/* ---- Cards and masks ---------------------------------------------------- */

/* Checks text, out_id. Parses the two-character card text. */
int32_t ruvok_card_from_string(const char* text, uint8_t* out_id);
/* Checks out_id. Stores id when it is at most 51, else 255; never fails after that. */
int32_t ruvok_card_from_id(uint8_t* out_id, uint8_t id);
/* Checks out_id. Rank 2..14 and suit 0..3, else -1 "Invalid rank or suit". */
int32_t ruvok_card_from_rank_suit(uint8_t* out_id, int32_t rank, int32_t suit);
/* Checks out_length. Text protocol: "As", or "Invalid" for any id above 51. */
int32_t ruvok_card_to_string(int32_t* out_length, uint8_t id, char* out_text, int32_t capacity);
/* Checks out_length. Text protocol: "<Card As>", or "<Card Invalid>". */
int32_t ruvok_card_repr(int32_t* out_length, uint8_t id, char* out_text, int32_t capacity);
/* Checks out_suit, out_found. Suit 0..3 and found 1, or 0 and 0. */
int32_t ruvok_try_suit_from_char(int32_t* out_suit, int32_t* out_found, char ch);
/* Checks out_mask. Ids above 51 give -1 "card_to_mask: invalid Card id". */
int32_t ruvok_card_to_mask(uint64_t* out_mask, uint8_t id);
/* Checks out_mask, count >= 0, ids when count > 0. Union of the ids' bits. */
int32_t ruvok_cards_to_mask(uint64_t* out_mask, int32_t count, const uint8_t* ids);
/* Checks out_mask, out_found, text. The mask of card text (two characters a
 * card, whitespace or commas between cards) and found 1; 0 and 0 when a card
 * is bad or repeated. Never fails after the checks. */
int32_t ruvok_try_cards_text_to_mask(uint64_t* out_mask, int32_t* out_found, const char* text);
/* Checks out_total. List protocol: ascending ids of bits 0..51. */
int32_t ruvok_mask_to_ids(int32_t* out_total, uint64_t mask, uint8_t* out_ids, int32_t capacity);
/* Checks count >= 0, masks when count > 0, out_length. The card texts of
 * count masks in one text, one after another without separators: each mask's
 * cards highest rank first and, within a rank, spades, hearts, diamonds,
 * clubs ("AsAh"), so mask i takes two bytes a card and a caller splits the
 * text by the masks' card counts. A mask with a bit above 51 gives -1
 * "ruvok_masks_to_texts: mask 3 has bits above 51", naming the first, and
 * writes nothing. Text protocol, with a 64-bit length and capacity. */
int32_t ruvok_masks_to_texts(const uint64_t* masks, int64_t count, int64_t* out_length, char* out_text,
                             int64_t capacity);

/* Checks out_max_players, out_hole_cards, game 0 (Hold'em) or 1 (PLO), else
 * -1 "unknown game". The most players a question of the game seats (10, 32)
 * and the hole cards each holds (2, 4). */
int32_t ruvok_game_limits(int32_t* out_max_players, int32_t* out_hole_cards, int32_t game);

/* ---- Equity ------------------------------------------------------------- */

/* Options of an equity calculation. */
typedef struct ruvok_sim_options_t {
    uint64_t seed;         /* seed of deterministic runs */
    int32_t iterations;    /* Monte Carlo trials; 0 = exact */
    int32_t deterministic; /* non-zero: use seed */
    int32_t threads;       /* requested worker threads; 0 = automatic */
} ruvok_sim_options_t;

/* Summary of ruvok_calculate_equity. */
typedef struct ruvok_equity_summary_t {
    double chop_rate; /* share of counted boards with a split pot */
    uint64_t trials;  /* counted boards */
    int32_t exact;    /* 1 if every completion was visited, else 0 */
} ruvok_equity_summary_t;

/* Checks out_options. Writes every field as zero. */
int32_t ruvok_sim_options_exact(ruvok_sim_options_t* out_options);
/* Checks out_options. Writes seed 0, iterations, deterministic 0, threads 0. */
int32_t ruvok_sim_options_mc_random(ruvok_sim_options_t* out_options, int32_t iterations);
/* Checks out_options. Writes seed, iterations, deterministic 1, threads 0. */
int32_t ruvok_sim_options_mc_seeded(ruvok_sim_options_t* out_options, int32_t iterations, uint64_t seed);
/* Checks options, out_mode. Stores 0 (exact) for iterations <= 0, else 2
 * (seeded) when deterministic is non-zero, else 1 (random). */
int32_t ruvok_sim_options_effective_mode(const ruvok_sim_options_t* options, int32_t* out_mode);
/* Checks options, num_players >= 0, hole_masks when num_players > 0, game 0
 * (Hold'em) or 1 (PLO), and players_capacity >= num_players when any of the
 * three arrays is non-null. Then computes the equity of the first num_players
 * hole masks on board_mask (-1 too many players; -4 negative iterations, bad
 * board, wrong hole-card count, shared cards). On success only, writes each
 * player's figure to every non-null array up to players_capacity entries,
 * and the summary when out_summary is non-null. */
int32_t ruvok_calculate_equity(const ruvok_sim_options_t* options, int32_t num_players, const uint64_t* hole_masks,
                               int32_t game, double* out_winrate, double* out_equity, double* out_std_error,
                               int32_t players_capacity, uint64_t board_mask, ruvok_equity_summary_t* out_summary);

/* ---- Evaluation and judging ----------------------------------------------
 * game is 0 for Hold'em and 1 for PLO; anything else is "unknown game".
 * Engine failures of these functions are -4 unless noted.
 */

/* A hand value taken apart: category 1..9, how many kickers are used
 * (0..5), and the ranks 2..14 most significant first, 0 beyond the count. */
typedef struct ruvok_hand_value_t {
    int32_t category;
    int32_t kicker_count;
    int32_t kickers[5];
} ruvok_hand_value_t;

/* Checks out_value, ids (even when count is 0), count >= 0. Best hand in 5
 * to 7 card ids; a bad id or a repeated card gives -1. */
int32_t ruvok_evaluate_cards(ruvok_hand_value_t* out_value, const uint8_t* ids, int32_t count);
/* Checks out_value. Best hand in the 5 to 7 cards of bits 0..51. */
int32_t ruvok_evaluate_mask(ruvok_hand_value_t* out_value, uint64_t mask);
/* Checks out_value, game. Best hand of a player: any five of hole and board
 * in Hold'em, exactly two hole and three board cards in PLO. */
int32_t ruvok_evaluate_hand(ruvok_hand_value_t* out_value, int32_t game, uint64_t board_mask, uint64_t hole_mask);
/* Checks out_value. As ruvok_evaluate_mask, as the packed value that
 * ruvok_evaluate_masks writes (values compare as hands do). */
int32_t ruvok_evaluate_mask_packed(uint32_t* out_value, uint64_t mask);
/* Checks out_value, game. As ruvok_evaluate_hand, as a packed value. */
int32_t ruvok_evaluate_hand_packed(uint32_t* out_value, int32_t game, uint64_t board_mask, uint64_t hole_mask);
/* Checks out_value. The record of a packed value: category from bits 20-23,
 * ranks from the nibbles below, counted up to the lowest non-zero one. */
int32_t ruvok_unpack_hand_value(ruvok_hand_value_t* out_value, uint32_t packed);
/* Checks out_count, num_players >= 0, player_hole_masks and out_winners when
 * num_players > 0, winners_capacity >= num_players, game. Judges a checked
 * showdown and writes the winners' indices ascending with their count. */
int32_t ruvok_judge(int32_t* out_count, int32_t num_players, const uint64_t* player_hole_masks, int32_t* out_winners,
                    int32_t winners_capacity, int32_t game, uint64_t board_mask);
/* Checks count >= 0, masks and out_values when count > 0, threads >= 0.
 * Writes the packed value of each mask (category in bits 20-23, ranks in the
 * nibbles below, so values compare as hands do) to out_values. A mask with a
 * bit above 51 or a card count outside 5..7 gives -1 naming the first such
 * index ("evaluate_masks: mask 3 has bits above 51", "evaluate_masks: mask 3
 * holds 4 cards, not 5 to 7") and writes nothing. threads 0 picks a count
 * from the array size and the hardware; values never depend on it. -4 when
 * a worker thread cannot be started. */
int32_t ruvok_evaluate_masks(const uint64_t* masks, int64_t count, uint32_t* out_values, int32_t threads);
/* Checks value, out_length, kicker_count in [0, 5]. Text protocol: the
 * category name and the counted kickers, fields cut to their low bytes. */
int32_t ruvok_describe_hand(const ruvok_hand_value_t* value, int32_t* out_length, char* out_text, int32_t capacity);

/* ---- Deck ---------------------------------------------------------------
 * A ruvok_deck_t owns one pile of distinct card ids; the last id is the top,
 * dealt first. Every function but ruvok_deck_destroy first checks deck.
 */

typedef struct ruvok_deck* ruvok_deck_t;

/* Checks out_deck, then stores NULL there. A new deck of ids 0..51 in order. */
int32_t ruvok_deck_create(ruvok_deck_t* out_deck);
/* Checks out_deck, then stores NULL there; checks count >= 0, ids when
 * count > 0. A new deck holding ids in order (last one on top); invalid or
 * repeated ids give -1 "Deck::set_cards: ..." and leave NULL. */
int32_t ruvok_deck_create_from_cards(ruvok_deck_t* out_deck, int32_t count, const uint8_t* ids);
/* Releases the deck; NULL is ignored. */
void ruvok_deck_destroy(ruvok_deck_t deck);
/* Checks deck. Shuffles the pile from the platform's random device. */
int32_t ruvok_deck_shuffle(ruvok_deck_t deck);
/* Checks deck. Shuffles the pile reproducibly from seed. */
int32_t ruvok_deck_shuffle_seeded(ruvok_deck_t deck, uint64_t seed);
/* Checks deck, out_count, out_ids, ids_capacity >= n (before dealing). Deals
 * up to n cards top first into out_ids and stores how many; n <= 0 deals none. */
int32_t ruvok_deck_deal(ruvok_deck_t deck, int32_t* out_count, uint8_t* out_ids, int32_t ids_capacity, int32_t n);
/* Checks deck. Deals up to n cards and discards them. */
int32_t ruvok_deck_burn(ruvok_deck_t deck, int32_t n);
/* Checks deck. Refills ids 0..51 in order, then shuffles randomly when shuffle != 0. */
int32_t ruvok_deck_reset(ruvok_deck_t deck, int32_t shuffle);
/* Checks deck, count >= 0, ids when count > 0. Removes the first occurrence
 * of each id in turn; absent ids are ignored. */
int32_t ruvok_deck_remove_cards(ruvok_deck_t deck, int32_t count, const uint8_t* ids);
/* Checks deck, count >= 0, ids when count > 0. Replaces the pile by ids;
 * invalid or repeated ids give -1 and leave the pile unchanged. */
int32_t ruvok_deck_set_cards(ruvok_deck_t deck, int32_t count, const uint8_t* ids);
/* Checks deck, out_total. List protocol: ids from the bottom to the top. */
int32_t ruvok_deck_get_cards(ruvok_deck_t deck, int32_t* out_total, uint8_t* out_ids, int32_t capacity);
/* Checks deck, out_size. Stores the number of cards left. */
int32_t ruvok_deck_size(ruvok_deck_t deck, int32_t* out_size);
/* Checks deck, out_empty. Stores 1 when no card is left, else 0. */
int32_t ruvok_deck_empty(ruvok_deck_t deck, int32_t* out_empty);
/* Checks deck, out_has. Stores 1 when at least n cards are left, else 0. */
int32_t ruvok_deck_has_cards(ruvok_deck_t deck, int32_t* out_has, int32_t n);
/* Checks deck, out_length. Text protocol: card texts from bottom to top
 * without separators ("" when empty, 104 bytes when full). */
int32_t ruvok_deck_repr(ruvok_deck_t deck, int32_t* out_length, char* out_text, int32_t capacity);

/* ---- Canonicalization ---------------------------------------------------- */

/* Checks out_hero_mask, out_board_mask. Suits with board cards first by their
 * top board rank, the rest by their top hero rank; stores both relabelled masks
 * (bits 0..51 only). */
int32_t ruvok_canonicalize_hero_and_board(uint64_t* out_hero_mask, uint64_t* out_board_mask, uint64_t hero_mask,
                                          uint64_t board_mask);
/* Checks out_hero_mask, out_board_mask. Strict form: suits sorted by their
 * board ranks, then their hero ranks, so every suit relabelling of a pair gives
 * the same masks, the form canonical situations are listed in (bits 0..51 only). */
int32_t ruvok_canonicalize_hero_and_board_strict(uint64_t* out_hero_mask, uint64_t* out_board_mask, uint64_t hero_mask,
                                                 uint64_t board_mask);
/* Checks out_board_mask. Suits sorted by their board rank sets; stores the relabelled mask. */
int32_t ruvok_canonicalize_board(uint64_t* out_board_mask, uint64_t board_mask);
/* Checks out_length, count >= 0, ids when count > 0. Text protocol: the class
 * of a two-card hand ("AKs", "T9o", "QQ"); other counts give -1
 * "canonicalize_hand expects exactly 2 cards". */
int32_t ruvok_canonicalize_hand_ids(int32_t* out_length, int32_t count, const uint8_t* ids, char* out_text,
                                    int32_t capacity);
/* Checks out_length. As ruvok_canonicalize_hand_ids on the ascending ids of bits 0..51 of mask. */
int32_t ruvok_canonicalize_hand_mask(int32_t* out_length, uint64_t mask, char* out_text, int32_t capacity);

/* ---- Canonical situations ------------------------------------------------ */

/* An owned, immutable array of canonical (hero mask, board mask) situations. */
typedef struct ruvok_canonical_situations* ruvok_canonical_situations_t;

/* Checks out_situations, then stores a null handle before any work. Lists
 * every canonical situation of a two-card hero and a board of board_size
 * (3, 4 or 5) cards; version must be 2. Stores a new handle on success;
 * release it with ruvok_canonical_situations_destroy.
 * Each situation is in strict canonical form: its suits' keys (board ranks
 * << 13 | hero ranks) never increase from clubs to spades. They come sorted
 * by board mask, then by hero mask, both ascending as unsigned numbers, so the
 * order is the same on every machine and a situation can be found by binary
 * search. Counts: 1286792 (flop), 13960050 (turn), 123156254 (river). */
int32_t ruvok_generate_canonical_situations(ruvok_canonical_situations_t* out_situations, int32_t board_size,
                                            int32_t version);
/* Checks out_total, then board_size and version with the messages of
 * ruvok_generate_canonical_situations. Stores how many situations it lists,
 * without listing them. */
int32_t ruvok_count_canonical_situations(int64_t* out_total, int32_t board_size, int32_t version);
/* Checks out_total, out_rows, then board_size and version as
 * ruvok_generate_canonical_situations does, then row_capacity >= the number
 * of situations ("ruvok_write_canonical_situations: row_capacity must be >=
 * the situation count (N)"). Writes every situation, in the order of
 * ruvok_generate_canonical_situations, as one row of out_rows: hero mask at
 * 2 * i, board mask at 2 * i + 1; rows past the count are left alone. Stores
 * the number of rows written. Memory beyond out_rows stays small, and the
 * function uses no interpreter or global state, so callers may release their
 * own locks around it. */
int32_t ruvok_write_canonical_situations(int64_t* out_total, uint64_t* out_rows, int64_t row_capacity,
                                         int32_t board_size, int32_t version);
/* Checks situations, out_total. Stores the number of situations held. */
int32_t ruvok_canonical_situations_count(ruvok_canonical_situations_t situations, int64_t* out_total);
/* Checks situations, out_written, offset >= 0, count >= 0. Stores
 * written = min(count, total - offset) (0 past the end) and copies the hero
 * and board masks of situations offset .. offset + written - 1 into whichever
 * of the two arrays is non-null. */
int32_t ruvok_canonical_situations_fill(ruvok_canonical_situations_t situations, int64_t* out_written, int64_t offset,
                                        int64_t count, uint64_t* out_hero_masks, uint64_t* out_board_masks);
/* Releases the handle and its array; a null handle is ignored. */
void ruvok_canonical_situations_destroy(ruvok_canonical_situations_t situations);

/* ---- Ranges -------------------------------------------------------------
 * A ruvok_range_t owns one immutable range. Creators check out_range first,
 * then store NULL there, so a failed call always leaves NULL. game is 0 for
 * Hold'em and 1 for PLO; anything else is "<function>: unknown game". Combo
 * lists use two parallel arrays (masks, weights), either of which may be
 * NULL: the full count goes to out_total and the first min(total, capacity)
 * combos to the non-null arrays when capacity > 0.
 */

typedef struct ruvok_range* ruvok_range_t;

/* Bytes of one starting-hand name slot: up to 3 name bytes, zero-filled. */
enum { RUVOK_STARTING_HAND_SLOT = 4 };

/* Checks out_range. A new empty Hold'em range. */
int32_t ruvok_range_create(ruvok_range_t* out_range);
/* Checks out_range, count >= 0, masks when count > 0, game. A range of the
 * combos in array order, weight 1.0 each when weights is NULL; a mask with the
 * wrong card count gives -1 "Range: combo ...". Repeats and any weights pass. */
int32_t ruvok_range_create_from_combos(ruvok_range_t* out_range, int32_t count, const uint64_t* masks, int32_t game,
                                       const double* weights);
/* Checks out_range, text, game. Parses the game's notation; bad notation
 * gives -1 with the parser's message. */
int32_t ruvok_range_create_from_string(ruvok_range_t* out_range, const char* text, int32_t game);
/* As ruvok_range_create_from_string, with Hold'em notation read strictly:
 * every character of every comma-separated item is used, and a fault gives -1
 * "range item '<item>': ..." with the fix where one is known. */
int32_t ruvok_range_create_from_string_strict(ruvok_range_t* out_range, const char* text, int32_t game);
/* Checks out_range, game. Every combo of the game (1326 or 270725), weight 1.0. */
int32_t ruvok_range_create_all(ruvok_range_t* out_range, int32_t game);
/* Checks out_range, text. Hold'em notation: a new range, or status 0 with
 * NULL left in out_range when the text is invalid (last error untouched). */
int32_t ruvok_try_parse_range(ruvok_range_t* out_range, const char* text);
/* Checks range, out_size. Stores the number of combos. */
int32_t ruvok_range_size(ruvok_range_t range, int32_t* out_size);
/* Checks range, out_empty. Stores 1 when there are no combos, else 0. */
int32_t ruvok_range_empty(ruvok_range_t range, int32_t* out_empty);
/* Checks range, out_game. Stores the game, 0 or 1. */
int32_t ruvok_range_game(ruvok_range_t range, int32_t* out_game);
/* Checks range, out_total. Combo list protocol over the stored combos. */
int32_t ruvok_range_combos(ruvok_range_t range, int32_t* out_total, uint64_t* out_masks, double* out_weights,
                           int32_t capacity);
/* Checks range, out_total. Combo list protocol over the combos sharing no
 * card with dead_mask, in stored order. */
int32_t ruvok_range_valid_combos(ruvok_range_t range, int32_t* out_total, uint64_t dead_mask, uint64_t* out_masks,
                                 double* out_weights, int32_t capacity);
/* Checks range, out_weight. Stores the weight sum of the combos sharing no
 * card with dead_mask (0 sums all). */
int32_t ruvok_range_total_weight(ruvok_range_t range, double* out_weight, uint64_t dead_mask);
/* Checks out_range, then left and right ("operands must not be NULL"). A new
 * range: the union; games must match and neither operand may repeat a mask. */
int32_t ruvok_range_union(ruvok_range_t* out_range, ruvok_range_t left, ruvok_range_t right);
/* As ruvok_range_union, for the intersection. */
int32_t ruvok_range_intersection(ruvok_range_t* out_range, ruvok_range_t left, ruvok_range_t right);
/* As ruvok_range_union, for left less right. */
int32_t ruvok_range_difference(ruvok_range_t* out_range, ruvok_range_t left, ruvok_range_t right);
/* Checks out_total, game. Stores the number of best classes for top_percent
 * and fills up to capacity slots of RUVOK_STARTING_HAND_SLOT bytes in out_hands
 * ("AKs\0", "AA\0\0") when out_hands is non-null. PLO and top_percent outside
 * (0, 1] give -1. */
int32_t ruvok_rank_starting_hands(int32_t* out_total, int32_t game, double top_percent, char* out_hands,
                                  int32_t capacity);
/* Checks out_range, game. A new Hold'em range of every combo of those classes. */
int32_t ruvok_generate_top_percent_range(ruvok_range_t* out_range, int32_t game, double top_percent);
/* Releases the range; NULL is ignored. */
void ruvok_range_destroy(ruvok_range_t range);

/* ---- Range equity ------------------------------------------------------- */

/* Aggregate figures of a range-equity result. */
typedef struct ruvok_range_equity_summary_t {
    double hero_aggregate_equity;    /* pairs weighted by the product of their weights */
    double villain_aggregate_equity; /* 1 - hero when any pair counted, else 0 */
    double aggregate_std_error;      /* from aggregate-only sampling, else 0 */
    uint64_t trials;                 /* boards, or sampled triples */
    int32_t exact;                   /* 1 if every completion was used, else 0 */
} ruvok_range_equity_summary_t;

/* Owns one range-equity result: hero lines, villain lines and aggregates. */
typedef struct ruvok_range_equity_result* ruvok_range_equity_result_t;

/* Checks out_result (then stores NULL there), hero and villain ("ranges"),
 * options, and mode 0 (per combo) or 1 (aggregate only). Then computes the
 * equity of hero against villain on board_mask: -1 when the ranges' games
 * differ; -4 for negative iterations, a bad board, an evaluation cache above
 * 512 MB, ranges that block each other when sampling, weights within a range
 * too far apart for a double, or a worker thread that could not be started;
 * -3 out of memory.
 * On success stores a new handle the caller releases with
 * ruvok_range_equity_destroy. */
int32_t ruvok_calculate_range_equity(ruvok_range_equity_result_t* out_result, ruvok_range_t hero, ruvok_range_t villain,
                                     const ruvok_sim_options_t* options, int32_t mode, uint64_t board_mask);
/* Checks result, out_summary. Writes the five aggregate fields. */
int32_t ruvok_range_equity_summary(ruvok_range_equity_result_t result, ruvok_range_equity_summary_t* out_summary);
/* Checks result, out_total. List protocol over the hero lines in range
 * order: the count in out_total; when any array is non-null and capacity > 0,
 * the first lines' masks, equities and weights into the non-null arrays. */
int32_t ruvok_range_equity_hero(ruvok_range_equity_result_t result, int32_t* out_total, uint64_t* out_masks,
                                double* out_equity, double* out_weights, int32_t capacity);
/* Checks result, out_total. The same for the villain lines. */
int32_t ruvok_range_equity_villain(ruvok_range_equity_result_t result, int32_t* out_total, uint64_t* out_masks,
                                   double* out_equity, double* out_weights, int32_t capacity);
/* Releases the handle; NULL is ignored. */
void ruvok_range_equity_destroy(ruvok_range_equity_result_t result);

/* ---- Flop classes --------------------------------------------------------- */

/* Checks hero and villain ("ranges"), out_total. List protocol over the
 * classes of three-card flops under the suit relabellings that range equity
 * plays by: those made of swaps of two suits that each leave both ranges'
 * usable combos (weights included) as they are. Each class once, at its
 * least mask, ascending by mask, into out_flops; the flops it holds into
 * out_members (either array may be NULL). The members add up to 22100. */
int32_t ruvok_flop_classes(ruvok_range_t hero, ruvok_range_t villain, int32_t* out_total, uint64_t* out_flops,
                           int32_t* out_members, int32_t capacity);

/* ---- Range breakdown -----------------------------------------------------
 * What a range holds on a board: the weight of its combos in each class of
 * made hands and draws. Classes are numbered 0 .. RUVOK_BREAKDOWN_CLASS_COUNT
 * - 1 in a fixed order, made hands (kind 0) from the strongest down, then
 * draws (kind 1); a combo is in exactly one made class and in any number of
 * draw classes.
 */

enum { RUVOK_BREAKDOWN_CLASS_COUNT = 32 };

/* Checks out_kind, out_length, class_id in [0, RUVOK_BREAKDOWN_CLASS_COUNT)
 * (-2 "ruvok_breakdown_class: class_id out of range"). Stores the kind (0
 * made, 1 draw). Text protocol: the plain lower-case name ("top pair"). */
int32_t ruvok_breakdown_class(int32_t class_id, int32_t* out_kind, int32_t* out_length, char* out_text,
                              int32_t capacity);
/* Checks out_total. List protocol over the class ids a board of board_size
 * cards is broken into, in order: all 32 for 3 cards, all but the backdoor
 * flush draw for 4, the made classes for 5, none for any other size. */
int32_t ruvok_breakdown_board_classes(int32_t board_size, int32_t* out_total, int32_t* out_class_ids, int32_t capacity);
/* Checks range, out_combos, out_weight, out_total. Breaks the range down on
 * board_mask (3 to 5 cards, -1 otherwise), leaving out every combo holding a
 * card of the board or of dead_mask (-1 when the two share a card). Stores
 * the combos left and their weight sum, and, list protocol over the classes
 * of ruvok_breakdown_board_classes for the board's size, the weight sum of
 * the combos in each. */
int32_t ruvok_range_breakdown(ruvok_range_t range, uint64_t board_mask, uint64_t dead_mask, int32_t* out_combos,
                              double* out_weight, int32_t* out_total, double* out_weights, int32_t capacity);

/* ---- Split calculations --------------------------------------------------
 * A seeded Monte Carlo calculation cut into ranges of its chunks, or a
 * per-combo range-equity run cut into ranges of its blocks of combos, which
 * may run in other processes or on other machines, merged in order into the
 * result the whole calculation gives, bit for bit. A chunk is a fixed number
 * of trials with its own random stream; chunk i is the same wherever it
 * runs. The chunk counts of a range are written chunk by chunk and, for
 * per-seat figures, seat by seat within a chunk.
 */

/* Checks as ruvok_calculate_equity (options, num_players, hole_masks, game),
 * then out_chunks. Stores the number of chunks of the sampled run the
 * question makes, or 0 when it runs whole: no players, or an exact run
 * (iterations 0 or at least the number of completions). -4 for what
 * ruvok_calculate_equity reports as -4; -1 too many players, or a sampled
 * run without deterministic set. */
int32_t ruvok_equity_split_chunks(const ruvok_sim_options_t* options, int32_t num_players, const uint64_t* hole_masks,
                                  int32_t game, uint64_t board_mask, int64_t* out_chunks);
/* Checks as ruvok_calculate_equity, then the five output arrays: wins,
 * equity sums and equity square sums hold (last_chunk - first_chunk) *
 * num_players entries, ties and trials one per chunk. Counts chunks
 * [first_chunk, last_chunk) of the run: -1 unless 0 <= first_chunk <
 * last_chunk, -2 when last_chunk passes the run's chunks. Heads-up Hold'em
 * counts hero wins, ties and trials only; its other entries are 0. */
int32_t ruvok_equity_chunk_tallies(const ruvok_sim_options_t* options, int32_t num_players, const uint64_t* hole_masks,
                                   int32_t game, uint64_t board_mask, int64_t first_chunk, int64_t last_chunk,
                                   uint64_t* out_wins, double* out_equity_sum, double* out_equity_sq_sum,
                                   uint64_t* out_ties, uint64_t* out_trials);
/* Checks num_players >= 1, game, num_chunks >= 1, the five input arrays in
 * the layout ruvok_equity_chunk_tallies writes, and players_capacity >=
 * num_players when any output array is non-null. Adds the counts of every
 * chunk of the run in chunk order and writes the figures as
 * ruvok_calculate_equity does. */
int32_t ruvok_equity_merge_chunks(int32_t num_players, int32_t game, int64_t num_chunks, const uint64_t* wins,
                                  const double* equity_sum, const double* equity_sq_sum, const uint64_t* ties,
                                  const uint64_t* trials, double* out_winrate, double* out_equity,
                                  double* out_std_error, int32_t players_capacity, ruvok_equity_summary_t* out_summary);
/* Checks hero and villain ("ranges"), options, mode 0 or 1, out_chunks.
 * Stores the chunks of an aggregate-only sampled run, or 0 when the
 * calculation runs whole: per-combo mode, iterations 0, or a range without
 * usable combos. Failures as ruvok_calculate_range_equity's checks; -1 for a
 * sampled run without deterministic set. */
int32_t ruvok_range_equity_split_chunks(ruvok_range_t hero, ruvok_range_t villain, const ruvok_sim_options_t* options,
                                        int32_t mode, uint64_t board_mask, int64_t* out_chunks);
/* Checks hero and villain ("ranges"), options, then the three output arrays
 * of (last_chunk - first_chunk) entries. Sums of chunks [first_chunk,
 * last_chunk) of the aggregate-only run: hero's pot shares, their squares
 * and the trials. -1 unless 0 <= first_chunk < last_chunk, -2 when
 * last_chunk passes the run's chunks; -4 for ranges that block each other. */
int32_t ruvok_range_equity_chunk_sums(ruvok_range_t hero, ruvok_range_t villain, const ruvok_sim_options_t* options,
                                      uint64_t board_mask, int64_t first_chunk, int64_t last_chunk, double* out_sum,
                                      double* out_sum_sq, uint64_t* out_trials);
/* Checks out_result (then stores NULL there), num_chunks >= 1 and the three
 * input arrays. Adds the sums of every chunk in chunk order (-1 when they
 * hold no trials) and stores a new aggregate-only result handle, released
 * with ruvok_range_equity_destroy. */
int32_t ruvok_range_equity_merge_chunks(ruvok_range_equity_result_t* out_result, int64_t num_chunks, const double* sum,
                                        const double* sum_sq, const uint64_t* trials);

/* Owns the figures of a range of blocks of a per-combo range-equity run. */
typedef struct ruvok_combo_blocks* ruvok_combo_blocks_t;

/* Checks hero and villain ("ranges"), options, mode 0 or 1, out_blocks.
 * Stores the blocks of a per-combo run - hero blocks, then villain blocks,
 * at most 64 per side - or 0 when it is not split by blocks: aggregate-only
 * sampling (split by chunks) or a range without usable combos. Failures as
 * ruvok_calculate_range_equity's checks; -1 when boards are sampled without
 * deterministic set. */
int32_t ruvok_range_equity_split_blocks(ruvok_range_t hero, ruvok_range_t villain, const ruvok_sim_options_t* options,
                                        int32_t mode, uint64_t board_mask, int64_t* out_blocks);
/* Checks out_blocks (then stores NULL there), hero and villain ("ranges"),
 * options, 0 <= first_block < last_block. Plays blocks [first_block,
 * last_block) of the per-combo run on its board list: -2 when last_block
 * passes the run's blocks; -4 for an evaluation cache above 512 MB or a
 * worker thread that could not be started. On success stores a new handle
 * the caller releases with ruvok_combo_blocks_destroy. */
int32_t ruvok_range_equity_block_figures(ruvok_combo_blocks_t* out_blocks, ruvok_range_t hero, ruvok_range_t villain,
                                         const ruvok_sim_options_t* options, uint64_t board_mask, int64_t first_block,
                                         int64_t last_block);
/* ruvok_range_equity_block_figures with the evaluation-cache limit as a
 * choice: cache_limit 0 refuses as it does, 1 plays blocks of any size.
 * Checks cache_limit first: -1 "ruvok_range_equity_block_figures_with_limit:
 * unknown cache_limit" (storing NULL in a non-null out_blocks). */
int32_t ruvok_range_equity_block_figures_with_limit(ruvok_combo_blocks_t* out_blocks, ruvok_range_t hero,
                                                    ruvok_range_t villain, const ruvok_sim_options_t* options,
                                                    uint64_t board_mask, int64_t first_block, int64_t last_block,
                                                    int32_t cache_limit);
/* Checks blocks, out_count. The number of blocks the handle holds. */
int32_t ruvok_combo_blocks_count(ruvok_combo_blocks_t blocks, int64_t* out_count);
/* Checks blocks, index within the count (-2), out_total, out_equity_sum,
 * out_weight_sum. List protocol over the block's combos: each one's summed
 * opponent weight times pot share into out_sums and summed opponent weight
 * into out_weights (either may be NULL); and the block's share of the range
 * totals (0 but for hero blocks of runs the pair tallies play). */
int32_t ruvok_combo_block_lines(ruvok_combo_blocks_t blocks, int64_t index, int32_t* out_total, double* out_sums,
                                double* out_weights, int32_t capacity, double* out_equity_sum, double* out_weight_sum);
/* Releases the handle; NULL is ignored. */
void ruvok_combo_blocks_destroy(ruvok_combo_blocks_t blocks);
/* Checks out_result (then stores NULL there), hero and villain ("ranges"),
 * options, mode 0 or 1, num_blocks >= 1, and the five arrays: combos per
 * block and the block totals (num_blocks entries each), the combos' sums
 * and weights one block after another. Puts every block of the run
 * together in block order: -1 when they do not fit the question. On success
 * stores a new result handle, as ruvok_calculate_range_equity does. */
int32_t ruvok_range_equity_merge_blocks(ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                                        ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode,
                                        uint64_t board_mask, int64_t num_blocks, const int32_t* block_combos,
                                        const double* sums, const double* weights, const double* equity_sums,
                                        const double* weight_sums);
/* ---- Observed calls -------------------------------------------------------
 * A ruvok_observer_t watches one long call at a time. While the call runs on
 * one thread, any other thread may read its progress and ask it to stop.
 * Each observed call starts its progress at 0 done of its total (work units
 * of its own kind: trials, board-rank multisets, cache cells and pair-boards,
 * or situations) and adds units as workers finish them; a call that ends
 * successfully has done == total. A stop asked for before or during the call
 * makes it join every worker and return RUVOK_CANCELLED (-5) with the last
 * error "<operation>: cancelled" (operation calculate_equity,
 * calculate_range_equity, generate_canonical_situations or
 * write_canonical_situations), writing no output; a call that finishes its
 * work before it looks again returns its result. A stopped observer stays
 * stopped: use a new one for the next call. The observed variants take
 * observer NULL for none.
 */

typedef struct ruvok_observer* ruvok_observer_t;

/* Checks out_observer, then stores NULL there. A new observer: nothing done of nothing, not stopped. */
int32_t ruvok_observer_create(ruvok_observer_t* out_observer);
/* Checks observer, out_done, out_total. Stores the units done (never above
 * the total) and the total of the call being watched; 0 and 0 before one. */
int32_t ruvok_observer_progress(ruvok_observer_t observer, uint64_t* out_done, uint64_t* out_total);
/* Checks observer. Asks the watched call, or the next one, to stop; returns at once. */
int32_t ruvok_observer_stop(ruvok_observer_t observer);
/* Releases the observer; NULL is ignored. No call may be using it. */
void ruvok_observer_destroy(ruvok_observer_t observer);

/* ruvok_calculate_equity watched by observer. After the iterations check:
 * -1 "calculate_equity: target_std_error must be a number >= 0" for a
 * negative or NaN target, and "...: target_std_error needs Monte Carlo
 * iterations (iterations > 0)" for a positive target with iterations 0.
 * A sampled run with target_std_error > 0 is cut into chunks of 65536 trials
 * added in chunk order and stops after the first chunk at which every
 * player's standard error is at or below the target (or at iterations);
 * out_summary->trials tells how many trials were run. The result does not
 * depend on the thread count. A target of 0 runs every iteration. */
int32_t ruvok_calculate_equity_observed(const ruvok_sim_options_t* options, int32_t num_players,
                                        const uint64_t* hole_masks, int32_t game, double* out_winrate,
                                        double* out_equity, double* out_std_error, int32_t players_capacity,
                                        uint64_t board_mask, ruvok_equity_summary_t* out_summary,
                                        double target_std_error, ruvok_observer_t observer);
/* ruvok_calculate_range_equity watched by observer, with target_std_error as
 * in ruvok_calculate_equity_observed for the aggregate standard error of mode
 * 1 (aggregate only) with iterations > 0; a positive target with mode 0 gives
 * -1 "calculate_range_equity: target_std_error needs the aggregate-only mode,
 * the one that reports a standard error". The summary's trials tells how
 * many triples were drawn. */
int32_t ruvok_calculate_range_equity_observed(ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                                              ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode,
                                              uint64_t board_mask, double target_std_error, ruvok_observer_t observer);
/* ruvok_calculate_range_equity_observed (observer NULL for none) with the
 * evaluation-cache limit as a choice: cache_limit 0 refuses a cache of every
 * board above 512 MB as ruvok_calculate_range_equity does; 1 answers any
 * size, the boards being evaluated a block at a time. Checks cache_limit
 * first: -1 "ruvok_calculate_range_equity_with_limit: unknown cache_limit"
 * (storing NULL in a non-null out_result); then as the observed call. */
int32_t ruvok_calculate_range_equity_with_limit(ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                                                ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode,
                                                uint64_t board_mask, double target_std_error, ruvok_observer_t observer,
                                                int32_t cache_limit);
/* ruvok_generate_canonical_situations watched by observer (progress in situations). */
int32_t ruvok_generate_canonical_situations_observed(ruvok_canonical_situations_t* out_situations, int32_t board_size,
                                                     int32_t version, ruvok_observer_t observer);
/* ruvok_write_canonical_situations watched by observer (progress in rows);
 * rows written before a stop are left as they are. */
int32_t ruvok_write_canonical_situations_observed(int64_t* out_total, uint64_t* out_rows, int64_t row_capacity,
                                                  int32_t board_size, int32_t version, ruvok_observer_t observer);

/* ---- Dead cards ----------------------------------------------------------
 * The calls above that take a board, with dead cards: dead_mask (bits 0-51;
 * higher bits are ignored) is out of the deck. No hand holds a dead card and
 * no board draws one. Each _dead variant checks and fails as the call it
 * extends, with its own name in argument messages; dead_mask 0 gives that
 * call's results bit for bit. A dead card on the board or in a fixed hand is
 * -1 "calculate_equity: dead card Jc is on the board" / "...: dead card Ah
 * is in hand 2" (hands from 1), checked after the other inputs; in range
 * equity, combos holding a dead card are dropped like those the board
 * blocks ("calculate_range_equity: dead card Jc is on the board" for the
 * board).
 */

/* ruvok_calculate_equity_observed with dead cards. */
int32_t ruvok_calculate_equity_dead(const ruvok_sim_options_t* options, int32_t num_players, const uint64_t* hole_masks,
                                    int32_t game, double* out_winrate, double* out_equity, double* out_std_error,
                                    int32_t players_capacity, uint64_t board_mask, uint64_t dead_mask,
                                    ruvok_equity_summary_t* out_summary, double target_std_error,
                                    ruvok_observer_t observer);
/* ruvok_calculate_range_equity_with_limit with dead cards. */
int32_t ruvok_calculate_range_equity_dead(ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                                          ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode,
                                          uint64_t board_mask, uint64_t dead_mask, double target_std_error,
                                          ruvok_observer_t observer, int32_t cache_limit);
/* ruvok_flop_classes with dead cards: flops holding one are left out, the
 * relabellings keep the dead cards too, and the members add up to C(52 -
 * dead cards, 3). */
int32_t ruvok_flop_classes_dead(ruvok_range_t hero, ruvok_range_t villain, uint64_t dead_mask, int32_t* out_total,
                                uint64_t* out_flops, int32_t* out_members, int32_t capacity);
/* ruvok_equity_split_chunks with dead cards. */
int32_t ruvok_equity_split_chunks_dead(const ruvok_sim_options_t* options, int32_t num_players,
                                       const uint64_t* hole_masks, int32_t game, uint64_t board_mask,
                                       uint64_t dead_mask, int64_t* out_chunks);
/* ruvok_equity_chunk_tallies with dead cards. */
int32_t ruvok_equity_chunk_tallies_dead(const ruvok_sim_options_t* options, int32_t num_players,
                                        const uint64_t* hole_masks, int32_t game, uint64_t board_mask,
                                        uint64_t dead_mask, int64_t first_chunk, int64_t last_chunk, uint64_t* out_wins,
                                        double* out_equity_sum, double* out_equity_sq_sum, uint64_t* out_ties,
                                        uint64_t* out_trials);
/* ruvok_range_equity_split_chunks with dead cards. */
int32_t ruvok_range_equity_split_chunks_dead(ruvok_range_t hero, ruvok_range_t villain,
                                             const ruvok_sim_options_t* options, int32_t mode, uint64_t board_mask,
                                             uint64_t dead_mask, int64_t* out_chunks);
/* ruvok_range_equity_chunk_sums with dead cards. */
int32_t ruvok_range_equity_chunk_sums_dead(ruvok_range_t hero, ruvok_range_t villain,
                                           const ruvok_sim_options_t* options, uint64_t board_mask, uint64_t dead_mask,
                                           int64_t first_chunk, int64_t last_chunk, double* out_sum, double* out_sum_sq,
                                           uint64_t* out_trials);
/* ruvok_range_equity_split_blocks with dead cards. */
int32_t ruvok_range_equity_split_blocks_dead(ruvok_range_t hero, ruvok_range_t villain,
                                             const ruvok_sim_options_t* options, int32_t mode, uint64_t board_mask,
                                             uint64_t dead_mask, int64_t* out_blocks);
/* ruvok_range_equity_block_figures_with_limit with dead cards. */
int32_t ruvok_range_equity_block_figures_dead(ruvok_combo_blocks_t* out_blocks, ruvok_range_t hero,
                                              ruvok_range_t villain, const ruvok_sim_options_t* options,
                                              uint64_t board_mask, uint64_t dead_mask, int64_t first_block,
                                              int64_t last_block, int32_t cache_limit);
/* ruvok_range_equity_merge_blocks with dead cards. */
int32_t ruvok_range_equity_merge_blocks_dead(ruvok_range_equity_result_t* out_result, ruvok_range_t hero,
                                             ruvok_range_t villain, const ruvok_sim_options_t* options, int32_t mode,
                                             uint64_t board_mask, uint64_t dead_mask, int64_t num_blocks,
                                             const int32_t* block_combos, const double* sums, const double* weights,
                                             const double* equity_sums, const double* weight_sums);

/* ---- Multiway range equity ---------------------------------------------
 * Two or more seats, each a range of one game, on a board with dead cards
 * out of the deck. Seats are counted from 1 in messages.
 */

/* Figures of a multiway range-equity result besides the seats' own. */
typedef struct ruvok_multiway_summary_t {
    uint64_t deals; /* exact: every deal of one combo per seat on every board; sampled: trials */
    int32_t seats;  /* number of seats */
    int32_t exact;  /* 1 if every deal was counted, else 0 */
} ruvok_multiway_summary_t;

/* Owns one multiway range-equity result. */
typedef struct ruvok_multiway_result* ruvok_multiway_result_t;

/* Checks out_result (then stores NULL there), num_seats >= 0, ranges when
 * num_seats > 0, every range non-NULL ("ranges[i] must not be NULL"),
 * options. Then computes the equity of every seat on board_mask with the
 * cards of dead_mask out of the deck, watched by observer (NULL for none;
 * progress in boards for exact runs, trials for sampled ones), with
 * target_std_error as ruvok_calculate_equity_observed takes it (the largest
 * seat standard error). -1 for fewer than 2 or too many seats, ranges of
 * different games, a dead card on the board (named), a seat whose range is
 * empty after the board and dead cards (named), seats that can never be
 * dealt together, and a bad target; -4 for negative iterations, a bad board,
 * weights too far apart, a sampled run whose ranges keep blocking each
 * other, or a worker thread that could not be started; -5 cancelled. On
 * success stores a new handle released with ruvok_multiway_result_destroy.
 * The figures do not depend on the thread count. */
int32_t ruvok_calculate_multiway_range_equity(ruvok_multiway_result_t* out_result, int32_t num_seats,
                                              const ruvok_range_t* ranges, uint64_t board_mask, uint64_t dead_mask,
                                              const ruvok_sim_options_t* options, double target_std_error,
                                              ruvok_observer_t observer);
/* Checks result, out_summary. Writes the summary. */
int32_t ruvok_multiway_summary(ruvok_multiway_result_t result, ruvok_multiway_summary_t* out_summary);
/* Checks result, out_total. List protocol over the seats in the order given:
 * each one's equity (pot share), win rate (deals won alone), tie rate (deals
 * split) and standard error (0 for exact runs) into the non-null arrays. */
int32_t ruvok_multiway_seats(ruvok_multiway_result_t result, int32_t* out_total, double* out_equity, double* out_win,
                             double* out_tie, double* out_std_error, int32_t capacity);
/* Releases the handle; NULL is ignored. */
void ruvok_multiway_result_destroy(ruvok_multiway_result_t result);

/* A multiway range-equity run cut into pieces: the units of boards of an
 * exact run, or the chunks of a seeded one. The counts of a piece are, per
 * seat, the weight of the deals it won alone (num_seats entries) and of
 * those whose pot it split k ways ((num_seats + 1) * num_seats entries, k
 * * num_seats + seat; rows 0 and 1 unused), then the weight of every deal and
 * the number of deals. */

/* Checks as ruvok_calculate_multiway_range_equity (num_seats, ranges,
 * options), then out_pieces. Stores the pieces of the run. Failures as that
 * call's checks; -1 for a sampled run without deterministic set. */
int32_t ruvok_multiway_split_pieces(int32_t num_seats, const ruvok_range_t* ranges, uint64_t board_mask,
                                    uint64_t dead_mask, const ruvok_sim_options_t* options, int64_t* out_pieces);
/* Checks as ruvok_multiway_split_pieces, then the four output arrays: per
 * piece of [first_piece, last_piece), one after another, num_seats alone
 * counts, (num_seats + 1) * num_seats shared counts, one weight and one deal
 * count. -1 unless 0 <= first_piece < last_piece, -2 when last_piece passes
 * the run's pieces. */
int32_t ruvok_multiway_piece_tallies(int32_t num_seats, const ruvok_range_t* ranges, uint64_t board_mask,
                                     uint64_t dead_mask, const ruvok_sim_options_t* options, int64_t first_piece,
                                     int64_t last_piece, double* out_alone, double* out_shared, double* out_weight,
                                     uint64_t* out_deals);
/* Checks out_result (then stores NULL there), 2 <= num_seats <= 32,
 * num_pieces >= 1 and the four input arrays in the layout
 * ruvok_multiway_piece_tallies writes (every count a finite number >= 0, else
 * -1 naming the piece). Adds every piece in order, as the whole run does,
 * and stores a new result handle; exact non-zero for the pieces of an exact
 * run. */
int32_t ruvok_multiway_merge_pieces(ruvok_multiway_result_t* out_result, int32_t num_seats, int32_t exact,
                                    int64_t num_pieces, const double* alone, const double* shared, const double* weight,
                                    const uint64_t* deals);

#ifdef __cplusplus
}
#endif

#endif
