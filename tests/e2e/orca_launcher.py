#!/usr/bin/python3
"""Starts Orca as /usr/bin/orca does, for a test: with its debug log written line by line,
so that the test reads every line as soon as Orca has written it, and without the check for
another Orca of the same user, which would refuse to start beside a screen reader running
elsewhere on the machine. It keeps its own process name, so it does not stop another Orca
from starting either.

Usage: orca_launcher.py DEBUG-LOG [ORCA-OPTION...]"""

import sys
import types

ORCA = "/usr/bin/orca"
command = types.ModuleType("orca_command")
command.__file__ = ORCA
with open(ORCA) as source:
    exec(compile(source.read(), ORCA, "exec"), command.__dict__)

from orca import debug  # noqa: E402  (the command's module sets Orca's search path)

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_ALL
debug.debugFile = open(sys.argv[1], "w", buffering=1)
command.otherOrcas = lambda: []
command.setProcessName = lambda name: False
sys.argv = ["orca", *sys.argv[2:]]
sys.exit(command.main())
