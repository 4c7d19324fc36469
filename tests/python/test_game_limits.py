"""Each game's limits as the engine sets them, read through _ruvok."""

import pytest

from _ruvok.simulation import GameType, hole_card_count, max_players


@pytest.mark.parametrize(("game", "players", "hole_cards"), [(GameType.Holdem, 10, 2), (GameType.Plo, 32, 4)])
def test_limits_of_each_game(game, players, hole_cards):
    assert max_players(game) == players
    assert hole_card_count(game) == hole_cards


@pytest.mark.parametrize("limit", [max_players, hole_card_count])
def test_limits_take_a_game_type(limit):
    with pytest.raises(TypeError):
        limit(1)
