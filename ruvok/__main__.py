"""``python -m ruvok``: the same command line as ``ruvok``."""

from .cli import main

raise SystemExit(main())
