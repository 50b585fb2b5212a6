#pragma once

// Qt's screen-reader bridge connects to the D-Bus session bus while the first window is made,
// and waits without a time limit for the bus to register it: a bus that accepts connections
// and never answers would keep the program from ever showing its window. This asks the bus
// once through libdbus, waiting at most two seconds in all, whether it lets the connection
// in and answers Hello; if it does not, the run leaves the session bus out (screen readers do
// not see it) and says so in one line on standard error. A bus that is missing or refuses is
// no hung bus: nothing is said. Called before the application object is made; does nothing
// where there is no D-Bus.
void LeaveOutAHungSessionBus();
