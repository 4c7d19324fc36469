"""
Ruvok (experimental Python binding for the modern C++ API).
"""
from __future__ import annotations
from . import card
from . import deck
from . import simulation
from . import eval
from . import range
from . import utils
from . import canonicalize
from . import split
from . import breakdown
__all__: list[str] = ['breakdown', 'canonicalize', 'card', 'deck', 'eval', 'range', 'simulation', 'split', 'utils']
__version__: str = '0.2.0'
