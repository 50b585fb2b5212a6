// Times Enter in the focused field of two programs, in interleaved trials: from the XTest
// key event to the last drawing it causes in the program's window (the last X DAMAGE
// report before 50 ms without any). Before each Enter the field gets a new character
// (BackSpace, then "a" or "b" in turn), so that every Enter changes the other fields.
// Usage: enterwait TRIALS PROGRAM REFERENCE; prints one line per program: "median min max"
// in milliseconds. The programs end with enterwait, however enterwait ends.

#include "xwait.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

Display* display;
Watch watch;
int damageEvent;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Starts a program and returns its top-level window once it is mapped (0 where none was
// within 60 s).
Window Start(char* program, pid_t& pid)
{
    char* const command[] = {program, nullptr};
    pid = StartProgram(command);
    return watch.NextWindow(false, pid);
}

// Waits until no window has been drawn into for quietMs; returns when the given window was
// last drawn into (start where it was not).
Clock::time_point WaitQuiet(Window window, Clock::time_point start, int quietMs)
{
    Clock::time_point last = start, lastAny = Clock::now();
    pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damageEvent + XDamageNotify) {
                watch.Handle(event);
                continue;
            }
            lastAny = Clock::now();
            if (reinterpret_cast<XDamageNotifyEvent&>(event).drawable == window)
                last = lastAny;
        }
        const int left = quietMs - int(Milliseconds(Clock::now() - lastAny));
        if (left <= 0 || poll(&descriptor, 1, left) == 0)
            return last;
    }
}

void Key(KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: enterwait TRIALS PROGRAM REFERENCE\n");
        return 2;
    }
    const int trials = std::atoi(argv[1]);
    display = XOpenDisplay(nullptr);
    int xtest = 0;
    if (!display || !XTestQueryExtension(display, &xtest, &xtest, &xtest, &xtest) ||
        !watch.Open(display)) {
        std::fprintf(
            stderr, "enterwait: no X display with DAMAGE and XTEST and without a window manager\n");
        return 2;
    }
    damageEvent = watch.DamageEvent();

    pid_t pids[2] = {0, 0};
    const auto fail = [&pids] {
        for (const pid_t pid : pids) {
            if (pid)
                EndProgram(pid);
        }
        return 1;
    };
    Window windows[2];
    for (int p = 0; p < 2; ++p) {
        windows[p] = Start(argv[2 + p], pids[p]);
        if (!windows[p]) {
            std::fprintf(stderr, "enterwait: %s showed no window: it ended or 60 s passed\n",
                         argv[2 + p]);
            return fail();
        }
        XDamageCreate(display, windows[p], XDamageReportRawRectangles);
        WaitQuiet(windows[p], Clock::now(), 300); // the first frame
    }

    const int warmUp = 4;
    std::vector<double> times[2];
    for (int trial = 0; trial < warmUp + trials; ++trial) {
        for (int p = 0; p < 2; ++p) {
            XSetInputFocus(display, windows[p], RevertToParent, CurrentTime);
            XFlush(display);
            WaitQuiet(windows[p], Clock::now(), 30);
            Key(XK_BackSpace);
            Key(trial % 2 ? XK_b : XK_a);
            WaitQuiet(windows[p], Clock::now(), 30);
            const Clock::time_point start = Clock::now();
            Key(XK_Return);
            const Clock::time_point last = WaitQuiet(windows[p], start, 50);
            if (last == start) {
                std::fprintf(stderr, "enterwait: %s drew nothing after Enter\n", argv[2 + p]);
                return fail();
            }
            if (trial >= warmUp)
                times[p].push_back(Milliseconds(last - start));
        }
    }
    for (int p = 0; p < 2; ++p) {
        EndProgram(pids[p]);
        std::printf("%.3f %.3f %.3f\n", Median(times[p]),
                    *std::min_element(times[p].begin(), times[p].end()),
                    *std::max_element(times[p].begin(), times[p].end()));
    }
    return 0;
}
