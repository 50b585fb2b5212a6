#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

class QWidget;

// The program icon at the sizes that task bars, title bars and window switchers show from a
// window: 16, 32, 48 and 64 px. Qt on X11 hands every size to the window at start. Larger
// views (GNOME's and KDE's switchers, launchers) take the installed icon, up to 256 px,
// through the desktop file that the window names.
QIcon ProgramIcon();

// A picture of assets/ by its file name ("question.png"), as sharp as a screen of that
// device pixel ratio can show it: its name@2x version with twice the pixels where the ratio
// is above 1, as Qt picks name@2x. The pictures are decoded when the program is built, and
// the image reads them where the program holds them, without a copy.
QImage PictureImage(const QString& name, qreal devicePixelRatio);

// The same picture as a pixmap, as sharp as the screen that widget is on can show it. Both
// windows take their pictures from these.
QPixmap Picture(const QString& name, const QWidget* widget);
