#pragma once

// Qt's screen-reader bridge connects to the D-Bus session bus while the first window is made,
// and waits without a time limit for the bus to register it: a bus that accepts connections
// and never answers would keep the program from ever showing its window. This asks the bus
// once, waiting at most two seconds, whether it answers; if it does not, the run leaves the
// session bus out (screen readers do not see it) and says so in one line on standard error.
// Called before the application object is made; does nothing where there is no D-Bus.
void LeaveOutAHungSessionBus();
