#include "placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#ifdef ASCII_TABLICA_X11_FRAMES
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <xcb/xcb.h>
#endif

namespace {

#ifdef ASCII_TABLICA_X11_FRAMES
// The frame of a shown window as the X tree has it: the window's ancestor that is a child of
// the root. Qt reads the tree too, but once, when the window is mapped and not yet framed,
// and then again only when told that the frame changed; a window manager that neither says
// the frame's size (_NET_FRAME_EXTENTS) nor sends a ConfigureNotify after framing (weston's,
// under XWayland) leaves Qt's margins at none.
// libxcb, which Qt's X platform has loaded: its functions are looked up there, since linking it
// into the program would put it ahead of Qt in every symbol lookup of the start.
struct Xcb {
    decltype(&xcb_query_tree) queryTree;
    decltype(&xcb_query_tree_reply) queryTreeReply;
    decltype(&xcb_get_geometry) getGeometry;
    decltype(&xcb_get_geometry_reply) getGeometryReply;
    decltype(&xcb_translate_coordinates) translateCoordinates;
    decltype(&xcb_translate_coordinates_reply) translateCoordinatesReply;
};

const Xcb* LoadedXcb()
{
    static const std::optional<Xcb> xcb = []() -> std::optional<Xcb> {
        void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (!library)
            return std::nullopt;
        const auto find = [library](auto& function, const char* name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        Xcb found{};
        const bool all = find(found.queryTree, "xcb_query_tree") &&
                         find(found.queryTreeReply, "xcb_query_tree_reply") &&
                         find(found.getGeometry, "xcb_get_geometry") &&
                         find(found.getGeometryReply, "xcb_get_geometry_reply") &&
                         find(found.translateCoordinates, "xcb_translate_coordinates") &&
                         find(found.translateCoordinatesReply, "xcb_translate_coordinates_reply");
        dlclose(library); // Qt keeps it loaded
        return all ? std::optional(found) : std::nullopt;
    }();
    return xcb ? &*xcb : nullptr;
}

QMargins MarginsInTheTree(const QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const Xcb* xcb = LoadedXcb();
    if (!x11 || !xcb || !window->isVisible())
        return {};
    xcb_connection_t* connection = x11->connection();
    const auto reply = [](auto* raw) {
        return std::unique_ptr<std::remove_pointer_t<decltype(raw)>, decltype(&std::free)>(
            raw, &std::free);
    };
    const auto client = static_cast<xcb_window_t>(window->winId());
    xcb_window_t frame = client;
    for (;;) {
        const auto tree =
            reply(xcb->queryTreeReply(connection, xcb->queryTree(connection, frame), nullptr));
        if (!tree)
            return {};
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        frame = tree->parent;
    }
    if (frame == client)
        return {}; // no window manager: no frame
    const auto outer =
        reply(xcb->getGeometryReply(connection, xcb->getGeometry(connection, frame), nullptr));
    const auto inner =
        reply(xcb->getGeometryReply(connection, xcb->getGeometry(connection, client), nullptr));
    const auto offset = reply(xcb->translateCoordinatesReply(
        connection, xcb->translateCoordinates(connection, client, frame, 0, 0), nullptr));
    if (!outer || !inner || !offset)
        return {};
    const int border = outer->border_width;
    const QMargins pixels(offset->dst_x + border, offset->dst_y + border,
                          outer->width + border - inner->width - offset->dst_x,
                          outer->height + border - inner->height - offset->dst_y);
    const qreal ratio = window->devicePixelRatio();
    return {qRound(pixels.left() / ratio), qRound(pixels.top() / ratio),
            qRound(pixels.right() / ratio), qRound(pixels.bottom() / ratio)};
}
#endif

// The margins of a window's frame as Qt knows them: none before the window manager has framed
// the window and said so.
QMargins QtFrameMargins(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// The margins of a window's frame as its window manager draws them; none before it has one.
QMargins FrameMargins(const QWidget* window)
{
    const QMargins margins = QtFrameMargins(window);
#ifdef ASCII_TABLICA_X11_FRAMES
    if (margins.isNull())
        return MarginsInTheTree(window);
#endif
    return margins;
}

const QScreen* ScreenOf(const QWidget* window)
{
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// Keeps a top-level window where place puts its frame's top-left corner.
class Placer : public QObject {
public:
    Placer(QWidget* window, std::function<QPoint()> place)
        : QObject(window), window_(window), place_(std::move(place))
    {
        window->installEventFilter(this);
    }

    void Place()
    {
        window_->move(place_());
        placedAt_ = window_->pos();
    }

    // A window manager frames a window only once it is shown, so it was placed without its
    // frame; when Qt learns of the frame (the window moves into it), it is placed again.
    void WatchForFrame()
    {
        QWindow* handle = window_->windowHandle();
        if (!handle || !QtFrameMargins(window_).isNull())
            return;
        auto* watch = new QObject(this);
        const auto framed = [this, watch] {
            if (QtFrameMargins(window_).isNull())
                return;
            delete watch; // once
            Place();
        };
        connect(handle, &QWindow::xChanged, watch, framed);
        connect(handle, &QWindow::yChanged, watch, framed);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window that grows where it was placed (its fonts settled after it was shown) is
        // placed again; one that the user has moved stays where the user put it.
        if (watched == window_ && event->type() == QEvent::Resize && window_->isVisible() &&
            window_->pos() == placedAt_)
            Place();
        return false;
    }

private:
    QWidget* window_;
    std::function<QPoint()> place_;
    QPoint placedAt_;
};

void ShowPlaced(QWidget* window, std::function<QPoint()> place)
{
#ifdef Q_OS_WIN
    // Windows knows a window's frame as soon as its native window exists: placed framed.
    window->winId();
#endif
    auto* placer = new Placer(window, std::move(place));
    placer->Place();
    window->show();
    placer->WatchForFrame();
}

// The same rectangle moved the least into the work area; one larger than the work area
// starts at its top-left corner.
QRect Inside(QRect place, const QRect& area)
{
    place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() - place.width() + 1)));
    place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() - place.height() + 1)));
    return place;
}

long long Overlap(const QRect& a, const QRect& b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

// The three places beside the main window: to the right of its frame and to the left, top
// edges level, and below it, left edges level.
std::array<QRect, 3> Sides(const QRect& mainFrame, QSize frame)
{
    return {QRect(QPoint(mainFrame.right() + 1, mainFrame.top()), frame),
            QRect(QPoint(mainFrame.left() - frame.width(), mainFrame.top()), frame),
            QRect(QPoint(mainFrame.left(), mainFrame.bottom() + 1), frame)};
}

// The place beside the main window that has room for the frame: to the right of the main
// window's frame, else to the left, else below, moved along that side only as far as the work
// area needs.
std::optional<QRect> SideWithRoom(const QRect& mainFrame, QSize frame, const QRect& workArea)
{
    const std::array<QRect, 3> sides = Sides(mainFrame, frame);
    // A side fits when the window lies wholly in the work area once moved along that side.
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const QRect moved = Inside(sides[i], workArea);
        const bool alongSide =
            i < 2 ? moved.left() == sides[i].left() : moved.top() == sides[i].top();
        if (alongSide && workArea.contains(moved) && !moved.intersects(mainFrame))
            return moved;
    }
    return std::nullopt;
}

// The first of the sizes whose frame fits, or none. A frame that fits still fits when it is no
// larger, so along each arrangement's sizes the frames fit from one size on: after the largest
// and the smallest of each arrangement, the frames between are halved down to that size. Each
// frame asked for is a layout of the window at new fonts: an arrangement is searched only
// among the sizes before the first found so far, since a later one could not be the first,
// and a size whose least frame does not fit is not asked about.
std::optional<int> FirstFitting(int sizes, int arrangements,
                                const std::function<QSize(int)>& frameAt,
                                const std::function<QSize(int)>& frameAtLeast,
                                const std::function<bool(QSize)>& fits)
{
    const auto ruledOut = [&](int size) { return frameAtLeast && !fits(frameAtLeast(size)); };
    const auto fitsAt = [&](int size) { return !ruledOut(size) && fits(frameAt(size)); };
    const int largest = std::min(sizes, arrangements);
    for (int size = 0; size < largest; ++size) {
        if (fitsAt(size))
            return size;
    }
    std::optional<int> first;
    for (int arrangement = 0; arrangement < largest; ++arrangement) {
        int low = arrangement;
        const int last = first ? *first - 1 : sizes - 1;
        while (low + arrangements <= last && ruledOut(low + arrangements))
            low += arrangements;
        if (last <= low)
            continue;
        int high = low + (last - low) / arrangements * arrangements;
        if (high == low || !fitsAt(high))
            continue;
        // The frame at low does not fit, the one at high does.
        while (high - low > arrangements) {
            const int middle = low + (high - low) / (2 * arrangements) * arrangements;
            (fitsAt(middle) ? high : low) = middle;
        }
        first = high;
    }
    return first;
}

} // namespace

QRect PlaceBeside(const QRect& mainFrame, const QRect& keepClear, QSize frame,
                  const QRect& workArea)
{
    if (const auto side = SideWithRoom(mainFrame, frame, workArea))
        return *side;
    // No side has room: the nearest place inside the work area that leaves the fields clear,
    // or covers the least of them.
    QRect best;
    long long least = -1;
    for (const QRect& side : Sides(mainFrame, frame)) {
        const QRect moved = Inside(side, workArea);
        const long long covered = Overlap(moved, keepClear);
        if (least < 0 || covered < least) {
            best = moved;
            least = covered;
        }
    }
    return best;
}

Placement FitBeside(const QRect& mainFrame, const QRect& keepClear, int sizes, int arrangements,
                    const std::function<QSize(int)>& frameAt, const QRect& workArea,
                    const std::function<QSize(int)>& frameAtLeast)
{
    // The largest size that has room beside the main window where it stands.
    const auto hasRoom = [&](QSize frame) {
        return SideWithRoom(mainFrame, frame, workArea).has_value();
    };
    if (const auto size = FirstFitting(sizes, arrangements, frameAt, frameAtLeast, hasRoom))
        return {*SideWithRoom(mainFrame, frameAt(*size), workArea), mainFrame.topLeft(), *size};
    // Else the two side by side, the pair centred across the work area, each moved only as
    // far up or down as the work area needs.
    const auto sideBySide = [&](QSize frame) {
        return mainFrame.width() + frame.width() <= workArea.width() &&
               frame.height() <= workArea.height() && mainFrame.height() <= workArea.height();
    };
    if (const auto size = FirstFitting(sizes, arrangements, frameAt, frameAtLeast, sideBySide)) {
        const QSize frame = frameAt(*size);
        const int left =
            workArea.left() + (workArea.width() - mainFrame.width() - frame.width()) / 2;
        const QRect main = Inside(QRect(QPoint(left, mainFrame.top()), mainFrame.size()), workArea);
        const QRect beside = Inside(QRect(QPoint(main.right() + 1, main.top()), frame), workArea);
        return {beside, main.topLeft(), *size};
    }
    // Else the smallest size, over as little of the fields as can be.
    const int smallest = sizes - 1;
    return {PlaceBeside(mainFrame, keepClear, frameAt(smallest), workArea), mainFrame.topLeft(),
            smallest};
}

void ShowCentred(QWidget* window)
{
    ShowPlaced(window, [window] {
        QRect frame = window->geometry().marginsAdded(FrameMargins(window));
        frame.moveCenter(ScreenOf(window)->availableGeometry().center());
        return frame.topLeft();
    });
}

void ShowBeside(QWidget* window, QWidget* other, const QRect& keepClear, const Sizes& sizes)
{
    // A window of several sizes is laid out at the one that its place decides.
    if (!sizes.apply)
        window->adjustSize();
    ShowPlaced(window, [window, other = QPointer<QWidget>(other), keepClear, sizes] {
        if (!other)
            return window->pos();
        // Before the window has a frame of its own, the other window's frame stands in: the
        // same window manager draws both.
        const QMargins otherMargins = FrameMargins(other);
        QMargins margins = FrameMargins(window);
        if (margins.isNull())
            margins = otherMargins;
        const QRect clear(other->mapToGlobal(keepClear.topLeft()), keepClear.size());
        const QRect otherFrame = other->geometry().marginsAdded(otherMargins);
        const QRect workArea = ScreenOf(other)->availableGeometry();
        if (!sizes.apply)
            return PlaceBeside(otherFrame, clear, window->size().grownBy(margins), workArea)
                .topLeft();
        // The window's frame at each size, by its layout's wish alone: a shown window laid
        // out at each size to measure it would be resized each time.
        QList<QSize> frames(sizes.count);
        const auto frameAt = [&](int size) {
            QSize& frame = frames[size];
            if (frame.isEmpty()) {
                sizes.apply(size);
                frame = window->sizeHint();
            }
            return frame.grownBy(margins);
        };
        std::function<QSize(int)> frameAtLeast;
        if (sizes.atLeast)
            frameAtLeast = [&](int size) { return sizes.atLeast(size).grownBy(margins); };
        const Placement placed = FitBeside(otherFrame, clear, sizes.count, sizes.arrangements,
                                           frameAt, workArea, frameAtLeast);
        sizes.apply(placed.size);
        window->adjustSize();
        if (placed.mainFrameAt != otherFrame.topLeft())
            other->move(placed.mainFrameAt);
        return placed.frame.topLeft();
    });
}
