// Starts a program, waits for its first window's first frame, gives that window the focus
// and presses a key there with XTest (F1 opens the Info window, F2 the character table),
// and reports how long it took from the key until the window that the key opened drew its
// first frame (a DAMAGE report on the newly mapped window). Then, about a second later, the
// program's private (anonymous) resident memory before the key and after.
// With --at-once the key is pressed as soon as the first window has drawn and the program
// is ended with SIGTERM right after the new window's first frame: under callgrind its
// instructions are then those of mapwait --first-frame and of the key's work together.
// Usage: keywait [--at-once] KEY PROGRAM [ARGUMENTS...]; prints "milliseconds
// anonymous-KiB-before anonymous-KiB-after", or with --at-once "milliseconds".

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

long AnonymousKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("RssAnon:", 0) == 0)
            return std::stol(line.substr(8));
    }
    return -1;
}

struct Watch {
    Display* display;
    Window root;
    int damageEvent;
};

// Waits for the next top-level window to be mapped and to draw its first frame; gives that
// window, or 0 where none came within 60 s.
Window NextFirstFrame(const Watch& watch)
{
    pollfd descriptor{ConnectionNumber(watch.display), POLLIN, 0};
    Window mapped = 0;
    for (;;) {
        while (XPending(watch.display)) {
            XEvent event;
            XNextEvent(watch.display, &event);
            if (!mapped && event.type == MapNotify && event.xmap.event == watch.root &&
                !event.xmap.override_redirect) {
                // The new damage object's first report covers the whole window; it is
                // dropped, and the next one is the program's own drawing.
                mapped = event.xmap.window;
                const Damage damage = XDamageCreate(watch.display, mapped, XDamageReportNonEmpty);
                XSync(watch.display, False);
                XDamageSubtract(watch.display, damage, None, None);
                XEvent initial;
                while (
                    XCheckTypedEvent(watch.display, watch.damageEvent + XDamageNotify, &initial)) {
                }
                XFlush(watch.display);
            } else if (mapped && event.type == watch.damageEvent + XDamageNotify &&
                       reinterpret_cast<XDamageNotifyEvent&>(event).drawable == mapped) {
                return mapped;
            }
        }
        if (poll(&descriptor, 1, 60000) <= 0)
            return 0;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const bool atOnce = argc > 1 && std::strcmp(argv[1], "--at-once") == 0;
    char** arguments = argv + 1 + (atOnce ? 1 : 0);
    if (!arguments[0] || !arguments[1]) {
        std::fprintf(stderr, "usage: keywait [--at-once] KEY PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int damageEvent = 0, damageError = 0, xtest = 0, major = 0, minor = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtest, &damageError, &major, &minor)) {
        std::fprintf(stderr, "keywait: no X display with DAMAGE and XTEST\n");
        return 2;
    }
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(arguments[0]));
    const Watch watch{display, DefaultRootWindow(display), damageEvent};
    XSelectInput(display, watch.root, SubstructureNotifyMask);
    XSync(display, False);

    const pid_t pid = fork();
    if (pid == 0) {
        execvp(arguments[1], arguments + 1);
        _exit(127);
    }
    const auto fail = [pid](const char* what) {
        std::fprintf(stderr, "keywait: %s within 60 s\n", what);
        kill(pid, SIGKILL);
        return 1;
    };
    const Window first = NextFirstFrame(watch);
    if (!first)
        return fail("no first window");
    // Without a window manager the window takes the focus only when it is given it.
    XSetInputFocus(display, first, RevertToParent, CurrentTime);
    XSync(display, False);
    long before = 0;
    if (!atOnce) {
        usleep(500 * 1000); // the program settles: every start-up task has run
        before = AnonymousKiB(pid);
    }

    const Clock::time_point pressed = Clock::now();
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
    if (!NextFirstFrame(watch))
        return fail("no window opened by the key");
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();

    long after = 0;
    if (!atOnce) {
        usleep(1000 * 1000);
        after = AnonymousKiB(pid);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (atOnce)
        std::printf("%.2f\n", milliseconds);
    else
        std::printf("%.2f %ld %ld\n", milliseconds, before, after);
    return 0;
}
