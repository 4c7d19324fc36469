import pickle

import pytest

from _ruvok import simulation

SimulationMode = simulation.SimulationMode
SimulationOptions = simulation.SimulationOptions


def fields(options):
    return (options.iterations, options.seed, options.deterministic, options.threads)


def test_default_options_are_all_zero_and_exact():
    options = SimulationOptions()
    assert fields(options) == (0, 0, False, 0)
    assert options.effective_mode() == SimulationMode.Exact


@pytest.mark.parametrize(
    ("options", "expected", "mode"),
    [
        (SimulationOptions.exact(), (0, 0, False, 0), SimulationMode.Exact),
        (SimulationOptions.mc_random(1000), (1000, 0, False, 0), SimulationMode.MonteCarloRandom),
        (SimulationOptions.mc_random(0), (0, 0, False, 0), SimulationMode.Exact),
        (SimulationOptions.mc_random(-1), (-1, 0, False, 0), SimulationMode.Exact),
        (SimulationOptions.mc_seeded(1000, 42), (1000, 42, True, 0), SimulationMode.MonteCarloSeeded),
        (SimulationOptions.mc_seeded(-5, 7), (-5, 7, True, 0), SimulationMode.Exact),
        (
            SimulationOptions.mc_seeded(2**31 - 1, 2**64 - 1),
            (2**31 - 1, 2**64 - 1, True, 0),
            SimulationMode.MonteCarloSeeded,
        ),
    ],
)
def test_factories(options, expected, mode):
    assert fields(options) == expected
    assert options.effective_mode() == mode


def test_factories_take_keywords():
    assert fields(SimulationOptions.mc_seeded(iterations=10, seed=3)) == (10, 3, True, 0)
    assert fields(SimulationOptions.mc_random(iterations=10)) == (10, 0, False, 0)


def test_properties_are_writable_and_drive_the_mode():
    options = SimulationOptions()
    options.iterations = 500
    assert options.effective_mode() == SimulationMode.MonteCarloRandom
    options.deterministic = True
    options.seed = 2**64 - 1
    options.threads = -3
    assert fields(options) == (500, 2**64 - 1, True, -3)
    assert options.effective_mode() == SimulationMode.MonteCarloSeeded
    options.iterations = -(2**31)
    assert options.effective_mode() == SimulationMode.Exact


@pytest.mark.parametrize(
    ("name", "value"),
    [
        ("iterations", 2**31),
        ("iterations", -(2**31) - 1),
        ("iterations", 1.5),
        ("iterations", "10"),
        ("seed", -1),
        ("seed", 2**64),
        ("seed", None),
        ("threads", 2**31),
        ("threads", "2"),
    ],
)
def test_out_of_width_values_raise_type_error(name, value):
    options = SimulationOptions()
    with pytest.raises(TypeError):
        setattr(options, name, value)
    assert fields(options) == (0, 0, False, 0)


@pytest.mark.parametrize(
    "call",
    [
        lambda: SimulationOptions.mc_random(2**31),
        lambda: SimulationOptions.mc_random("5"),
        lambda: SimulationOptions.mc_seeded(10, -1),
        lambda: SimulationOptions.mc_seeded(10, 2**64),
        lambda: SimulationOptions.mc_seeded(10),
    ],
)
def test_factory_conversion_errors(call):
    with pytest.raises(TypeError):
        call()


def test_simulation_mode_enumeration():
    assert {name: int(member) for name, member in SimulationMode.__members__.items()} == {
        "Exact": 0,
        "MonteCarloRandom": 1,
        "MonteCarloSeeded": 2,
    }
    assert SimulationMode(2) == SimulationMode.MonteCarloSeeded
    assert SimulationMode.MonteCarloRandom.name == "MonteCarloRandom"
    assert SimulationMode.MonteCarloRandom.value == 1
    assert str(SimulationMode.Exact) == "SimulationMode.Exact"
    assert hash(SimulationMode.Exact) == hash(SimulationMode(0))
    assert pickle.loads(pickle.dumps(SimulationMode.MonteCarloSeeded)) == SimulationMode.MonteCarloSeeded
    assert not hasattr(simulation, "Exact")
    with pytest.raises(TypeError):
        SimulationMode.Exact + 1


@pytest.mark.parametrize("cls", ["PlayerEquity", "EquityResult"])
def test_result_classes_cannot_be_built_from_python(cls):
    with pytest.raises(TypeError):
        getattr(simulation, cls)()


def test_registration_order():
    names = [
        "GameType",
        "SimulationMode",
        "SimulationOptions",
        "PlayerEquity",
        "EquityResult",
        "calculate_equity",
    ]
    members = list(vars(simulation))
    positions = [members.index(name) for name in names]
    assert positions == sorted(positions)
