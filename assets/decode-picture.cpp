// Decodes a picture with Qt's image readers and writes its pixels out as C++: the width, the
// height and the pixels as 0xffRRGGBB words, row by row, under the given name. The build
// runs it on the background picture, so that the program carries it decoded.
// Usage: decode-picture PICTURE OUTPUT NAME

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: decode-picture PICTURE OUTPUT NAME\n");
        return 2;
    }
    QImageReader reader(QFile::decodeName(argv[1]));
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "decode-picture: %s: %s\n", argv[1],
                     reader.errorString().toLocal8Bit().constData());
        return 1;
    }
    const QByteArray name(argv[3]);
    QByteArray source = "// Decoded from " + QFile::decodeName(argv[1]).section(u'/', -1).toUtf8() +
                        " by decode-picture when the program was built.\n";
    source += "constexpr int " + name + "Width = " + QByteArray::number(image.width()) + ";\n";
    source += "constexpr int " + name + "Height = " + QByteArray::number(image.height()) + ";\n";
    source += "constexpr std::uint32_t " + name + "Pixels[] = {\n";
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            source += "0x" + QByteArray::number(row[x], 16) + ",\n";
    }
    source += "};\n";
    QFile output(QFile::decodeName(argv[2]));
    if (!output.open(QIODevice::WriteOnly) || output.write(source) != source.size()) {
        std::fprintf(stderr, "decode-picture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
