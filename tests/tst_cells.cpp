#include "codepage1250.h"
#include "colourschemes.h"
#include "fonts.h"
#include "form3.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// How far a picture is from the ground towards the ink at each pixel, 0 to 255: what a
// drawing covers, whatever colours it is drawn in.
class Coverage {
public:
    Coverage() = default;
    Coverage(const QImage& image, const QColor& ground, const QColor& ink)
        : width_(image.width()), height_(image.height()), values_(size_t(width_ * height_))
    {
        const double axis[3] = {ink.redF() - ground.redF(), ink.greenF() - ground.greenF(),
                                ink.blueF() - ground.blueF()};
        const double length = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                const double along = ((pixel.redF() - ground.redF()) * axis[0] +
                                      (pixel.greenF() - ground.greenF()) * axis[1] +
                                      (pixel.blueF() - ground.blueF()) * axis[2]) /
                                     length;
                values_[size_t(y * width_ + x)] = quint8(std::clamp(along, 0.0, 1.0) * 255 + 0.5);
                ink_ += values_[size_t(y * width_ + x)];
            }
        }
    }

    int width() const { return width_; }
    int height() const { return height_; }
    int at(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width_ || y >= height_ ? 0 : values_[size_t(y * width_ + x)];
    }
    // All the ink: the sum of the coverage.
    long ink() const { return ink_; }
    // The part of the picture from row top to row bottom (exclusive).
    Coverage rows(int top, int bottom) const { return part(QRect(0, top, width_, bottom - top)); }
    Coverage part(const QRect& area) const
    {
        Coverage part;
        part.width_ = area.width();
        part.height_ = area.height();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                part.values_.push_back(quint8(at(x, y)));
                part.ink_ += at(x, y);
            }
        }
        return part;
    }
    // The smallest rectangle that holds every pixel covered more than half.
    QRect inked() const
    {
        QRect box;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (at(x, y) > 127)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    // How much two pictures of the same size differ, the other moved by up to reach pixels in
    // each direction to where it fits best: the coverage that one has and the other has not.
    // Gives up (returning more than limit) once the difference passes limit.
    long distance(const Coverage& other, int reach = 2,
                  long limit = std::numeric_limits<long>::max()) const
    {
        Q_ASSERT(other.width_ == width_ && other.height_ == height_);
        // The other picture on a margin of nothing, so that it can move by reach.
        const int stride = width_ + 2 * reach;
        std::vector<int> padded(size_t(stride * (height_ + 2 * reach)));
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x)
                padded[size_t((y + reach) * stride + x + reach)] = other.at(x, y);
        }
        long best = std::numeric_limits<long>::max();
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                long difference = 0;
                long seen = 0; // the other's ink inside this picture
                for (int y = 0; y < height_ && difference <= std::min(best, limit); ++y) {
                    const quint8* mine = &values_[size_t(y * width_)];
                    const int* theirs = &padded[size_t((y + dy + reach) * stride + dx + reach)];
                    for (int x = 0; x < width_; ++x) {
                        difference += std::abs(mine[x] - theirs[x]);
                        seen += theirs[x];
                    }
                }
                if (difference <= std::min(best, limit))
                    best = std::min(best, difference + (other.ink() - seen));
            }
        }
        return best;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<quint8> values_;
    long ink_ = 0;
};

// A drawing to compare with: its name and the drawing at a few offsets of a fraction of a
// pixel, since text may land between pixels.
struct Reference {
    QString name;
    std::vector<Coverage> drawings;
};

long Distance(const Coverage& drawn, const Reference& reference, long limit)
{
    long least = limit + 1;
    for (const Coverage& drawing : reference.drawings) {
        // The difference in ink is as far as two pictures can be at least.
        if (std::abs(drawn.ink() - drawing.ink()) <= std::min(least, limit))
            least = std::min(least, drawn.distance(drawing, 2, std::min(least, limit)));
    }
    return least;
}

// "" where a drawing is nearest to the first reference (its own) and near it, else the name
// of the reference that it is nearest to, or a note that it is near none.
QString Unlike(const Coverage& drawn, const std::vector<const Reference*>& references)
{
    const Reference& own = *references.front();
    const long distance = Distance(drawn, own, std::numeric_limits<long>::max() - 1);
    QString nearest;
    long least = distance;
    for (size_t i = 1; i < references.size(); ++i) {
        const long other = Distance(drawn, *references[i], least);
        if (other <= least) {
            least = other;
            nearest = references[i]->name;
        }
    }
    const long ink = own.drawings.front().ink();
    if (nearest.isEmpty() && distance * 4 > ink)
        nearest = u"none of them (%1 off its %2)"_s.arg(distance).arg(ink);
    return nearest;
}

// The codes whose character draws nothing, with the abbreviation that stands for it.
const std::pair<int, QString> marks[] = {
    {32, u"SP"_s}, {127, u"DEL"_s}, {160, u"NBSP"_s}, {173, u"SHY"_s}};
const int undefinedCodes[] = {129, 131, 136, 144, 152};

QString MarkOf(int code)
{
    for (const auto& [marked, text] : marks) {
        if (marked == code)
            return text;
    }
    return {};
}

bool IsUndefined(int code)
{
    return std::find(std::begin(undefinedCodes), std::end(undefinedCodes), code) !=
           std::end(undefinedCodes);
}

QString CharacterOf(int code)
{
    const char32_t character = CodePointOf1250(static_cast<unsigned char>(code));
    return QString::fromUcs4(&character, 1);
}

} // namespace

// What each cell of the character table draws, read from the grid's pixels and compared with
// drawings of the expected characters and codes in the fields' face.
class TestCells : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void cellsDrawTheirCharacterAndCode();
    void marksAreAbbreviationsInADashedBox_data();
    void marksAreAbbreviationsInADashedBox();
    void currentCellIsTintedAndFramed_data();
    void currentCellIsTintedAndFramed();

private:
    QTableView* grid() const { return table_->findChild<QTableView*>(u"grid"_s); }
    QRect cellRect(int code) const
    {
        return grid()->visualRect(grid()->model()->index((code - 32) / 16, code % 16));
    }
    QImage cell(int code) const { return grid()->viewport()->grab(cellRect(code)).toImage(); }
    // A cell's part as it covers the ground of a defined code (base) or an undefined one.
    Coverage covered(const QImage& image, const QRect& part, bool undefined = false) const
    {
        const QPalette palette = grid()->palette();
        return undefined
                   ? Coverage(image, palette.color(QPalette::Window),
                              palette.color(QPalette::WindowText))
                         .part(part)
                   : Coverage(image, palette.color(QPalette::Base), palette.color(QPalette::Text))
                         .part(part);
    }
    // Text drawn in a cell-sized picture with QPainter::drawText, in area with alignment, and
    // compared in part.
    Reference reference(const QString& name, const QString& text, const QFont& font,
                        const QRect& area, Qt::Alignment alignment, const QRect& part) const;

    Form3* table_ = nullptr;
    QSize size_;
    QRect characterArea_; // where a cell's character goes, as high as its face's lines
    QRect upper_;         // the part of a cell with the character, above its code
    QRect lower_;         // the part with the code
};

void TestCells::initTestCase()
{
    RegisterFonts();
    table_ = new Form3;
    table_->show();
    QVERIFY(QTest::qWaitForWindowExposed(table_));
    QCOMPARE(table_->CurrentCode(), -1);
    size_ = cellRect(32).size();
    // The character below the cell's top margin, a line of its face high; its code beneath.
    characterArea_ = QRect(0, 3, size_.width(), QFontMetrics(FieldFont()).height());
    upper_ = QRect(0, 0, size_.width(), characterArea_.bottom() + 2);
    lower_ = QRect(0, upper_.bottom() + 1, size_.width(), size_.height() - upper_.height());
}

void TestCells::cleanupTestCase()
{
    delete table_;
}

void TestCells::cleanup()
{
    QApplication::setPalette(QPalette());
    QCoreApplication::processEvents();
    grid()->selectionModel()->clear(); // no current cell
}

Reference TestCells::reference(const QString& name, const QString& text, const QFont& font,
                               const QRect& area, Qt::Alignment alignment, const QRect& part) const
{
    const QPalette palette = grid()->palette();
    const QColor base = palette.color(QPalette::Base), ink = palette.color(QPalette::Text);
    Reference reference{name, {}};
    for (const qreal offset : {0.0, 0.25, 0.5, 0.75}) {
        QImage image(size_, QImage::Format_RGB32);
        image.fill(base);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(area).translated(offset, 0), int(alignment), text);
        painter.end();
        reference.drawings.push_back(Coverage(image, base, ink).part(part));
    }
    return reference;
}

void TestCells::cellsDrawTheirCharacterAndCode()
{
    const QPalette palette = grid()->palette();
    const QFont font = FieldFont(), codeFont = FieldFont(7.5);
    const auto boldFace = [](QFont font) {
        font.setBold(true);
        return font;
    };
    const QRect codeArea = lower_.adjusted(0, 1, 0, 0);
    const auto character = [&](const QString& name, const QString& text, const QFont& face) {
        return reference(name, text, face, characterArea_, Qt::AlignCenter, upper_);
    };
    const auto code = [&](const QString& name, int code, const QFont& face) {
        return reference(name, QString::number(code), face, codeArea,
                         Qt::AlignHCenter | Qt::AlignTop, lower_);
    };
    QImage blank(size_, QImage::Format_RGB32);
    blank.fill(palette.color(QPalette::Base));

    // Every character that a cell shows, glyph 0 of the face (what a missing glyph draws) and
    // nothing; every code and nothing.
    std::vector<Reference> characters, codes;
    for (int value = 32; value <= 255; ++value) {
        codes.push_back(code(QString::number(value), value, codeFont));
        if (MarkOf(value).isEmpty() && !IsUndefined(value))
            characters.push_back(
                character(u"'"_s + CharacterOf(value) + u"'"_s, CharacterOf(value), font));
    }
    QImage notdef = blank;
    {
        QPainter painter(&notdef);
        painter.setPen(palette.color(QPalette::Text));
        QGlyphRun run;
        run.setRawFont(QRawFont::fromFont(font));
        run.setGlyphIndexes({0});
        run.setPositions({QPointF(0, 0)});
        painter.drawGlyphRun(
            QPointF(size_.width() / 3, characterArea_.top() + QFontMetricsF(font).ascent()), run);
    }
    characters.push_back({u"glyph 0"_s, {covered(notdef, upper_)}});
    characters.push_back({u"nothing"_s, {covered(blank, upper_)}});
    codes.push_back({u"nothing"_s, {covered(blank, lower_)}});

    // Each part of a cell is nearest to its own reference, before every other reference. Its
    // drawing in bold is nearer for a few thin shapes ('=' where the hinting makes both bars
    // one pixel thick), for all of them where the cells are drawn in bold.
    QStringList wrong, bold;
    int parts = 0;
    const auto check = [&](int value, const QString& part, const Coverage& drawn,
                           const std::vector<Reference>& all, const QString& own,
                           const std::optional<Reference>& inBold) {
        std::vector<const Reference*> references = {nullptr};
        for (const Reference& other : all)
            (other.name == own ? references.front() : references.emplace_back()) = &other;
        const QString unlike = Unlike(drawn, references);
        if (!unlike.isEmpty())
            wrong << u"%1's %2 %3 looks like %4"_s.arg(value).arg(part, own, unlike);
        if (inBold) {
            ++parts;
            if (Unlike(drawn, {references.front(), &*inBold}) == inBold->name)
                bold << u"%1's %2"_s.arg(value).arg(part);
        }
    };
    for (int value = 32; value <= 255; ++value) {
        const QImage drawn = cell(value);
        const bool undefined = IsUndefined(value);
        if (undefined) {
            check(value, u"character"_s, covered(drawn, upper_, true), characters, u"nothing"_s,
                  std::nullopt);
        } else if (MarkOf(value).isEmpty()) {
            const QString own = u"'"_s + CharacterOf(value) + u"'"_s;
            check(value, u"character"_s, covered(drawn, upper_), characters, own,
                  character(u"bold"_s, CharacterOf(value), boldFace(font)));
        }
        // An undefined code shows its code alone, on the window's ground.
        check(value, u"code"_s, covered(drawn, lower_, undefined), codes, QString::number(value),
              code(u"bold"_s, value, boldFace(codeFont)));
    }
    QVERIFY2(bold.size() * 20 < parts,
             qPrintable(u"%1 of %2 look bold: "_s.arg(bold.size()).arg(parts) +
                        bold.mid(0, 6).join(u", "_s)));
    QVERIFY2(wrong.isEmpty(),
             qPrintable(wrong.mid(0, 6).join(u"; "_s) + u" (%1 in all)"_s.arg(wrong.size())));
}

void TestCells::marksAreAbbreviationsInADashedBox_data()
{
    QTest::addColumn<int>("code");
    for (const auto& [code, mark] : marks)
        QTest::addRow("%d %s", code, qPrintable(mark)) << code;
}

void TestCells::marksAreAbbreviationsInADashedBox()
{
    QFETCH(int, code);

    const Coverage drawn = covered(cell(code), upper_);

    // The box: the inked rectangle around the abbreviation, its edges dashed: inked for the
    // most part, with gaps.
    const QRect box = drawn.inked();
    QVERIFY2(box.width() > 10 && box.height() > 6,
             qPrintable(u"inked %1 × %2"_s.arg(box.width()).arg(box.height())));
    const auto edge = [&](QPoint from, QPoint step, int length) {
        int inked = 0, gaps = 0;
        bool before = true;
        for (int i = 0; i < length; ++i) {
            const QPoint at = from + i * step;
            const bool covered = drawn.at(at.x(), at.y()) > 127;
            inked += covered;
            gaps += before && !covered;
            before = covered;
        }
        return std::pair(double(inked) / length, gaps);
    };
    const std::pair<QString, std::pair<double, int>> edges[] = {
        {u"top"_s, edge(box.topLeft(), {1, 0}, box.width())},
        {u"bottom"_s, edge(box.bottomLeft(), {1, 0}, box.width())},
        {u"left"_s, edge(box.topLeft(), {0, 1}, box.height())},
        {u"right"_s, edge(box.topRight(), {0, 1}, box.height())},
    };
    for (const auto& [name, share] : edges) {
        const auto [inked, gaps] = share;
        QVERIFY2(
            inked >= 0.5 && inked <= 0.85 && gaps >= 1,
            qPrintable(
                u"%1 edge: %2 % inked, %3 gaps"_s.arg(name).arg(qRound(inked * 100)).arg(gaps)));
    }
    // Inside it, clear of its edges, the abbreviation in the regular weight of the code's
    // face.
    const QRect inside = box.adjusted(1, 1, -1, -1);
    const QRect letters = drawn.part(inside).inked().translated(inside.topLeft());
    QVERIFY(!letters.isEmpty());
    QVERIFY2(inside.adjusted(1, 1, -1, -1).contains(letters),
             qPrintable(u"the letters reach the box's edge"_s));
    // The marks are in the narrow face of the codes' size.
    QFont font = FieldFont(7.5);
    font.setStretch(QFont::SemiCondensed);
    std::vector<Reference> references = {
        reference(MarkOf(code), MarkOf(code), font, characterArea_, Qt::AlignCenter, inside)};
    for (const auto& [other, mark] : marks) {
        if (other != code)
            references.push_back(
                reference(mark, mark, font, characterArea_, Qt::AlignCenter, inside));
    }
    font.setBold(true);
    references.push_back(reference(u"its bold drawing"_s, MarkOf(code), font, characterArea_,
                                   Qt::AlignCenter, inside));
    std::vector<const Reference*> order;
    for (const Reference& reference : references)
        order.push_back(&reference);
    const QString unlike = Unlike(drawn.part(inside), order);
    QVERIFY2(unlike.isEmpty(), qPrintable(MarkOf(code) + u" looks like "_s + unlike));
}

void TestCells::currentCellIsTintedAndFramed_data()
{
    QTest::addColumn<QString>("scheme");
    for (const QString& scheme :
         {u"Qt's own"_s, u"dark"_s, u"light"_s, u"high contrast"_s, u"grey text, navy highlight"_s})
        QTest::newRow(qPrintable(scheme)) << scheme;
}

void TestCells::currentCellIsTintedAndFramed()
{
    QFETCH(QString, scheme);

    if (scheme != u"Qt's own"_s)
        QApplication::setPalette(Scheme(scheme));
    QCoreApplication::processEvents(); // the widgets take the scheme
    const QPalette palette = grid()->palette();
    const QColor base = palette.color(QPalette::Base);
    const QColor highlight = palette.color(QPalette::Highlight);
    table_->ShowCode(232);
    grid()->clearFocus();
    const QImage unfocused = cell(232);
    const int right = unfocused.width() - 1, bottom = unfocused.height() - 1;

    // The ground: a light tint of the highlight over the base, on which the text reads.
    const QColor ground = Ground(unfocused);
    const auto share = [&](const QColor& colour) {
        const double axis[3] = {highlight.redF() - base.redF(), highlight.greenF() - base.greenF(),
                                highlight.blueF() - base.blueF()};
        return ((colour.redF() - base.redF()) * axis[0] +
                (colour.greenF() - base.greenF()) * axis[1] +
                (colour.blueF() - base.blueF()) * axis[2]) /
               (axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    };
    QVERIFY2(share(ground) >= 0.15 && share(ground) <= 0.5,
             qPrintable(u"ground %1 between base %2 and highlight %3: %4"_s.arg(
                 ground.name(), base.name(), highlight.name(), QString::number(share(ground)))));

    // Framed in the highlight where it stands out from the cells around (3 : 1), else in a
    // colour that does: the two outermost rings of pixels, but for the corners.
    const QColor frame =
        Contrast(highlight, base) >= 3 ? highlight : unfocused.pixelColor(1, bottom / 2);
    QVERIFY2(Contrast(frame, base) >= 3, qPrintable(frame.name() + u" on "_s + base.name()));
    QStringList offFrame;
    for (int y = 0; y <= bottom; ++y) {
        for (int x = 0; x <= right; ++x) {
            const int fromEdge = std::min({x, y, right - x, bottom - y});
            const bool corner = (x == 0 || x == right) && (y == 0 || y == bottom);
            if (fromEdge < 2 && !corner && Contrast(unfocused.pixelColor(x, y), frame) > 1.1)
                offFrame << u"%1,%2"_s.arg(x).arg(y);
        }
    }
    QVERIFY2(offFrame.isEmpty(),
             qPrintable(u"%1 pixels not the frame's colour: "_s.arg(offFrame.size()) +
                        offFrame.mid(0, 8).join(u' ')));

    // The ink: what the character is drawn in, read well on the ground.
    QColor ink = ground;
    for (int y = 2; y <= upper_.bottom(); ++y) {
        for (int x = 2; x < right - 1; ++x) {
            if (Contrast(unfocused.pixelColor(x, y), ground) > Contrast(ink, ground))
                ink = unfocused.pixelColor(x, y);
        }
    }
    QVERIFY2(Contrast(ink, ground) >= 4.5,
             qPrintable(u"%1 on %2"_s.arg(ink.name(), ground.name())));
    if (scheme == u"grey text, navy highlight"_s) // the scheme's own text would not read
        QVERIFY(Contrast(palette.color(QPalette::Text), ground) < 4.5);

    // With the focus, a dotted frame one pixel inside the cell, in the ink, or in the ground
    // where the frame is in the ink; nothing else changes.
    const QColor dot = Contrast(frame, ink) < 1.2 ? ground : ink;
    grid()->setFocus();
    QTRY_VERIFY(grid()->hasFocus());
    const QImage focused = cell(232);
    int dots = 0;
    QStringList elsewhere;
    for (int y = 0; y <= bottom; ++y) {
        for (int x = 0; x <= right; ++x) {
            if (focused.pixel(x, y) == unfocused.pixel(x, y))
                continue;
            const bool onRing = ((x == 1 || x == right - 1) && y >= 1 && y <= bottom - 1) ||
                                ((y == 1 || y == bottom - 1) && x >= 1 && x <= right - 1);
            if (onRing && Contrast(focused.pixelColor(x, y), dot) < 1.2)
                ++dots;
            else
                elsewhere << u"%1,%2"_s.arg(x).arg(y);
        }
    }
    const int ring = 2 * (right - 1) + 2 * (bottom - 1);
    QVERIFY2(elsewhere.isEmpty(), qPrintable(u"changed at "_s + elsewhere.mid(0, 10).join(u' ')));
    QVERIFY2(dots >= ring / 4 && dots <= ring * 3 / 4,
             qPrintable(u"%1 dots on a ring of %2"_s.arg(dots).arg(ring)));
}

QTEST_MAIN(TestCells)
#include "tst_cells.moc"
