import _ruvok


def test_submodule_docstring():
    assert _ruvok.range.__doc__ == "Range parsing"
