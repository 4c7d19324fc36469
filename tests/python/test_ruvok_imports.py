"""What ``import ruvok`` loads: the core package and the flop report, never
the cluster layer or Dask, so that the package starts quickly and needs no
``distributed`` extra."""

import subprocess
import sys

LOADED = (
    "import ruvok, sys; "
    "print(*(name in sys.modules for name in ('distributed', 'dask', 'ruvok.cluster', 'ruvok.tables', "
    "'ruvok.dask_client')))"
)


def test_import_ruvok_loads_no_cluster_layer() -> None:
    done = subprocess.run([sys.executable, "-c", LOADED], capture_output=True, text=True, timeout=120, check=False)
    assert (done.returncode, done.stdout, done.stderr) == (0, "False False False False False\n", "")
