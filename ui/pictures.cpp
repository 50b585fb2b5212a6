#include "pictures.h"

#include "decodedpictures.h"

#include <QGuiApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

QIcon ProgramIcon()
{
    // The pixmaps keep the pictures' format, the one X11 takes for a window icon, so that Qt
    // gives each size to the window without converting it.
    QIcon icon;
    const auto add = [&icon](const QString& name) {
        icon.addPixmap(QPixmap::fromImage(DecodedPicture(name), Qt::NoFormatConversion));
    };
    add(u"icon.png"_s);
    // As QIcon adds name@2x to a file where the screens have twice the density.
    if (qApp->devicePixelRatio() > 1)
        add(u"icon@2x.png"_s);
    for (const int size : {16, 48, 64})
        add(u"icon-%1.png"_s.arg(size));
    return icon;
}

QImage PictureImage(const QString& name, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1) {
        const qsizetype dot = name.lastIndexOf(u'.');
        const QImage sharper = DecodedPicture(name.left(dot) + u"@2x"_s + name.mid(dot));
        if (!sharper.isNull())
            return sharper;
    }
    return DecodedPicture(name);
}

QPixmap Picture(const QString& name, const QWidget* widget)
{
    return QPixmap::fromImage(PictureImage(name, widget->devicePixelRatioF()));
}
