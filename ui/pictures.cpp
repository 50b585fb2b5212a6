#include "pictures.h"

#include "decodedpictures.h"

#include <QGuiApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

QIcon ProgramIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(DecodedPicture(u"icon.png")));
    // As QIcon adds name@2x to a file where the screens have twice the density.
    if (qApp->devicePixelRatio() > 1)
        icon.addPixmap(QPixmap::fromImage(DecodedPicture(u"icon@2x.png")));
    for (const int size : {16, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(DecodedPicture(u"icon-%1.png"_s.arg(size))));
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
