#pragma once

#include <QImage>
#include <QStringView>

// The pictures of assets/, decoded when the program is built: the picture of that file name
// ("question@2x.png"), or a null image if there is none. A picture named name@2x has the
// density 2, as Qt's reader gives it. An opaque picture is in the format Qt gives a pixmap
// of it, so a pixmap takes its pixels as they are; one with transparent pixels is in the
// format X11 takes for a window icon (ARGB32, not premultiplied), which a pixmap for drawing
// converts once. The image reads the program's own read-only data:
// nothing is decoded or copied, and the pixels are shared with every other run of the program.
QImage DecodedPicture(QStringView name);
