#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

// The palette with the colour a widget draws its text in: a label's and a field's alike.
QPalette WithTextColour(QPalette palette, const QColor& colour);

// Sets the colour a widget draws its text in.
void SetTextColour(QWidget* widget, const QColor& colour);

// A label at a place given in twips: its text drawn from the top-left corner of its box,
// wrapped at spaces, on a transparent background, in its own font and colour; the rest of
// its palette is the light one of the pictures that it sits on.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, QRect twips,
                  const QFont& font, const QColor& colour);
