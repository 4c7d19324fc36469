"""The installed distribution holds everything the package needs: these checks
fail when the wheel (or the sdist it was built from) leaves a file out."""

import os
import subprocess
import sys
import sysconfig
import tomllib
from importlib import metadata
from pathlib import Path

import pytest

import _ruvok
import ruvok

CHECKOUT = Path(__file__).resolve().parents[2]
INSTALLED = metadata.distribution("ruvok")


def installed_files() -> set[str]:
    return {str(path) for path in INSTALLED.files or []}


def expected_files() -> set[str]:
    """The checkout's package sources, the typing marker and the stubs."""
    sources = [*CHECKOUT.glob("ruvok/**/*.py"), CHECKOUT / "ruvok/py.typed", *CHECKOUT.glob("_ruvok-stubs/*.pyi")]
    return {path.relative_to(CHECKOUT).as_posix() for path in sources}


def test_every_package_file_is_installed() -> None:
    missing = expected_files() - installed_files()
    assert not missing, f"left out of the installation: {sorted(missing)}"


def test_the_extension_and_the_license_are_installed() -> None:
    files = installed_files()
    assert [name for name in files if name.startswith("_ruvok.") and name.endswith(".so")]
    assert [name for name in files if name.endswith(".dist-info/licenses/LICENSE")]
    assert INSTALLED.metadata["License-Expression"] == "MIT"


def test_one_version_everywhere() -> None:
    with (CHECKOUT / "pyproject.toml").open("rb") as file:
        version = tomllib.load(file)["project"]["version"]
    assert (INSTALLED.version, _ruvok.__version__, ruvok.__version__) == (version, version, version)


def test_the_command_line_is_installed() -> None:
    command = Path(sysconfig.get_path("scripts")) / "ruvok"
    done = subprocess.run([command, "eval", "AsKs", "Js8s2cTd"], capture_output=True, text=True, check=False)
    assert (done.returncode, done.stderr) == (0, "")
    assert "High Card" in done.stdout


@pytest.mark.skipif(
    not os.environ.get("RUVOK_TEST_INSTALLED"), reason="the tests run from the checkout (RUVOK_TEST_INSTALLED unset)"
)
def test_both_modules_come_from_the_installation() -> None:
    # The test command installs the wheel into a fresh environment and runs
    # these tests from elsewhere, so neither module may come from the checkout.
    site = Path(sysconfig.get_path("platlib")).resolve()
    for module in (ruvok, _ruvok):
        assert module.__file__ is not None
        assert Path(module.__file__).resolve().is_relative_to(site), module.__file__
    assert Path(sys.prefix).resolve() != CHECKOUT / ".venv"
