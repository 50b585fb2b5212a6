#pragma once

#include <QImage>

// The picture behind the main window, decoded when the program is built: background.jpg,
// or background@2x.jpg with twice the pixels where the screen's device pixel ratio is above
// 1, as Qt picks name@2x. The image reads the program's own read-only data: nothing is
// decoded or copied when the program starts, and the pixels are shared with every other
// run of it.
QImage BackgroundPicture(qreal devicePixelRatio);
