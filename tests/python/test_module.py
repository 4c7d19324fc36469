import pickle
import shutil
import subprocess
from importlib import metadata

import pytest

import _ruvok

SUBMODULES = [
    ("card", "Card primitives"),
    ("deck", "Deck operations"),
    ("simulation", "Equity simulation"),
    ("eval", "Hand evaluation"),
    ("range", "Range parsing"),
    ("utils", "Mask utilities"),
    ("canonicalize", "Suit canonicalization"),
]


def test_module_attributes():
    assert _ruvok.__version__ == metadata.version("ruvok")
    assert _ruvok.__doc__ == "Ruvok (experimental Python binding for the modern C++ API)."


@pytest.mark.parametrize(("name", "doc"), SUBMODULES)
def test_submodule_docstrings(name, doc):
    assert getattr(_ruvok, name).__doc__ == doc


def test_submodules_are_created_in_order():
    names = [name for name in vars(_ruvok) if name in dict(SUBMODULES)]
    assert names == [name for name, _ in SUBMODULES]


def test_only_the_init_function_is_exported():
    nm = shutil.which("nm")
    if nm is None:
        pytest.skip("nm is not installed")
    out = subprocess.run(
        [nm, "-D", "--defined-only", _ruvok.__file__], check=True, capture_output=True, text=True
    ).stdout
    exported = [line.split()[-1] for line in out.splitlines() if line.split()[1] in "TDBRVWi"]
    assert exported == ["PyInit__ruvok"]


class TestGameType:
    GameType = _ruvok.simulation.GameType

    def test_members_and_values(self):
        assert list(self.GameType.__members__) == ["Holdem", "Plo"]
        assert self.GameType.Holdem.value == 0
        assert int(self.GameType.Plo) == 1
        assert self.GameType(1) == self.GameType.Plo
        assert self.GameType.Plo.name == "Plo"
        assert [0, 1][self.GameType.Plo] == 1

    def test_texts(self):
        assert repr(self.GameType.Holdem) == "<GameType.Holdem: 0>"
        assert str(self.GameType.Holdem) == "GameType.Holdem"

    def test_equality_hashing_and_pickling(self):
        assert self.GameType.Holdem == self.GameType(0)
        assert self.GameType.Holdem != self.GameType.Plo
        assert hash(self.GameType.Plo) == hash(self.GameType(1))
        assert pickle.loads(pickle.dumps(self.GameType.Plo)) == self.GameType.Plo

    def test_is_not_arithmetic_and_not_exported(self):
        with pytest.raises(TypeError):
            self.GameType.Holdem + 1
        assert not hasattr(_ruvok.simulation, "Holdem")
        assert not hasattr(_ruvok.eval, "GameType")
