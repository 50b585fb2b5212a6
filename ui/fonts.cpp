#include "fonts.h"

#include <QFile>
#include <QFontDatabase>

using namespace Qt::StringLiterals;

#ifdef Q_OS_WIN

// Windows has the named families themselves.

void RegisterFonts() {}

QString StandInFor(const QString& family)
{
    return family;
}

QFont NamedFont(const QString& family, qreal points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

#else

void RegisterFonts()
{
    // Only the bold face: the one label in Tahoma is bold.
    const QString tahomaBold = u"/usr/share/wine/fonts/tahomabd.ttf"_s;
    if (QFile::exists(tahomaBold))
        QFontDatabase::addApplicationFont(tahomaBold);
}

QString StandInFor(const QString& family)
{
    if (family == u"Verdana"_s)
        return u"DejaVu Sans"_s;
    if (family == u"Arial"_s)
        return u"Liberation Sans"_s; // Arial's metrics
    if (family == u"Tahoma"_s)
        return u"Tahoma"_s; // Wine's, with Tahoma's metrics
    if (family == u"Impact"_s)
        return u"DejaVu Sans Condensed"_s;
    return family;
}

QFont NamedFont(const QString& family, qreal points, bool bold)
{
    QFont font;
    // DejaVu Sans covers the code page where a stand-in's package is missing.
    font.setFamilies({StandInFor(family), u"DejaVu Sans"_s});
    font.setPointSizeF(points);
    // Impact's regular weight is black and narrow; its condensed stand-in matches it in
    // bold, condensed further so that the two halves of the maker's mark fit their boxes.
    if (family == u"Impact"_s) {
        bold = true;
        font.setStretch(QFont::Condensed);
    }
    font.setBold(bold);
    return font;
}

#endif
