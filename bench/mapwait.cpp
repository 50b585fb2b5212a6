// Starts a program and reports how long it took until it asked for its first top-level window
// to be mapped, then its peak and private (anonymous) resident memory about a second later.
// The watch on the X server is in place before the program starts, so the time is exact.
// With --first-frame it waits instead until the program first draws into that window (a
// DAMAGE report: its first frame has reached the X server), ends the program at once
// and reports only the time: under callgrind the program then stops right
// after its first frame, and callgrind writes its counts as it ends. The program ends with
// mapwait, however mapwait ends.
// Usage: mapwait [--first-frame] PROGRAM [ARGUMENTS...]; prints "milliseconds peak-KiB
// anonymous-KiB", or with --first-frame "milliseconds".

#include "xwait.h"

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    const bool firstFrame = argc > 1 && std::strcmp(argv[1], "--first-frame") == 0;
    char** command = argv + 1 + (firstFrame ? 1 : 0);
    if (!*command) {
        std::fprintf(stderr, "usage: mapwait [--first-frame] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    Watch watch;
    if (!display || !watch.Open(display)) {
        std::fprintf(stderr, "mapwait: no X display with DAMAGE and without a window manager\n");
        return 2;
    }

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const pid_t pid = StartProgram(command);
    if (!watch.NextWindow(firstFrame, pid)) {
        std::fprintf(stderr, "mapwait: no window: the program ended or 60 s passed\n");
        EndProgram(pid);
        return 1;
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    long peak = 0, anonymous = 0;
    if (!firstFrame) {
        watch.Serve(std::chrono::seconds(1));
        peak = StatusKiB(pid, "VmHWM");
        anonymous = StatusKiB(pid, "RssAnon");
    }
    EndProgram(pid);
    if (firstFrame)
        std::printf("%.2f\n", milliseconds);
    else
        std::printf("%.2f %ld %ld\n", milliseconds, peak, anonymous);
    return 0;
}
