#pragma once

#include "fieldmodel.h"

#include <QList>
#include <QRawFont>
#include <QStyledItemDelegate>
#include <map>
#include <utility>

// Draws a cell of the character table: its character large in the fields' face, its decimal
// code small beneath it; a character that draws nothing as a short mark in a dashed box; an
// undefined code on the window's ground with its code alone. Colours come from the view's
// palette (the desktop's scheme): text on base; the current cell on a tint of the highlight,
// framed in it.
class CharacterDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CharacterDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The sizes in points of the characters and of the codes beneath them: the fields' size
    // and 7.5 pt unless set.
    void SetSizes(qreal characterPoints, qreal codePoints);

    // The face of the cells' characters.
    const QRawFont& characterFace() const { return Current().characterFace; }

    // The size of every cell: room for the widest character and the code beneath it.
    QSize cellSize() const { return Current().cell; }
    // The cells' size at other sizes, the delegate's own unchanged.
    QSize cellSizeAt(qreal characterPoints, qreal codePoints) const;

private:
    // One glyph of a face and how far it advances.
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
    };
    // How far glyphs side by side reach.
    static qreal Advance(const QList<Glyph>& glyphs);
    // Draws glyphs of a face side by side, their run centred on centreX, on the baseline.
    static void DrawGlyphs(QPainter* painter, const QRawFont& face, const QList<Glyph>& glyphs,
                           qreal centreX, qreal baseline);

    // The cells' characters and the codes' digits as glyphs, looked up once for a size: drawn
    // as glyph runs, the 224 cells need no text layout each.
    struct Sized {
        QRawFont characterFace;
        QRawFont codeFace;
        QRawFont markFace;
        QList<Glyph> characters;   // by code - 32; none for a mark or an undefined code
        QList<QList<Glyph>> marks; // by code - 32; none but for a mark
        QList<Glyph> digits;
        int characterHeight = 0;
        QSize cell;
    };
    // The cells at a size, measured once: the table measures several sizes before it takes
    // one.
    const Sized& MeasuredAt(qreal characterPoints, qreal codePoints) const;
    const Sized& Current() const { return MeasuredAt(characterPoints_, codePoints_); }

    qreal characterPoints_ = fieldFontPoints;
    qreal codePoints_ = 7.5;
    QRawFont narrowFace_; // the marks' face as first matched
    mutable std::map<std::pair<qreal, qreal>, Sized> measured_;
};
