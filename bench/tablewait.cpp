// Times one key in the character table's search field and reads what the table costs in
// memory. Starts a program, waits for its main window's first frame, presses F2 and waits for
// the table's first frame, presses Ctrl+F there (the search field takes the focus), and then,
// for each query in turn, in interleaved trials: empties the field (Ctrl+F selects its text,
// BackSpace), types all of the query but its last character, waits until nothing has been
// drawn for 50 ms, types the last character with XTest and takes the time from that key event
// to the X DAMAGE report of the grid's repaint: the first rectangle drawn into the table at
// least 40 % of its width wide and 30 % of its height high (the search field, the count of
// matches and the field's clear button are smaller). The first two trials are not counted.
// It also reads the program's memory from /proc/PID/smaps_rollup (Private_Clean, Private_Dirty
// and Pss): with the main window alone (half a second after its first frame), a second after
// the table's first frame and a second after the last search. The program ends with
// tablewait, however tablewait ends.
// Usage: tablewait TRIALS PROGRAM [ARGUMENTS...]; prints three lines "memory alone|opened|
// searched PRIVATE-CLEAN PRIVATE-DIRTY PSS" in KiB, then a line for each query:
// "query<TAB>median<TAB>min<TAB>max" in milliseconds.

#include "xwait.h"

#include <X11/XKBlib.h>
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

struct Query {
    const char* text;
    std::vector<KeySym> keys;
};

const std::vector<Query> queries = {
    {"k", {XK_k}},
    {"kv", {XK_k, XK_v}},
    {"kvacica", {XK_k, XK_v, XK_a, XK_c, XK_i, XK_c, XK_a}},
    {"0xE8", {XK_0, XK_x, XK_E, XK_8}},
    {"è", {XK_egrave}},
};

Display* display;
Watch watch;
int damageEvent;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Gives a key of the keyboard without any symbol the characters that the keymap lacks (è on
// a US keymap), before the program starts and reads the keymap.
void MapMissing(const std::vector<KeySym>& symbols)
{
    int low = 0, high = 0, perKey = 0;
    XDisplayKeycodes(display, &low, &high);
    KeySym* map = XGetKeyboardMapping(display, KeyCode(low), high - low + 1, &perKey);
    int spare = high;
    for (const KeySym symbol : symbols) {
        if (XKeysymToKeycode(display, symbol))
            continue;
        const auto unused = [&](int code) {
            const KeySym* row = map + (code - low) * perKey;
            return std::all_of(row, row + perKey, [](KeySym s) { return s == NoSymbol; });
        };
        while (spare >= low && !unused(spare))
            --spare;
        if (spare < low)
            break;
        KeySym both[2] = {symbol, symbol};
        XChangeKeyboardMapping(display, spare--, 2, both, 1);
    }
    XFree(map);
    XSync(display, False);
}

void Press(KeySym symbol, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down, CurrentTime);
}

// Types one character, with Shift where its key gives it only shifted.
void Type(KeySym symbol)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    const bool shift = XkbKeycodeToKeysym(display, code, 0, 0) != symbol &&
                       XkbKeycodeToKeysym(display, code, 0, 1) == symbol;
    if (shift)
        Press(XK_Shift_L, true);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shift)
        Press(XK_Shift_L, false);
    XFlush(display);
}

void Chord(KeySym modifier, KeySym symbol)
{
    Press(modifier, true);
    Type(symbol);
    Press(modifier, false);
    XFlush(display);
}

// Handles events until nothing has been drawn for quietMs.
void WaitQuiet(int quietMs)
{
    Clock::time_point lastDrawn = Clock::now();
    pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify)
                lastDrawn = Clock::now();
            else
                watch.Handle(event);
        }
        const int left = quietMs - int(Milliseconds(Clock::now() - lastDrawn));
        if (left <= 0 || poll(&descriptor, 1, left) == 0)
            return;
    }
}

// Handles events until a rectangle at least minWidth by minHeight is drawn into window; when
// that was, or start where none came within 2 s.
Clock::time_point WaitForRepaint(Window window, int minWidth, int minHeight,
                                 Clock::time_point start)
{
    pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damageEvent + XDamageNotify) {
                watch.Handle(event);
                continue;
            }
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (damage.drawable == window && damage.area.width >= minWidth &&
                damage.area.height >= minHeight)
                return Clock::now();
        }
        const int left = 2000 - int(Milliseconds(Clock::now() - start));
        if (left <= 0 || poll(&descriptor, 1, left) <= 0)
            return start;
    }
}

// The program's memory in KiB from /proc/PID/smaps_rollup: private pages clean and dirty, and
// its proportional share of every page it maps.
struct Memory {
    long privateClean, privateDirty, pss;
};

Memory MemoryOf(pid_t pid)
{
    return {ProcKiB(pid, "smaps_rollup", "Private_Clean"),
            ProcKiB(pid, "smaps_rollup", "Private_Dirty"), ProcKiB(pid, "smaps_rollup", "Pss")};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tablewait TRIALS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const int warmUp = 2, trials = std::atoi(argv[1]);
    display = XOpenDisplay(nullptr);
    int xtest = 0;
    if (!display || !XTestQueryExtension(display, &xtest, &xtest, &xtest, &xtest) ||
        !watch.Open(display)) {
        std::fprintf(
            stderr, "tablewait: no X display with DAMAGE and XTEST and without a window manager\n");
        return 2;
    }
    damageEvent = watch.DamageEvent();
    std::vector<KeySym> symbols;
    for (const Query& query : queries)
        symbols.insert(symbols.end(), query.keys.begin(), query.keys.end());
    MapMissing(symbols);

    const pid_t pid = StartProgram(argv + 2);
    const auto fail = [pid](const char* what) {
        std::fprintf(stderr, "tablewait: %s\n", what);
        EndProgram(pid);
        return 1;
    };
    const Window main = watch.NextWindow(true, pid);
    if (!main)
        return fail("no main window: the program ended or 60 s passed");
    XSetInputFocus(display, main, RevertToParent, CurrentTime);
    XSync(display, False);
    watch.Serve(std::chrono::milliseconds(500));
    const Memory alone = MemoryOf(pid);

    Type(XK_F2);
    const Window table = watch.NextWindow(true, pid);
    if (!table)
        return fail("no table after F2: the program ended or 60 s passed");
    watch.Serve(std::chrono::seconds(1));
    const Memory opened = MemoryOf(pid);

    XWindowAttributes attributes{};
    XGetWindowAttributes(display, table, &attributes);
    const int gridWidth = attributes.width * 2 / 5, gridHeight = attributes.height * 3 / 10;
    XDamageCreate(display, table, XDamageReportRawRectangles);
    XSetInputFocus(display, table, RevertToParent, CurrentTime);
    Chord(XK_Control_L, XK_f);
    WaitQuiet(50);

    std::vector<std::vector<double>> times(queries.size());
    for (int trial = 0; trial < warmUp + trials; ++trial) {
        for (std::size_t q = 0; q < queries.size(); ++q) {
            const std::vector<KeySym>& keys = queries[q].keys;
            Chord(XK_Control_L, XK_f);
            Type(XK_BackSpace);
            for (std::size_t k = 0; k + 1 < keys.size(); ++k)
                Type(keys[k]);
            WaitQuiet(50);
            const Clock::time_point start = Clock::now();
            Type(keys.back());
            const Clock::time_point repainted = WaitForRepaint(table, gridWidth, gridHeight, start);
            if (repainted == start)
                return fail("the grid was not repainted within 2 s of a key");
            if (trial >= warmUp)
                times[q].push_back(Milliseconds(repainted - start));
            WaitQuiet(50);
        }
    }
    watch.Serve(std::chrono::seconds(1));
    const Memory searched = MemoryOf(pid);
    EndProgram(pid);

    for (const auto& [when, memory] :
         {std::pair{"alone", alone}, {"opened", opened}, {"searched", searched}}) {
        std::printf("memory %s %ld %ld %ld\n", when, memory.privateClean, memory.privateDirty,
                    memory.pss);
    }
    for (std::size_t q = 0; q < queries.size(); ++q) {
        std::printf("%s\t%.3f\t%.3f\t%.3f\n", queries[q].text, Median(times[q]),
                    *std::min_element(times[q].begin(), times[q].end()),
                    *std::max_element(times[q].begin(), times[q].end()));
    }
    return 0;
}
