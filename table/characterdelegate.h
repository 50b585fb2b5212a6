#pragma once

#include <QFont>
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

    // The size of every cell: room for the widest character and the code beneath it.
    QSize cellSize() const { return cell_; }

private:
    QFont character_;
    QFont code_;
    QFont mark_;
    int characterHeight_;
    QSize cell_;
};
