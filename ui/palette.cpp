#include "palette.h"

#include <QStyle>
#include <QStyleFactory>
#include <memory>

using namespace Qt::StringLiterals;

QPalette LightPalette()
{
    // Fusion, built into Qt Widgets, keeps Qt's default palette as its own, whatever the
    // desktop's scheme.
    static const QPalette light =
        std::unique_ptr<QStyle>(QStyleFactory::create(u"Fusion"_s))->standardPalette();
    return light;
}
