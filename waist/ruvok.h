/* The flat interface between the engine and the Python module.
 *
 * Every function that can fail returns a status: 0 success, -1 invalid
 * argument, -2 out of range, -3 out of memory, -4 any other failure. On a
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
    RUVOK_FAILURE = -4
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
/* Checks out_total. List protocol: ascending ids of bits 0..51. */
int32_t ruvok_mask_to_ids(int32_t* out_total, uint64_t mask, uint8_t* out_ids, int32_t capacity);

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

#ifdef __cplusplus
}
#endif

#endif
