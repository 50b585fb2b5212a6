// What the X helpers of the benchmarks (mapwait, keywait, enterwait) share: starting a
// program that cannot outlive its helper, a program's figures from /proc, and waiting from
// outside the program, through the X server, for its next top-level window to be mapped or
// to draw its first frame.

#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A field in KiB of a file of /proc/PID ("status", "smaps_rollup"), or -1.
inline long ProcKiB(pid_t pid, const std::string& file, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// A field of /proc/PID/status in KiB ("VmHWM", "RssAnon"), or -1.
inline long StatusKiB(pid_t pid, const std::string& field)
{
    return ProcKiB(pid, "status", field);
}

// Starts a program in a process group of its own, which the kernel ends with SIGKILL when the
// helper's process ends, however it ends: a program left running would hold the pipes it
// inherited, and whoever reads the helper's output would wait on them for ever.
inline pid_t StartProgram(char* const command[])
{
    const pid_t helper = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != helper) // the helper ended before the line above
            _exit(127);
        execvp(command[0], command);
        _exit(127);
    }
    return pid;
}

// Ends a program that StartProgram started, and whatever it started in its process group: a
// SIGTERM, at most 10 s for the program to end (callgrind writes its counts then), SIGKILL for
// what is left.
inline void EndProgram(pid_t pid)
{
    kill(-pid, SIGTERM);
    siginfo_t ended{};
    for (int waited = 0; waited < 1000; ++waited) {
        if (waitid(P_PID, id_t(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            ended.si_pid == pid)
            break;
        usleep(10 * 1000);
    }
    kill(-pid, SIGKILL); // not yet reaped: the group's number cannot have been reused
    waitpid(pid, nullptr, 0);
}

// The X server's top-level windows, watched as a window manager watches them: the helper
// selects SubstructureRedirect on the root window before it starts a program, so a program's
// request to map a top-level window comes to the helper, which maps the window itself. Before
// it maps a window whose first frame it waits for, it puts an X DAMAGE object on it; it maps
// it while it holds the server, drops what the server itself paints as it maps the window
// (the window's background, if it has one), and lets go: the next DAMAGE report is the
// program's own drawing, however soon after the map it comes. Requests to move or resize a
// window are granted as asked, as without a window manager.
class Watch {
public:
    // False where the display has no DAMAGE extension or another client manages its windows.
    bool Open(Display* display)
    {
        display_ = display;
        int damageError = 0;
        if (!XDamageQueryExtension(display, &damageEvent_, &damageError))
            return false;
        XSetErrorHandler(IgnoreError); // a window may go before a request about it arrives
        failed_ = false;
        XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
        XSync(display, False);
        return !failed_; // BadAccess: a window manager runs
    }

    // Waits for the next top-level window that a program maps and, with firstFrame, until it
    // draws its first frame (the frame has reached the X server). Gives that window, or 0
    // where none came within 60 s or the program (pid) ended first.
    Window NextWindow(bool firstFrame, pid_t program)
    {
        waiting_ = true;
        firstFrame_ = firstFrame;
        window_ = 0;
        drawn_ = false;
        const auto done = [this] { return window_ && (!firstFrame_ || drawn_); };
        if (!Serve(std::chrono::seconds(60), done, program))
            window_ = 0;
        waiting_ = false;
        if (damage_) {
            XDamageDestroy(display_, damage_);
            damage_ = 0;
        }
        return window_;
    }

    // Grants the programs' requests for the given time.
    void Serve(std::chrono::milliseconds time)
    {
        const auto never = [] { return false; };
        Serve(time, never, 0);
    }

    // Handles an event that the caller read from the display itself: a request is granted,
    // a DAMAGE report on the awaited window ends the wait; other events are left.
    void Handle(const XEvent& event)
    {
        if (event.type == ConfigureRequest) {
            const XConfigureRequestEvent& request = event.xconfigurerequest;
            XWindowChanges changes{
                request.x,     request.y,     request.width, request.height, request.border_width,
                request.above, request.detail};
            XConfigureWindow(display_, request.window, request.value_mask, &changes);
        } else if (event.type == MapRequest) {
            Map(event.xmaprequest.window);
        } else if (event.type == damageEvent_ + XDamageNotify && damage_ &&
                   reinterpret_cast<const XDamageNotifyEvent&>(event).damage == damage_) {
            drawn_ = true;
        }
        XFlush(display_);
    }

    int DamageEvent() const { return damageEvent_; }

private:
    static int IgnoreError(Display*, XErrorEvent*)
    {
        failed_ = true;
        return 0;
    }

    void Map(Window window)
    {
        const bool awaited = waiting_ && !window_;
        if (awaited)
            window_ = window;
        if (!awaited || !firstFrame_) {
            XMapWindow(display_, window);
            return;
        }
        damage_ = XDamageCreate(display_, window, XDamageReportNonEmpty);
        XGrabServer(display_);
        XMapWindow(display_, window);
        XSync(display_, False); // every report of the server's own painting has arrived
        XEvent painted;
        while (XCheckTypedEvent(display_, damageEvent_ + XDamageNotify, &painted)) {
        }
        XDamageSubtract(display_, damage_, None, None);
        XUngrabServer(display_);
    }

    // Handles events until done() or, false, until the time is up or the program (where not
    // 0) has ended.
    template <typename Done> bool Serve(std::chrono::milliseconds time, Done done, pid_t program)
    {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point end = Clock::now() + time;
        pollfd descriptor{ConnectionNumber(display_), POLLIN, 0};
        for (;;) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                Handle(event);
                if (done())
                    return true;
            }
            siginfo_t ended{};
            if (program && waitid(P_PID, id_t(program), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                ended.si_pid == program)
                return false;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            const int wait = int(std::min<long>(left.count() + 1, program ? 50 : INT_MAX));
            if (left.count() <= 0 || poll(&descriptor, 1, wait) < 0)
                return false;
        }
    }

    static inline bool failed_ = false;
    Display* display_ = nullptr;
    int damageEvent_ = 0;
    bool waiting_ = false;
    bool firstFrame_ = false;
    bool drawn_ = false;
    Window window_ = 0;
    Damage damage_ = 0;
};
