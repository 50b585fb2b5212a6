// Starts a program and reports how long it took until its first top-level window was
// mapped, then its peak and private (anonymous) resident memory about a second later.
// The X event listener is in place before the program starts, so the time is exact.
// With --first-frame it waits instead until the program first draws into that window (a
// DAMAGE report: its first frame has reached the X server), ends the program at once
// with SIGTERM and reports only the time: under callgrind the program then stops right
// after its first frame, and callgrind writes its counts as it ends.
// Usage: mapwait [--first-frame] PROGRAM [ARGUMENTS...]; prints "milliseconds peak-KiB
// anonymous-KiB", or with --first-frame "milliseconds".

#include "xwait.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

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
    const Watch watch{display, DefaultRootWindow(display), damageEvent};
    XSelectInput(display, watch.root, SubstructureNotifyMask);
    XSync(display, False);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    if (!NextWindow(watch, firstFrame)) {
        std::fprintf(stderr, "mapwait: no window within 60 s\n");
        kill(pid, SIGKILL);
        return 1;
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();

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
