"""The pytest plugin of the end-to-end scripts (tests/conftest.py loads it): the paths that
CTest passes on the command line, and the sessions the scripts run on.

Options: --program (the program under test), --installer, --helper (a Windows helper
program: windowrect, windowtexts, uiaclient, clipboard; as often as a script needs),
--wine-state (the shared Wine session's folder) and --output-dir (screenshots and other
output to keep).

Fixtures: `program_path`, `installer_path`, `wine_state` and `output_dir` give those paths,
`helpers` the helper programs by name ("windowrect" for windowrect.exe). `desktop` is a
private X desktop with the accessibility bus (xsession.Desktop) and `atspi` the pyatspi
module reading it, `bare_desktop` a desktop without that bus, `wine_display` the shared
Wine session's display (winesession.py). A desktop lasts for the whole run: pyatspi reads
one bus per process.

`check(condition, what)` is a check that lets a long scenario go on: it prints an "ok" or a
"FAIL" line, and the test fails at its end when one of them failed."""

import os

import pytest

import xsession

OPTIONS = {
    "--program": "the program under test (the executable or a test suite)",
    "--installer": "the Windows installer",
    "--helper": "a Windows helper program that the script reads windows with (repeatable)",
    "--wine-state": "the folder of the shared Wine session",
    "--output-dir": "where the script keeps its screenshots and output",
}

failed_checks = []


def pytest_addoption(parser):
    group = parser.getgroup("ascii-tablica", "the end-to-end tests of ASCII tablica")
    for option, text in OPTIONS.items():
        group.addoption(option, metavar="PATH", help=text,
                        action="append" if option == "--helper" else "store")


def path_option(request, option):
    value = request.config.getoption(option)
    if not value:
        raise pytest.UsageError(f"this script needs {option} PATH ({OPTIONS[option]})")
    return os.path.abspath(value)


@pytest.fixture(scope="session")
def program_path(request):
    return path_option(request, "--program")


@pytest.fixture(scope="session")
def installer_path(request):
    return path_option(request, "--installer")


@pytest.fixture(scope="session")
def helpers(request):
    paths = request.config.getoption("--helper") or []
    return {os.path.splitext(os.path.basename(path))[0]: os.path.abspath(path)
            for path in paths}


@pytest.fixture(scope="session")
def wine_state(request):
    return path_option(request, "--wine-state")


@pytest.fixture(scope="session")
def output_dir(request):
    folder = path_option(request, "--output-dir")
    os.makedirs(folder, exist_ok=True)
    return folder


@pytest.fixture(scope="session")
def desktop():
    """Xvfb with the Croatian keymap, a private HOME, session bus and accessibility bus."""
    with xsession.Desktop() as session:
        yield session


@pytest.fixture(scope="session")
def atspi(desktop):
    """The pyatspi module, imported once the desktop has pointed the environment at its
    buses: on import it connects to the accessibility bus it finds."""
    import pyatspi

    return pyatspi


@pytest.fixture(scope="session")
def bare_desktop():
    """Xvfb with the Croatian keymap, a private HOME and session bus, without AT-SPI."""
    with xsession.Desktop(accessibility=False) as session:
        yield session


@pytest.fixture(scope="session")
def wine_display(wine_state):
    """The display of the Wine session that CTest's wine fixture started."""
    import winesession

    return winesession.display(wine_state)


def check(condition, what):
    """Prints one "ok"/"FAIL" line; the running test fails at its end if the check failed."""
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failed_checks.append(what)
    return bool(condition)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_call(item):
    failed_checks.clear()
    yield


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """A test whose body went through but some of whose checks failed has failed."""
    outcome = yield
    report = outcome.get_result()
    if call.when == "call" and report.passed and failed_checks:
        report.outcome = "failed"
        report.longrepr = "failed checks:\n" + "\n".join(failed_checks)
