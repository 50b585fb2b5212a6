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

// The face that draws a named family: on Debian the stand-in that the README lists for it,
// on Windows the family itself. Written out apart from the program's own mapping.
inline QString FaceDrawing(const QString& family)
{
#ifdef Q_OS_WIN
    return family;
#else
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
#endif
}
