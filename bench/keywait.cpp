// Starts a program, waits for its first window's first frame, gives that window the focus
// and presses a key there with XTest (F1 opens the Info window, F2 the character table),
// and reports how long it took from the key until the window that the key opened drew its
// first frame (a DAMAGE report on the newly mapped window). Then, about a second later, the
// program's private (anonymous) resident memory before the key and after. The program ends
// with keywait, however keywait ends.
// A Shift goes first, once the first window has drawn (see below).
// With --at-once the key is pressed as soon as the first window has drawn and the program
// is ended right after the new window's first frame: under callgrind its instructions are
// then those of mapwait --first-frame and of the key's work together.
// Usage: keywait [--at-once] KEY PROGRAM [ARGUMENTS...]; prints "milliseconds
// anonymous-KiB-before anonymous-KiB-after", or with --at-once "milliseconds".

#include "xwait.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    const bool atOnce = argc > 1 && std::strcmp(argv[1], "--at-once") == 0;
    char** arguments = argv + 1 + (atOnce ? 1 : 0);
    if (!arguments[0] || !arguments[1]) {
        std::fprintf(stderr, "usage: keywait [--at-once] KEY PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int xtest = 0, major = 0, minor = 0;
    Watch watch;
    if (!display || !XTestQueryExtension(display, &xtest, &xtest, &major, &minor) ||
        !watch.Open(display)) {
        std::fprintf(stderr,
                     "keywait: no X display with DAMAGE and XTEST and without a window manager\n");
        return 2;
    }
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(arguments[0]));

    const pid_t pid = StartProgram(arguments + 1);
    const auto fail = [pid](const char* what) {
        std::fprintf(stderr, "keywait: %s: the program ended or 60 s passed\n", what);
        EndProgram(pid);
        return 1;
    };
    const Window first = watch.NextWindow(true, pid);
    if (!first)
        return fail("no first window");
    // Without a window manager the window takes the focus only when it is given it.
    XSetInputFocus(display, first, RevertToParent, CurrentTime);
    XSync(display, False);
    // XTest types on a keyboard device of its own. Its first key changes the keyboard that
    // the server reports to its clients, and Qt reads the whole keymap again before it
    // handles that key: some 5 to 15 ms here, which nobody waits for at a real keyboard, which
    // stays the same device. A Shift, which no window acts on, pressed once the window has the
    // focus, makes that change before the key that is timed (pressed before the focus is
    // set, it leaves a few milliseconds of the change to the timed key).
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XSync(display, False);
    long before = 0;
    if (!atOnce) {
        watch.Serve(std::chrono::milliseconds(500)); // every start-up task has run
        before = StatusKiB(pid, "RssAnon");
    }

    using Clock = std::chrono::steady_clock;
    const Clock::time_point pressed = Clock::now();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
    if (!watch.NextWindow(true, pid))
        return fail("no window opened by the key");
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();

    long after = 0;
    if (!atOnce) {
        watch.Serve(std::chrono::seconds(1));
        after = StatusKiB(pid, "RssAnon");
    }
    EndProgram(pid);
    if (atOnce)
        std::printf("%.2f\n", milliseconds);
    else
        std::printf("%.2f %ld %ld\n", milliseconds, before, after);
    return 0;
}
