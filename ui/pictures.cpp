#include "pictures.h"

#include <QWidget>

using namespace Qt::StringLiterals;

QIcon ProgramIcon()
{
    QIcon icon(u":/assets/icon.png"_s);
    for (const int size : {16, 24, 48, 64, 128, 256})
        icon.addFile(u":/assets/icon-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}

QPixmap Picture(const QString& resource, const QWidget* widget)
{
    // Qt's reader gives a picture named name@2x its density, so it shows at the same size.
    return QPixmap(qt_findAtNxFile(resource, widget->devicePixelRatioF()));
}
