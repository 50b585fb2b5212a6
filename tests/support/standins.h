#pragma once

#include <QFont>
#include <QString>

// The faces that stand in for the named families on Debian, as the README lists them, each
// asked for in the regular weight or in bold: the family that draws, its weight and its
// width. Impact is black and narrow: its stand-in is a condensed face in bold, narrowed
// further. Written out apart from the program's own mapping.
struct StandIn {
    const char* family;
    bool bold;
    const char* face;
    int weight;  // QFont::Weight
    int stretch; // QFont::Stretch
};
inline constexpr StandIn standIns[] = {
    {"Verdana", false, "DejaVu Sans", QFont::Normal, QFont::Unstretched},
    {"Verdana", true, "DejaVu Sans", QFont::Bold, QFont::Unstretched},
    {"Arial", false, "Liberation Sans", QFont::Normal, QFont::Unstretched},
    {"Arial", true, "Liberation Sans", QFont::Bold, QFont::Unstretched},
    // Only the bold face is installed, the one that the program draws.
    {"Tahoma", true, "Tahoma", QFont::Bold, QFont::Unstretched},
    {"Impact", false, "DejaVu Sans Condensed", QFont::Bold, QFont::Condensed},
    {"Impact", true, "DejaVu Sans Condensed", QFont::Bold, QFont::Condensed},
};

// The face that draws a named family: on Debian its stand-in; on Windows the family itself
// where it is installed (the caller says whether), else that same stand-in, which the Windows
// test runs put in their font folder.
inline QString FaceDrawing(const QString& family, [[maybe_unused]] bool installedOnWindows)
{
#ifdef Q_OS_WIN
    if (installedOnWindows)
        return family;
    // The Windows test runs' font folder holds no family named "DejaVu Sans Condensed":
    // the README's next stand-in for Impact, Tahoma, draws it there.
    if (family == QLatin1String("Impact"))
        return QStringLiteral("Tahoma");
#endif
    for (const StandIn& standIn : standIns) {
        if (family == QLatin1String(standIn.family))
            return QString::fromLatin1(standIn.face);
    }
    return {};
}
