"""The examples in the package's docstrings run and print what they show:
those of functions and classes, the attribute docstrings under type aliases,
and those of the extension's classes that ruvok re-exports."""

import ast
import doctest
import importlib
import inspect
import pkgutil
from pathlib import Path

import pytest

import ruvok

MODULES = ["ruvok"] + [f"ruvok.{info.name}" for info in pkgutil.iter_modules(ruvok.__path__) if info.name != "__main__"]


def attribute_docstrings(path: Path) -> list[tuple[str, str, int]]:
    """(name, docstring, line) of each module-level string that follows an assignment."""
    body = ast.parse(path.read_text()).body
    found = []
    for before, node in zip(body, body[1:]):
        if (
            isinstance(before, ast.AnnAssign | ast.Assign)
            and isinstance(node, ast.Expr)
            and isinstance(node.value, ast.Constant)
            and isinstance(node.value.value, str)
        ):
            target = before.target if isinstance(before, ast.AnnAssign) else before.targets[0]
            found.append((ast.unparse(target), node.value.value, node.lineno))
    return found


def run(tests: list[doctest.DocTest]) -> tuple[int, str]:
    lines: list[str] = []
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    for test in tests:
        runner.run(test, out=lines.append)
    return runner.failures, "".join(lines)


@pytest.mark.parametrize("name", MODULES)
def test_examples_of_a_module(name: str) -> None:
    module = importlib.import_module(name)
    tests = doctest.DocTestFinder().find(module, extraglobs={"ruvok": ruvok})
    assert module.__file__ is not None
    parser = doctest.DocTestParser()
    for attribute, text, line in attribute_docstrings(Path(module.__file__)):
        tests.append(parser.get_doctest(text, {"ruvok": ruvok}, f"{name}.{attribute}", module.__file__, line))
    failures, report = run(tests)
    assert failures == 0, report


@pytest.mark.parametrize("cls", [ruvok.Card, ruvok.GameType, ruvok.HandCategory])
def test_examples_of_the_extension_classes(cls: type) -> None:
    tests = doctest.DocTestFinder(recurse=False).find(cls, globs={cls.__name__: cls})
    assert [test for test in tests if test.examples]
    failures, report = run(tests)
    assert failures == 0, report


def test_every_public_function_and_class_shows_an_example() -> None:
    # Type aliases keep their docstrings in the source only; the docs build checks those.
    public = [getattr(ruvok, name) for name in ruvok.__all__]
    documented = [obj for obj in public if inspect.isclass(obj) or inspect.isfunction(obj)]
    assert len(documented) > 20
    assert [obj.__name__ for obj in documented if ">>>" not in (obj.__doc__ or "")] == []
