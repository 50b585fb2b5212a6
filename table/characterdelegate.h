#pragma once

#include <QFont>
#include <QList>
#include <QRawFont>
#include <QStyledItemDelegate>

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
    const QRawFont& characterFace() const { return characterFace_; }

    // The size of every cell: room for the widest character and the code beneath it.
    QSize cellSize() const { return cell_; }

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

    qreal characterPoints_ = 0;
    qreal codePoints_ = 0;
    // The cells' characters and the codes' digits as glyphs, looked up once: drawn as glyph
    // runs, the 224 cells need no text layout each.
    QRawFont characterFace_;
    QRawFont codeFace_;
    QRawFont narrowFace_; // the marks' face as first matched
    QRawFont markFace_;
    QList<Glyph> characters_;   // by code - 32; none for a mark or an undefined code
    QList<QList<Glyph>> marks_; // by code - 32; none but for a mark
    QList<Glyph> digits_;
    int characterHeight_;
    QSize cell_;
};
