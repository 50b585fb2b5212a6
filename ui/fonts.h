#pragma once

#include "fieldmodel.h"

#include <QFont>
#include <QRawFont>
#include <QString>

// The windows name Verdana, Arial, Tahoma and Impact, which Debian does not have. Each is
// drawn with one font that stands in for it on every machine, so the windows look the same
// everywhere and nobody pays for Qt's search for a missing family at start-up. Windows has
// the four families: there each stands for itself, and where one is missing (a stripped
// Windows, a new Wine prefix) the nearest installed sans-serif face stands in.

// Makes the stand-ins available: Wine's Tahoma lies outside the folders fontconfig scans.
// Call it once the application exists and before any text is laid out: Qt lists the fonts
// once. On Windows it substitutes sans-serif faces for missing families in Qt's own widgets
// too.
void RegisterFonts();

// The family that stands in for a named one ("Verdana" gives "DejaVu Sans").
QString StandInFor(const QString& family);

// The stand-in of the named family at that size and weight.
QFont NamedFont(const QString& family, qreal points, bool bold);

// The fields' face, Verdana's stand-in, at the fields' size unless told another: it covers
// code page 1250 whole, so no fallback font is ever searched for it. The character table
// draws its characters and codes in it too.
QFont FieldFont(qreal points = fieldFontPoints);

// The fields' face at a size, to draw glyphs with: made from the face at the fields' own
// size, which the main window has loaded. Qt matches a font at each new size with the
// platform (fontconfig: a new size of a font cost more than the table's layout at it);
// a face at a new size shares the loaded one's settings and needs no match.
QRawFont FieldFace(qreal points);

// A line's height in a face, rounded as Qt rounds a font's (QFontMetrics::height).
int LineHeight(const QRawFont& face);

// While it lives, the application's font is the one given. A new QLineEdit, and a new label
// of rich text, lay out their empty text once in the application's font before they take
// their own: with the font of the window being made standing in, that layout needs no other
// face (for the default "Sans Serif", a name that no installed font has, Qt would search
// every installed font and load a face that is never drawn).
class ApplicationFontWhileMaking {
public:
    explicit ApplicationFontWhileMaking(const QFont& font);
    ~ApplicationFontWhileMaking();
    Q_DISABLE_COPY_MOVE(ApplicationFontWhileMaking)

private:
    QFont application_;
};
