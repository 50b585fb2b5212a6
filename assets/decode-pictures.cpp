// Decodes the program's pictures with Qt's image readers and writes them out as C++: for each
// picture its file name, width, height, whether it has transparent pixels, and its pixels as
// 32-bit words, row by row: 0xffRRGGBB, or 0xAARRGGBB (not premultiplied, as X11 takes a
// window icon) where it has transparent pixels. The build runs it on assets/, so
// that the program carries its pictures decoded. A picture given as NAME=WIDTHxHEIGHT is
// shown only up to that many pixels from its top left corner: only that part is kept.
// Usage: decode-pictures OUTPUT PICTURE[=WIDTHxHEIGHT]...

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QStringList>
#include <cstdio>

namespace {

bool HasTransparentPixels(const QImage& argb)
{
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: decode-pictures OUTPUT PICTURE[=WIDTHxHEIGHT]...\n");
        return 2;
    }
    QByteArray pixels, table;
    for (int i = 2; i < argc; ++i) {
        const QStringList argument = QFile::decodeName(argv[i]).split(u'=');
        const QString file = argument.constFirst();
        QSize shown;
        if (argument.size() == 2) {
            const QStringList size = argument.constLast().split(u'x');
            if (size.size() == 2)
                shown = QSize(size.constFirst().toInt(), size.constLast().toInt());
        }
        if (argument.size() > 2 || (argument.size() == 2 && shown.isEmpty())) {
            std::fprintf(stderr, "decode-pictures: %s: not PICTURE=WIDTHxHEIGHT\n", argv[i]);
            return 2;
        }
        QImageReader reader(file);
        QImage read = reader.read();
        if (read.isNull()) {
            std::fprintf(stderr, "decode-pictures: %s: %s\n", argv[i],
                         reader.errorString().toLocal8Bit().constData());
            return 1;
        }
        if (shown.isValid())
            read = read.copy(QRect(QPoint(0, 0), shown) & read.rect());
        const bool transparent = read.hasAlphaChannel() &&
                                 HasTransparentPixels(read.convertToFormat(QImage::Format_ARGB32));
        const QImage image =
            read.convertToFormat(transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        const QByteArray array = "pixels" + QByteArray::number(i - 2);
        pixels += "constexpr std::uint32_t " + array + "[] = {\n";
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                pixels += "0x" + QByteArray::number(row[x], 16) + (x % 8 == 7 ? ",\n" : ",");
            pixels += '\n';
        }
        pixels += "};\n";
        table += "    {\"" + QFileInfo(file).fileName().toUtf8() + "\", " +
                 QByteArray::number(image.width()) + ", " + QByteArray::number(image.height()) +
                 ", " + (transparent ? "true" : "false") + ", " + array + "},\n";
    }
    const QByteArray source = "// Decoded by decode-pictures when the program was built.\n" +
                              pixels + "constexpr Picture decodedPictures[] = {\n" + table + "};\n";
    QFile output(QFile::decodeName(argv[1]));
    if (!output.open(QIODevice::WriteOnly) || output.write(source) != source.size()) {
        std::fprintf(stderr, "decode-pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
