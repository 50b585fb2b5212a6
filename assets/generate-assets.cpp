// Draws the program's pictures: the watermark behind the main window, the program icon (an
// ICO with a 2-colour and a 16-colour image at 32 px and the smoothed drawing at 16, 24, 48,
// 64 and 256 px, a PNG of the 16-colour image, and larger PNGs for desktop menus), the "?"
// button and the picture of the installer's welcome and finish pages (a BMP, as NSIS reads). Run it
// through scripts/generate-assets.sh; its output is committed beside it.

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The 16 colours of the standard Windows palette.
const QList<QRgb> windows16 = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

QFont PixelFont(const QString& family, int pixels, bool bold, bool antialias)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

const QStringList croatianAlphabet = {
    u"A"_s, u"B"_s, u"C"_s, u"Č"_s, u"Ć"_s, u"D"_s, u"Dž"_s, u"Đ"_s, u"E"_s, u"F"_s,
    u"G"_s, u"H"_s, u"I"_s, u"J"_s, u"K"_s, u"L"_s, u"Lj"_s, u"M"_s, u"N"_s, u"Nj"_s,
    u"O"_s, u"P"_s, u"R"_s, u"S"_s, u"Š"_s, u"T"_s, u"U"_s,  u"V"_s, u"Z"_s, u"Ž"_s,
};

// Rows of very light grey serif capitals on white; rows from A alternate with rows from L.
// At scale 2 the same rows are drawn with twice the pixels, for screens at twice the density.
QImage Background(QSize size, int scale)
{
    QImage image(size * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    painter.setFont(PixelFont(u"DejaVu Serif"_s, 19, false, true));
    painter.setPen(QColor(234, 234, 234));
    const QFontMetrics metrics = painter.fontMetrics();
    const int rowHeight = 25;
    const int fromL = croatianAlphabet.indexOf(u"L"_s);
    for (int row = 0; row * rowHeight < size.height(); ++row) {
        int letter = row % 2 == 0 ? 0 : fromL;
        int x = 4;
        const int baseline = row * rowHeight + 20;
        while (x < size.width()) {
            const QString& text = croatianAlphabet[letter];
            painter.drawText(x, baseline, text);
            x += metrics.horizontalAdvance(text) + 9;
            letter = (letter + 1) % croatianAlphabet.size();
        }
    }
    return image;
}

// A blue "A" at the bottom left, a grey "C" at the bottom right and a red "65" above them,
// each with a darker shadow. The images of the palette (32 px, and its double) are drawn
// without anti-aliasing (all black where monochrome); the others are smoothed.
QImage Icon(int size, bool monochrome, bool smooth)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    painter.scale(size / 32.0, size / 32.0);
    const auto glyph = [&](const QString& text, const QFont& font, QPoint at, QRgb colour,
                           QRgb shadow) {
        painter.setFont(font);
        painter.setPen(QColor(monochrome ? qRgb(0, 0, 0) : shadow));
        painter.drawText(at + QPoint(1, 1), text);
        painter.setPen(QColor(monochrome ? qRgb(0, 0, 0) : colour));
        painter.drawText(at, text);
    };
    const QFont letters = PixelFont(u"DejaVu Sans"_s, 19, true, smooth);
    glyph(u"65"_s, PixelFont(u"DejaVu Sans"_s, 14, true, smooth), {5, 12}, qRgb(255, 0, 0),
          qRgb(128, 0, 0));
    glyph(u"A"_s, letters, {0, 30}, qRgb(0, 0, 255), qRgb(0, 0, 128));
    glyph(u"C"_s, letters, {16, 30}, qRgb(128, 128, 128), qRgb(0, 0, 0));
    return image;
}

// The picture on the left of the installer's welcome and finish pages, 164 x 314 px at scale
// 1 as NSIS's Modern UI places it: the background's rows of letters with the icon's drawing
// at 128 px in the upper half.
QImage WizardPicture(int scale)
{
    QImage image = Background({164, 314}, scale);
    QPainter painter(&image);
    painter.drawImage(QPoint(18, 64) * scale, Icon(128 * scale, false, true));
    return image;
}

// Maps each opaque pixel to the nearest colour of palette; transparent ones to index 0 of
// a table whose first entry is transparent.
QImage ToIndexed(const QImage& image, const QList<QRgb>& palette)
{
    QImage indexed(image.size(), QImage::Format_Indexed8);
    QList<QRgb> table = {qRgba(0, 0, 0, 0)};
    table += palette;
    indexed.setColorTable(table);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            int best = 0;
            if (qAlpha(pixel) >= 128) {
                int bestDistance = INT_MAX;
                for (int i = 0; i < palette.size(); ++i) {
                    const int dr = qRed(pixel) - qRed(palette[i]);
                    const int dg = qGreen(pixel) - qGreen(palette[i]);
                    const int db = qBlue(pixel) - qBlue(palette[i]);
                    const int distance = dr * dr + dg * dg + db * db;
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = i + 1;
                    }
                }
            }
            indexed.setPixel(x, y, best);
        }
    }
    return indexed;
}

// One image of an ICO file: a bottom-up DIB of the given depth with its palette, then the
// 1-bit mask of transparent pixels.
QByteArray IcoImage(const QImage& indexed, const QList<QRgb>& palette, int bits)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const int size = indexed.width();
    const int rowBytes = ((size * bits + 31) / 32) * 4;
    const int maskBytes = ((size + 31) / 32) * 4;
    out << quint32(40) << qint32(size) << qint32(2 * size) << quint16(1) << quint16(bits)
        << quint32(0) << quint32((rowBytes + maskBytes) * size) << qint32(0) << qint32(0)
        << quint32(palette.size()) << quint32(0);
    for (const QRgb colour : palette)
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(rowBytes, 0);
        for (int x = 0; x < size; ++x) {
            const int index = indexed.pixelIndex(x, y);
            const int value = index == 0 ? 0 : index - 1;
            const int bit = x * bits;
            row[bit / 8] = char(row[bit / 8] | (value << (8 - bits - bit % 8)));
        }
        out.writeRawData(row.constData(), row.size());
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskBytes, 0);
        for (int x = 0; x < size; ++x) {
            if (indexed.pixelIndex(x, y) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.writeRawData(row.constData(), row.size());
    }
    return data;
}

// One true-colour image of an ICO file: a bottom-up 32-bit DIB with its alpha channel, then
// the 1-bit mask of the fully transparent pixels, which older readers use.
QByteArray IcoTrueColourImage(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const int size = argb.width();
    const int maskBytes = ((size + 31) / 32) * 4;
    out << quint32(40) << qint32(size) << qint32(2 * size) << quint16(1) << quint16(32)
        << quint32(0) << quint32((4 * size + maskBytes) * size) << qint32(0) << qint32(0)
        << quint32(0) << quint32(0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const QRgb p = argb.pixel(x, y);
            out << quint8(qBlue(p)) << quint8(qGreen(p)) << quint8(qRed(p)) << quint8(qAlpha(p));
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskBytes, 0);
        for (int x = 0; x < size; ++x) {
            if (qAlpha(argb.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.writeRawData(row.constData(), row.size());
    }
    return data;
}

// The 256 px image as Windows Vista and later read it: a PNG inside the ICO.
QByteArray IcoPngImage(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return data;
}

struct IcoEntry {
    QByteArray data;
    int size;
    int bits;
};

bool WriteIco(const QString& path, const QList<IcoEntry>& images)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = 6 + 16 * images.size();
    for (const IcoEntry& image : images) {
        // A size of 256 is written as 0; so is the colour count of images without a palette.
        const quint8 side = image.size >= 256 ? 0 : quint8(image.size);
        out << side << side << quint8(image.bits < 8 ? 1 << image.bits : 0) << quint8(0)
            << quint16(1) << quint16(image.bits) << quint32(image.data.size()) << quint32(offset);
        offset += image.data.size();
    }
    for (const IcoEntry& image : images)
        out.writeRawData(image.data.constData(), image.data.size());
    return out.status() == QDataStream::Ok;
}

// A glossy blue round button with a white question mark and a soft light rim, 24 px at
// scale 1, drawn four times larger and scaled down for smooth edges, then reduced to at
// most 256 colours.
QImage QuestionButton(int scale)
{
    QImage large(96 * scale, 96 * scale, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    QPainter painter(&large);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(190, 215, 250));
    painter.drawEllipse(QPointF(48, 48), 46, 46);
    QRadialGradient body(QPointF(38, 32), 60);
    body.setColorAt(0, QColor(110, 175, 255));
    body.setColorAt(0.6, QColor(25, 90, 215));
    body.setColorAt(1, QColor(10, 40, 140));
    painter.setBrush(body);
    painter.drawEllipse(QPointF(48, 48), 41, 41);
    QLinearGradient gloss(0, 10, 0, 50);
    gloss.setColorAt(0, QColor(255, 255, 255, 190));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(gloss);
    painter.drawEllipse(QRectF(20, 10, 56, 38));
    painter.setFont(PixelFont(u"DejaVu Sans"_s, 62, true, true));
    painter.setPen(QColor(10, 35, 110, 150));
    painter.drawText(QRect(2, 4, 96, 96), Qt::AlignCenter, u"?"_s);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 2, 96, 96), Qt::AlignCenter, u"?"_s);
    painter.end();

    const QImage small =
        large.scaled(24 * scale, 24 * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);
    // Edge pixels are blended onto white, the light ground they stand on.
    QImage opaque(small.size(), QImage::Format_ARGB32);
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            const QRgb p = small.pixel(x, y);
            const int a = qAlpha(p);
            const auto blend = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
            opaque.setPixel(x, y,
                            a < 40 ? qRgba(0, 0, 0, 0)
                                   : qRgb(blend(qRed(p)), blend(qGreen(p)), blend(qBlue(p))));
        }
    }
    // The fewest bits dropped from each channel that leave at most 255 colours.
    for (int dropped = 0; dropped < 8; ++dropped) {
        const auto reduce = [dropped](int c) {
            return std::min(255, (c >> dropped << dropped) + (dropped ? 1 << (dropped - 1) : 0));
        };
        QImage reduced = opaque;
        QList<QRgb> palette;
        for (int y = 0; y < reduced.height(); ++y) {
            for (int x = 0; x < reduced.width(); ++x) {
                const QRgb p = reduced.pixel(x, y);
                if (qAlpha(p) == 0)
                    continue;
                const QRgb colour = qRgb(reduce(qRed(p)), reduce(qGreen(p)), reduce(qBlue(p)));
                reduced.setPixel(x, y, colour);
                if (!palette.contains(colour))
                    palette.append(colour);
            }
        }
        if (palette.size() <= 255)
            return ToIndexed(reduced, palette);
    }
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_s;

    // The windows' pictures at their own size and, as name@2x, at twice the pixels for
    // screens at twice the density (Qt picks them by that name).
    const QImage icon16 = ToIndexed(Icon(32, false, false), windows16);
    const QList<QRgb> blackAndWhite = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    const QImage icon2 = ToIndexed(Icon(32, true, false), blackAndWhite);
    bool written = icon16.save(folder + u"/icon.png"_s) &&
                   ToIndexed(Icon(64, false, false), windows16).save(folder + u"/icon@2x.png"_s);
    // The window and desktop icon at every other size.
    for (const int size : {16, 24, 48, 64, 128, 256})
        written = written && Icon(size, false, true).save(folder + u"/icon-%1.png"_s.arg(size));
    for (const int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString() : u"@2x"_s;
        const QImage button = QuestionButton(scale);
        written = written &&
                  Background({400, 300}, scale)
                      .save(folder + u"/background%1.jpg"_s.arg(suffix), "JPEG", 92) &&
                  !button.isNull() && button.save(folder + u"/question%1.png"_s.arg(suffix)) &&
                  WizardPicture(scale).save(folder + u"/wizard%1.bmp"_s.arg(suffix), "BMP");
    }
    // The Windows icon: the two palette images at 32 px, and the smoothed drawing at the sizes
    // Explorer, the Start menu and the taskbar ask for, so that none is stretched.
    QList<IcoEntry> ico = {{IcoImage(icon2, blackAndWhite, 1), 32, 1},
                           {IcoImage(icon16, windows16, 4), 32, 4}};
    for (const int size : {16, 24, 48, 64})
        ico.append({IcoTrueColourImage(Icon(size, false, true)), size, 32});
    ico.append({IcoPngImage(Icon(256, false, true)), 256, 32});
    written = written && WriteIco(folder + u"/icon.ico"_s, ico);
    if (!written) {
        std::fprintf(stderr, "could not write the pictures to %s\n", qPrintable(folder));
        return 1;
    }
    return 0;
}
