/*
 * Wraps one of two constant pixel arrays, chosen by the screen's density, in a QImage.
 */
#include "background.h"

#include "background-pixels.inc"
#include "background2x-pixels.inc"

#include <cstdint>

namespace {

QImage Wrap(const std::uint32_t* pixels, int width, int height)
{
    // Given a const pointer, Qt copies the pixels before a write to the image, leaving the array
    // unchanged.
    return QImage(reinterpret_cast<const uchar*>(pixels), width, height,
                  width * int(sizeof(std::uint32_t)), QImage::Format_RGB32);
}

} // namespace

QImage BackgroundPicture(qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1)
        return Wrap(backgroundPixels, backgroundWidth, backgroundHeight);
    QImage image = Wrap(background2xPixels, background2xWidth, background2xHeight);
    image.setDevicePixelRatio(2);
    return image;
}
