#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>

// Desktop colour schemes for the windows' tests and the screenshots, and how the tests
// measure what they draw.

// WCAG 2's contrast ratio of two colours, from 1 (none) to 21 (black on white).
inline double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double channel) {
            return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double first = luminance(a), second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The colour that covers most of an image: the ground that a text is drawn on.
inline QColor Ground(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto a, auto b) { return a.second < b.second; });
    return QColor(most->first);
}

// Desktop colour schemes, each as a palette that the whole program is given.
inline QPalette Scheme(const QString& name)
{
    // QPalette(windowText, button, light, dark, mid, text, brightText, base, window)
    if (name == QLatin1String("dark")) { // qt6ct's "darker"
        QPalette dark(QColor(0xff, 0xff, 0xff), QColor(0x42, 0x42, 0x45), QColor(0x97, 0x97, 0x97),
                      QColor(0x30, 0x2f, 0x2e), QColor(0x4a, 0x49, 0x47), QColor(0xff, 0xff, 0xff),
                      QColor(0xff, 0xff, 0xff), QColor(0x3d, 0x3d, 0x3d), QColor(0x22, 0x20, 0x20));
        dark.setColor(QPalette::ButtonText, Qt::white);
        dark.setColor(QPalette::Highlight, QColor(0x12, 0x60, 0x8a));
        return dark;
    }
    if (name == QLatin1String("light")) { // a warm light grey with dark grey text
        QPalette light(QColor(0x2e, 0x34, 0x36), QColor(0xe8, 0xe6, 0xe3), Qt::white,
                       QColor(0x9a, 0x99, 0x96), QColor(0xc0, 0xbf, 0xbc), QColor(0x2e, 0x34, 0x36),
                       Qt::white, QColor(0xfa, 0xfa, 0xf8), QColor(0xf6, 0xf5, 0xf4));
        light.setColor(QPalette::ButtonText, QColor(0x2e, 0x34, 0x36));
        return light;
    }
    // Grey text and a deep blue highlight: the text reads on the base (6.9 : 1) but not on
    // a light tint of the highlight (3.7 : 1), where the current cell must switch its ink.
    if (name == QLatin1String("grey text, navy highlight")) {
        const QColor grey(0x5a, 0x5a, 0x5a);
        QPalette greyText(grey, QColor(0xe0, 0xe0, 0xe0), Qt::white, QColor(0x9a, 0x9a, 0x9a),
                          QColor(0xc0, 0xc0, 0xc0), grey, Qt::white, Qt::white,
                          QColor(0xf0, 0xf0, 0xf0));
        greyText.setColor(QPalette::ButtonText, grey);
        greyText.setColor(QPalette::Highlight, QColor(0x1a, 0x23, 0x7e));
        greyText.setColor(QPalette::HighlightedText, Qt::white);
        return greyText;
    }
    // High contrast: white on black.
    QPalette contrast(Qt::white, Qt::black, Qt::white, Qt::white, Qt::white, Qt::white, Qt::white,
                      Qt::black, Qt::black);
    contrast.setColor(QPalette::ButtonText, Qt::white);
    contrast.setColor(QPalette::Highlight, Qt::cyan);
    contrast.setColor(QPalette::HighlightedText, Qt::black);
    return contrast;
}
