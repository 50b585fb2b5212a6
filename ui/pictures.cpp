#include "pictures.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// A PNG of the resources, read by Qt's own PNG reader: asked for a file without a format,
// Qt would first load every image plugin (SVG, GIF, ICO, JPEG) to ask each whether it reads
// the file. Qt's reader gives a picture named name@2x its density, so it shows at the same
// size.
QPixmap Png(const QString& resource)
{
    QImageReader reader(resource, QByteArrayLiteral("png"));
    // Only a handler for the named format: otherwise every plugin is asked about it too.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    const QString icon32 = u":/assets/icon.png"_s;
    icon.addPixmap(Png(icon32));
    // As QIcon itself adds name@2x to a file where the screens have twice the density.
    const QString icon32AtNx = qt_findAtNxFile(icon32, qApp->devicePixelRatio());
    if (icon32AtNx != icon32)
        icon.addPixmap(Png(icon32AtNx));
    for (const int size : {16, 24, 48, 64, 128, 256})
        icon.addPixmap(Png(u":/assets/icon-%1.png"_s.arg(size)));
    return icon;
}

QPixmap Picture(const QString& resource, const QWidget* widget)
{
    return Png(qt_findAtNxFile(resource, widget->devicePixelRatioF()));
}
