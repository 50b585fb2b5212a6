#include "characterdelegate.h"

#include "charactermodel.h"
#include "codetable.h"
#include "fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int padding = 3;

QFont Face(qreal points)
{
    // The code page's characters are all in the face: no fallback font is searched.
    QFont font = NamedFont(u"Verdana"_s, points, false);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

double Luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double first = Luminance(a), second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor Mix(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

// Of the colours the palette offers for text, the one that reads best on ground.
QColor InkOn(const QColor& ground, const QPalette& palette, QPalette::ColorGroup group)
{
    QColor best = palette.color(group, QPalette::Text);
    for (const QColor& other :
         {palette.color(group, QPalette::HighlightedText), QColor(Qt::black), QColor(Qt::white)}) {
        if (Contrast(best, ground) < 4.5 && Contrast(other, ground) > Contrast(best, ground))
            best = other;
    }
    return best;
}

} // namespace

CharacterDelegate::CharacterDelegate(QObject* parent)
    : QStyledItemDelegate(parent), character_(Face(15)), code_(Face(7.5)), mark_(Face(7.5))
{
    const QFontMetrics character(character_), code(code_), mark(mark_);
    int width =
        std::max(code.horizontalAdvance(u"255"_s), mark.horizontalAdvance(u"NBSP"_s) + 2 * padding);
    for (int value = CodeTable::firstCode; value <= CodeTable::lastCode; ++value) {
        if (!CodeTable::IsMark(value)) {
            const QString text = QString::fromStdString(CodeTable::CellText(value));
            width = std::max(
                {width, character.horizontalAdvance(text), character.boundingRect(text).width()});
        }
    }
    characterHeight_ = character.height();
    cell_ = QSize(width + 2 * padding + 2, characterHeight_ + code.height() + 2 * padding);
}

QSize CharacterDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return cell_;
}

void CharacterDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    const bool undefined = index.data(CharacterModel::UndefinedRole).toBool();
    const QPalette& palette = option.palette;
    // The current cell: the base tinted with the highlight and framed in it. Many schemes'
    // highlights are mid-tones on which neither light nor dark text reads well, so the text
    // stays on a lighter (or darker) tint of it.
    const QColor highlight = palette.color(group, QPalette::Highlight);
    const QColor ground = selected    ? Mix(palette.color(group, QPalette::Base), highlight, 0.3)
                          : undefined ? palette.color(group, QPalette::Window)
                                      : palette.color(group, QPalette::Base);
    const QColor ink = selected    ? InkOn(ground, palette, group)
                       : undefined ? palette.color(group, QPalette::WindowText)
                                   : palette.color(group, QPalette::Text);

    painter->save();
    painter->fillRect(option.rect, ground);
    if (selected) {
        painter->setPen(QPen(highlight, 2));
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    }
    painter->setPen(ink);
    const QRect inner = option.rect.adjusted(1, padding, -1, -padding);
    const QRect top(inner.left(), inner.top(), inner.width(), characterHeight_);
    const QRect bottom(inner.left(), top.bottom() + 1, inner.width(),
                       inner.bottom() - top.bottom());
    const QString text = index.data(Qt::DisplayRole).toString();
    if (index.data(CharacterModel::MarkRole).toBool()) {
        painter->setFont(mark_);
        const QFontMetrics metrics(mark_);
        QRect box(0, 0, metrics.horizontalAdvance(text) + 2 * padding, metrics.height() + 2);
        box.moveCenter(top.center());
        painter->drawText(box, Qt::AlignCenter, text);
        QPen dashed(ink, 1, Qt::DashLine);
        painter->setPen(dashed);
        painter->drawRect(box);
        painter->setPen(ink);
    } else if (!text.isEmpty()) {
        painter->setFont(character_);
        painter->drawText(top, Qt::AlignCenter, text);
    }
    painter->setFont(code_);
    painter->drawText(bottom, Qt::AlignHCenter | Qt::AlignTop,
                      QString::number(index.data(CharacterModel::CodeRole).toInt()));
    if (option.state & QStyle::State_HasFocus) {
        // The current cell: a frame in the text's colour inside the cell.
        painter->setPen(QPen(ink, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}
