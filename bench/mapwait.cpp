// Starts a program and reports how long it took until its first top-level window was
// mapped, then its peak and private (anonymous) resident memory about a second later.
// The X event listener is in place before the program starts, so the time is exact.
// Usage: mapwait PROGRAM [ARGUMENTS...]; prints "milliseconds peak-KiB anonymous-KiB".

#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdio>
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
    if (argc < 2) {
        std::fprintf(stderr, "usage: mapwait PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "mapwait: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    double milliseconds = -1;
    pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
    while (milliseconds < 0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root &&
                !event.xmap.override_redirect) {
                milliseconds =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
        }
        if (milliseconds < 0 && poll(&descriptor, 1, 30000) <= 0) {
            std::fprintf(stderr, "mapwait: no window within 30 s\n");
            kill(pid, SIGKILL);
            return 1;
        }
    }

    usleep(1000 * 1000);
    const long peak = StatusKiB(pid, "VmHWM");
    const long anonymous = StatusKiB(pid, "RssAnon");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::printf("%.2f %ld %ld\n", milliseconds, peak, anonymous);
    return 0;
}
