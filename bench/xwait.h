// What the X helpers of the benchmarks (mapwait, keywait, enterwait) share: a program's
// figures from /proc, and waiting from outside the program, through the X server, for its
// next top-level window to be mapped or to draw its first frame.

#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/types.h>

// A field of /proc/PID/status in KiB ("VmHWM", "RssAnon"), or -1.
inline long StatusKiB(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// The display, with SubstructureNotify selected on its root window before any program to
// watch is started, and the DAMAGE extension's first event number.
struct Watch {
    Display* display;
    Window root;
    int damageEvent;
};

// Waits for the next top-level window to be mapped and, with firstFrame, to draw its first
// frame (a DAMAGE report: the frame has reached the X server). Gives that window, or 0
// where none came within 60 s.
inline Window NextWindow(const Watch& watch, bool firstFrame)
{
    pollfd descriptor{ConnectionNumber(watch.display), POLLIN, 0};
    Window mapped = 0;
    for (;;) {
        while (XPending(watch.display)) {
            XEvent event;
            XNextEvent(watch.display, &event);
            if (!mapped && event.type == MapNotify && event.xmap.event == watch.root &&
                !event.xmap.override_redirect) {
                mapped = event.xmap.window;
                if (!firstFrame)
                    return mapped;
                // A new damage object reports the whole window at once; that report is
                // dropped, and the next one is the program's own drawing. The program
                // draws only once it has handled the Expose that the server sends with this
                // map, far later than these requests take.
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
