// The floor under the bare Qt window for the start-up benchmark: a 401 x 221 Xlib window
// that fills itself with one colour when it is first exposed, and nothing else.

#include <X11/Xlib.h>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 401, 221, 0,
                            BlackPixel(display, screen), WhitePixel(display, screen));
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    const GC gc = DefaultGC(display, screen);
    XSetForeground(display, gc, 0xd4d0c8);
    for (bool drawn = false;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && !drawn) {
            XFillRectangle(display, window, gc, 0, 0, 401, 221);
            XFlush(display);
            drawn = true;
        }
    }
}
