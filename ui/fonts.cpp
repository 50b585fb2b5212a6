#include "fonts.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <cmath>

#ifndef Q_OS_WIN
#include <dlfcn.h>
#endif

using namespace Qt::StringLiterals;

#ifdef Q_OS_WIN

// Windows has the named families; a stripped Windows, or Wine as a new user has it, may
// lack them, and Qt's own last resort there is often a serif face. Each missing family is
// drawn with the first installed sans-serif face of the nearest metrics instead.

namespace {

QStringList SansSerifCandidates(const QString& family)
{
    // Verdana's wide, large-eyed letters: Bitstream Vera and its DejaVu descendant.
    if (family == u"Verdana"_s)
        return {u"DejaVu Sans"_s, u"Bitstream Vera Sans"_s, u"Tahoma"_s, u"Segoe UI"_s,
                u"Arial"_s,       u"Liberation Sans"_s};
    // Arial's metrics: Liberation Sans and Arimo share them, Nimbus Sans has Helvetica's.
    if (family == u"Arial"_s || family == u"MS Shell Dlg"_s || family == u"Microsoft Sans Serif"_s)
        return {u"Arial"_s,         u"Liberation Sans"_s, u"Arimo"_s,    u"Nimbus Sans"_s,
                u"Nimbus Sans L"_s, u"Helvetica"_s,       u"FreeSans"_s, u"Segoe UI"_s,
                u"Tahoma"_s,        u"DejaVu Sans"_s};
    // Impact is black and narrow: condensed faces, drawn in bold.
    if (family == u"Impact"_s)
        return {u"DejaVu Sans Condensed"_s,
                u"Liberation Sans Narrow"_s,
                u"Arial Narrow"_s,
                u"Nimbus Sans Narrow"_s,
                u"Tahoma"_s,
                u"Arial"_s,
                u"Liberation Sans"_s,
                u"DejaVu Sans"_s};
    // Tahoma is a narrower Verdana; it is also Windows' dialog font (MS Shell Dlg 2), and
    // the last resort for any other family.
    return {u"Tahoma"_s,
            u"Segoe UI"_s,
            u"DejaVu Sans Condensed"_s,
            u"Verdana"_s,
            u"DejaVu Sans"_s,
            u"Arial"_s,
            u"Liberation Sans"_s,
            u"Nimbus Sans"_s,
            u"Noto Sans"_s,
            u"Microsoft Sans Serif"_s};
}

} // namespace

void RegisterFonts()
{
    // Qt's own widgets (message boxes, menus, tooltips, buttons) take the fonts Windows names
    // for them, the dialog and message fonts. Where the one named for the application does
    // not draw itself (Wine as a new user has it names "MS Shell Dlg", which Qt resolves to a
    // serif face), a sans-serif face of Tahoma's metrics draws them all instead; setting the
    // application's font replaces every one of them.
    QFont font = QApplication::font();
    if (QFontInfo(font).family() != font.family()) {
        font.setFamilies({StandInFor(u"Tahoma"_s)});
        QApplication::setFont(font);
    }
}

QString StandInFor(const QString& family)
{
    if (QFontDatabase::hasFamily(family))
        return family;
    const QStringList candidates = SansSerifCandidates(family);
    for (const QString& candidate : candidates) {
        if (QFontDatabase::hasFamily(candidate))
            return candidate;
    }
    return family;
}

QFont NamedFont(const QString& family, qreal points, bool bold)
{
    QFont font;
    const QString standIn = StandInFor(family);
    font.setFamilies({standIn});
    font.setPointSizeF(points);
    // As on Linux, a condensed face in bold stands in for Impact's black, narrow letters.
    // Windows' font list gives every face the normal width, so the narrowing is asked for
    // relative to the condensed face: to about the width it has on Linux.
    if (family == u"Impact"_s && standIn != family) {
        bold = true;
        font.setStretch(standIn.contains(u"Condensed"_s) ? QFont::SemiCondensed : QFont::Condensed);
    }
    font.setBold(bold);
    return font;
}

#else

void RegisterFonts()
{
    // Only the bold face: the one label in Tahoma is bold. It is linked into the program's own
    // font folder, share/ascii-tablica/fonts beside the folder of the program, which is given
    // to fontconfig before Qt first lists the fonts. Fontconfig keeps what it learns of a
    // folder in its cache and reads only that on later starts, where a single font file
    // given to Qt is read whole at each start (0.7 M instructions).
    // Qt draws through fontconfig, so the library is loaded already and its function is
    // looked up there: linking it into the program would put it ahead of Qt in every symbol
    // lookup of the start.
    using AddFontFolder = int (*)(void* config, const unsigned char* folder);
    const auto addFontFolder =
        reinterpret_cast<AddFontFolder>(dlsym(RTLD_DEFAULT, "FcConfigAppFontAddDir"));
    const QString folder =
        QCoreApplication::applicationDirPath() + u"/../share/ascii-tablica/fonts"_s;
    const QByteArray encoded = QFile::encodeName(folder);
    if (addFontFolder && QFile::exists(folder + u"/tahomabd.ttf"_s) &&
        addFontFolder(nullptr, reinterpret_cast<const uchar*>(encoded.constData())))
        return;
    // Without the folder (a program moved out of its build or installed tree), the font
    // itself.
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
    // DejaVu Sans covers the code page where a stand-in's package is missing. Named twice,
    // it would be a fallback of its own, and Qt lists a font's fallbacks (a search of every
    // installed font) as soon as it has any, instead of when a character is missing.
    const QString standIn = StandInFor(family);
    const QString covering = u"DejaVu Sans"_s;
    font.setFamilies(standIn == covering ? QStringList{standIn} : QStringList{standIn, covering});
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

QFont FieldFont(qreal points)
{
    QFont font = NamedFont(u"Verdana"_s, points, false);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

ApplicationFontWhileMaking::ApplicationFontWhileMaking(const QFont& font)
    : application_(QGuiApplication::font())
{
    QGuiApplication::setFont(font);
}

ApplicationFontWhileMaking::~ApplicationFontWhileMaking()
{
    QGuiApplication::setFont(application_);
}

QRawFont FieldFace(qreal points)
{
    QRawFont face = QRawFont::fromFont(FieldFont());
    // In whole pixels, as Qt sizes a font given in points.
    face.setPixelSize(std::round(face.pixelSize() * points / fieldFontPoints));
    return face;
}

int LineHeight(const QRawFont& face)
{
    return qRound(face.ascent()) + qRound(face.descent());
}
