#include "labels.h"

#include "layout.h"
#include "palette.h"

#include <QLabel>

QPalette WithTextColour(QPalette palette, const QColor& colour)
{
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    return palette;
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    widget->setPalette(WithTextColour(widget->palette(), colour));
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, QRect twips,
                  const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(FromTwips(twips));
    // A label's few letters are all in its font: no fallback fonts to look up at start.
    QFont own = font;
    own.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    label->setFont(own);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    // On a window whose background is the button face, a label would otherwise draw in the
    // button-text colour.
    label->setForegroundRole(QPalette::WindowText);
    // Every label sits on a light picture.
    label->setPalette(WithTextColour(LightPalette(), colour));
    return label;
}
