/*
 * Searches a generated table for a file name and wraps the matching pixels in a QImage.
 */
#include "decodedpictures.h"

#include <cstdint>

namespace {

// The table fills these fields by position, so their order must match what decode-pictures writes.
struct Picture {
    const char* name;
    int width;
    int height;
    bool transparent;
    const std::uint32_t* pixels;
};

#include "decoded-pictures.inc"

} // namespace

QImage DecodedPicture(QStringView name)
{
    for (const auto& picture : decodedPictures) {
        if (name != QLatin1String(picture.name))
            continue;
        QImage image(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                     picture.width * int(sizeof(std::uint32_t)),
                     picture.transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (name.contains(u"@2x."))
            image.setDevicePixelRatio(2);
        return image;
    }
    return QImage();
}
