#pragma once

#include "fieldmodel.h"

#include <QFont>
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
