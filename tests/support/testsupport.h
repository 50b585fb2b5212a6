#pragma once

#include "conversionfailure.h"

#include <QString>
#include <string>
#include <utility>

// The name of the failure that call raises, or "" when it gives its result.
template <typename Call> QString FailureOf(Call&& call)
{
    try {
        call();
    } catch (const ConversionFailure& failure) {
        using Reason = ConversionFailure::Reason;
        switch (failure.reason()) {
        case Reason::NotANumber:
            return QStringLiteral("NotANumber");
        case Reason::BeyondDouble:
            return QStringLiteral("BeyondDouble");
        case Reason::BeyondInteger:
            return QStringLiteral("BeyondInteger");
        case Reason::BeyondByte:
            return QStringLiteral("BeyondByte");
        case Reason::CounterOverflow:
            return QStringLiteral("CounterOverflow");
        case Reason::EmptyText:
            return QStringLiteral("EmptyText");
        case Reason::NotInCodePage:
            return QStringLiteral("NotInCodePage");
        case Reason::NotACode:
            return QStringLiteral("NotACode");
        }
    }
    return QString();
}

inline std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// The face that draws a named family: on Debian the stand-in that the README lists for it;
// on Windows the family itself where it is installed (the caller says whether), else that
// same stand-in, which the Windows test runs put in their font folder. Written out apart
// from the program's own mapping.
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
    const std::pair<const char*, const char*> faces[] = {
        {"Verdana", "DejaVu Sans"},
        {"Arial", "Liberation Sans"},
        {"Tahoma", "Tahoma"},
        {"Impact", "DejaVu Sans Condensed"},
    };
    for (const auto& [named, face] : faces) {
        if (family == QLatin1String(named))
            return QString::fromLatin1(face);
    }
    return {};
}
