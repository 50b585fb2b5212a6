#include "characterdelegate.h"

#include "charactermodel.h"
#include "codetable.h"
#include "fonts.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int padding = 3;
// Between a character and its code, so that descenders and the low line stay clear of it.
constexpr int gap = 2;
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

// The current cell's frame: the highlight where it stands out from the cells around
// (3 : 1), else the ink of the cell's text.
QColor FrameOn(const QColor& base, const QColor& highlight, const QColor& ink)
{
    return Contrast(highlight, base) >= 3 ? highlight : ink;
}

// The glyphs' advances in pixels, from the face's horizontal metrics ('hhea' and 'hmtx'
// tables): asking the font for them loads and hints each glyph, a third of the table's cost
// to open. Where the face lacks the tables, the font is asked.
QList<qreal> DesignAdvances(const QRawFont& face, const QList<quint32>& glyphs)
{
    const QByteArray hhea = face.fontTable("hhea"), hmtx = face.fontTable("hmtx");
    const int metrics = hhea.size() >= 36 ? qFromBigEndian<quint16>(hhea.constData() + 34) : 0;
    QList<qreal> advances;
    if (metrics <= 0 || hmtx.size() < 4 * metrics || face.unitsPerEm() <= 0) {
        for (const QPointF& advance : face.advancesForGlyphIndexes(glyphs))
            advances.append(advance.x());
        return advances;
    }
    // Glyphs past the last long metric advance as far as the last one.
    const qreal scale = face.pixelSize() / face.unitsPerEm();
    for (const quint32 glyph : glyphs) {
        const int entry = int(std::min<quint32>(glyph, quint32(metrics - 1)));
        advances.append(qFromBigEndian<quint16>(hmtx.constData() + 4 * entry) * scale);
    }
    return advances;
}

} // namespace

qreal CharacterDelegate::Advance(const QList<Glyph>& glyphs)
{
    qreal advance = 0;
    for (const Glyph& glyph : glyphs)
        advance += glyph.advance;
    return advance;
}

CharacterDelegate::CharacterDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    // The marks in the narrow face, matched once and resized as the fields' face is:
    // "NBSP" is the widest text of a cell at small sizes.
    QFont narrow = FieldFont(7.5);
    narrow.setStretch(QFont::SemiCondensed);
    narrowFace_ = QRawFont::fromFont(narrow);
}

void CharacterDelegate::SetSizes(qreal characterPoints, qreal codePoints)
{
    characterPoints_ = characterPoints;
    codePoints_ = codePoints;
}

QSize CharacterDelegate::cellSizeAt(qreal characterPoints, qreal codePoints) const
{
    return MeasuredAt(characterPoints, codePoints).cell;
}

const CharacterDelegate::Sized& CharacterDelegate::MeasuredAt(qreal characterPoints,
                                                              qreal codePoints) const
{
    const auto known = measured_.find({characterPoints, codePoints});
    if (known != measured_.end())
        return known->second;
    Sized& sized = measured_[{characterPoints, codePoints}];
    sized.characterFace = FieldFace(characterPoints);
    sized.codeFace = FieldFace(codePoints);
    sized.markFace = narrowFace_;
    sized.markFace.setPixelSize(sized.codeFace.pixelSize());
    // A text's glyphs with their advances from the face's metrics tables (asking the face
    // loads each glyph), or, for the marks, from the face as it draws: where the platform
    // narrows a face that has no narrow cut (Windows), its tables give the unnarrowed ones.
    const auto glyphsOf = [](const QRawFont& face, const QString& text, bool asDrawn) {
        const QList<quint32> indexes = face.glyphIndexesForString(text);
        QList<qreal> advances;
        if (asDrawn) {
            for (const QPointF& advance : face.advancesForGlyphIndexes(indexes))
                advances.append(advance.x());
        } else {
            advances = DesignAdvances(face, indexes);
        }
        QList<Glyph> glyphs;
        for (qsizetype i = 0; i < indexes.size(); ++i)
            glyphs.append({indexes[i], advances[i]});
        return glyphs;
    };
    QString characters;
    for (int value = CodeTable::firstCode; value <= CodeTable::lastCode; ++value) {
        const QString text = QString::fromStdString(CodeTable::CellText(value));
        const bool mark = CodeTable::IsMark(value);
        characters += mark || text.isEmpty() ? QChar(u' ') : text.front();
        sized.marks.append(mark ? glyphsOf(sized.markFace, text, true) : QList<Glyph>());
    }
    sized.characters = glyphsOf(sized.characterFace, characters, false);
    sized.digits = glyphsOf(sized.codeFace, u"0123456789"_s, false);

    // The widest code and the widest mark (in its box) as they are drawn.
    qreal width = sized.digits.value(2).advance + 2 * sized.digits.value(5).advance;
    for (const QList<Glyph>& mark : std::as_const(sized.marks))
        width = std::max(width, Advance(mark) + 2 * padding);
    qreal widest = 0;
    for (const Glyph& glyph : std::as_const(sized.characters))
        widest = std::max(widest, glyph.advance);
    // A glyph's ink may reach past its advance: the widest ones are measured as drawn.
    for (const Glyph& glyph : std::as_const(sized.characters)) {
        width = std::max(width, glyph.advance);
        if (glyph.advance > widest - 2)
            width = std::max(width, sized.characterFace.boundingRect(glyph.index).width() + 1);
    }
    sized.characterHeight = LineHeight(sized.characterFace);
    sized.cell = QSize(int(std::ceil(width)) + 2 * padding + 2,
                       sized.characterHeight + gap + LineHeight(sized.codeFace) + 2 * padding);
    return sized;
}

void CharacterDelegate::DrawGlyphs(QPainter* painter, const QRawFont& face,
                                   const QList<Glyph>& glyphs, qreal centreX, qreal baseline)
{
    QList<quint32> indexes;
    QList<QPointF> positions;
    qreal x = 0;
    for (const Glyph& glyph : glyphs) {
        indexes.append(glyph.index);
        positions.append({x, 0});
        x += glyph.advance;
    }
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter->drawGlyphRun(QPointF(std::round(centreX - x / 2), baseline), run);
}

QSize CharacterDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return cellSize();
}

void CharacterDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const Sized& sized = Current();
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    const bool undefined = index.data(CharacterModel::UndefinedRole).toBool();
    const int code = index.data(CharacterModel::CodeRole).toInt();
    const QPalette& palette = option.palette;
    // The current cell: the base tinted with the highlight and framed in it. Many schemes'
    // highlights are mid-tones on which neither light nor dark text reads well, so the text
    // stays on a lighter (or darker) tint of it.
    const QColor highlight = palette.color(group, QPalette::Highlight);
    const QColor ground = selected    ? Mix(palette.color(group, QPalette::Base), highlight, 0.3)
                          : undefined ? palette.color(group, QPalette::Window)
                                      : palette.color(group, QPalette::Base);
    const auto match = index.data(CharacterModel::MatchRole).value<CharacterModel::Match>();
    // A search marks the cells it found with a light tint of the highlight and dims the rest.
    const QColor plain = match == CharacterModel::Match::Found
                             ? Mix(palette.color(group, QPalette::Base), highlight, 0.12)
                             : ground;
    const QColor cellGround = selected ? ground : plain;
    QColor ink = selected || match == CharacterModel::Match::Found
                     ? InkOn(cellGround, palette, group)
                 : undefined ? palette.color(group, QPalette::WindowText)
                             : palette.color(group, QPalette::Text);
    if (match == CharacterModel::Match::NotFound && !selected)
        ink = Mix(ink, cellGround, 0.65);

    painter->save();
    painter->fillRect(option.rect, cellGround);
    const QColor frame = FrameOn(palette.color(group, QPalette::Base), highlight, ink);
    if (selected) {
        painter->setPen(QPen(frame, 2));
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    }
    painter->setPen(ink);
    const QRect inner = option.rect.adjusted(1, padding, -1, -padding);
    const QRect top(inner.left(), inner.top(), inner.width(), sized.characterHeight);
    const QRect bottom(inner.left(), top.bottom() + 1 + gap, inner.width(),
                       inner.bottom() - top.bottom() - gap);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (index.data(CharacterModel::MarkRole).toBool()) {
        const QList<Glyph>& mark = sized.marks.value(code - CodeTable::firstCode);
        const int height = LineHeight(sized.markFace);
        QRect box(0, 0, int(std::ceil(Advance(mark))) + 2 * padding, height + 2);
        box.moveCenter(top.center());
        DrawGlyphs(painter, sized.markFace, mark, QRectF(box).center().x(),
                   box.top() + 1 + qRound(sized.markFace.ascent()));
        QPen dashed(ink, 1, Qt::DashLine);
        painter->setPen(dashed);
        painter->drawRect(box);
        painter->setPen(ink);
    } else if (!text.isEmpty()) {
        DrawGlyphs(painter, sized.characterFace,
                   {sized.characters.value(code - CodeTable::firstCode)}, QRectF(top).center().x(),
                   top.top() + sized.characterFace.ascent());
    }
    QList<Glyph> digits;
    for (const QChar digit : QString::number(code))
        digits.append(sized.digits.value(digit.digitValue()));
    DrawGlyphs(painter, sized.codeFace, digits, QRectF(bottom).center().x(),
               bottom.top() + sized.codeFace.ascent());
    if (option.state & QStyle::State_HasFocus) {
        // The current cell: a dotted frame in the text's colour inside the cell, cut into the
        // cell's frame where that is in the text's colour too.
        painter->setPen(QPen(selected && frame == ink ? cellGround : ink, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}
