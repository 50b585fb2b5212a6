/*
 * Loads fonts from disk, then names fallbacks for four families.
 */
#include "fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

using namespace Qt::StringLiterals;

void RegisterFontSubstitutes()
{
    // Wine's metric twin of Tahoma lies outside the folders that fontconfig scans.
    for (const QString& file :
         {u"/usr/share/wine/fonts/tahoma.ttf"_s, u"/usr/share/wine/fonts/tahomabd.ttf"_s}) {
        // A missing file is skipped, leaving Tahoma to its substitute below.
        if (QFile::exists(file))
            QFontDatabase::addApplicationFont(file);
    }
    QFont::insertSubstitutions(u"Verdana"_s, {u"DejaVu Sans"_s});
    // Substitutes are tried in list order: Liberation Sans first, then DejaVu Sans.
    QFont::insertSubstitutions(u"Arial"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Tahoma"_s, {u"DejaVu Sans"_s});
    QFont::insertSubstitutions(u"Impact"_s, {u"DejaVu Sans Condensed"_s, u"DejaVu Sans"_s});
}
