// Starts a program and reports how long it took until its first top-level window was
// mapped, then its peak and private (anonymous) resident memory about a second later.
// The X event listener is in place before the program starts, so the time is exact.
// With --first-frame it waits instead until the program first draws into that window (a
// DAMAGE report: its first frame has reached the X server), ends the program at once
// with SIGTERM and reports only the time: under callgrind the program then stops right
// after its first frame, and callgrind writes its counts as it ends.
// Usage: mapwait [--first-frame] PROGRAM [ARGUMENTS...]; prints "milliseconds peak-KiB
// anonymous-KiB", or with --first-frame "milliseconds".

#include <X11/Xlib.h>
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

long StatusKiB(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool firstFrame = argc > 1 && std::strcmp(argv[1], "--first-frame") == 0;
    char** command = argv + 1 + (firstFrame ? 1 : 0);
    if (!*command) {
        std::fprintf(stderr, "usage: mapwait [--first-frame] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "mapwait: no X display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (firstFrame && !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "mapwait: the X server has no DAMAGE extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command);
        _exit(127);
    }

    double milliseconds = -1;
    pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
    while (milliseconds < 0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const bool mapped = event.type == MapNotify && event.xmap.event == root &&
                                !event.xmap.override_redirect;
            if (mapped && firstFrame) {
                // A new damage object reports the whole window at once; that report is
                // dropped, and the next one is the program's own drawing. The program
                // draws only once it has handled the Expose that the server sends with this
                // map, far later than these requests take.
                const Damage damage =
                    XDamageCreate(display, event.xmap.window, XDamageReportNonEmpty);
                XSync(display, False);
                XDamageSubtract(display, damage, None, None);
                XEvent initial;
                while (XCheckTypedEvent(display, damageEvent + XDamageNotify, &initial)) {
                }
                XFlush(display);
            } else if ((mapped && !firstFrame) || event.type == damageEvent + XDamageNotify) {
                milliseconds =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
        }
        if (milliseconds < 0 && poll(&descriptor, 1, 60000) <= 0) {
            std::fprintf(stderr, "mapwait: no window within 60 s\n");
            kill(pid, SIGKILL);
            return 1;
        }
    }

    long peak = 0, anonymous = 0;
    if (!firstFrame) {
        usleep(1000 * 1000);
        peak = StatusKiB(pid, "VmHWM");
        anonymous = StatusKiB(pid, "RssAnon");
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (firstFrame)
        std::printf("%.2f\n", milliseconds);
    else
        std::printf("%.2f %ld %ld\n", milliseconds, peak, anonymous);
    return 0;
}
