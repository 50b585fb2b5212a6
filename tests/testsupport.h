/*
 * Lets a test state an expected conversion failure as a word, and pass Qt text on as UTF-8 bytes.
 */
#pragma once

#include "conversionfailure.h"

#include <QString>
#include <string>

// The name of the failure that call raises, or "" when it gives its result.
template <typename Call> QString FailureOf(Call&& call)
{
    // Only ConversionFailure is caught here; another exception reaches the test itself.
    try {
        call();
    } catch (const ConversionFailure& failure) {
        switch (failure.reason()) {
        case ConversionFailure::Reason::OutOfRange:
            return QStringLiteral("OutOfRange");
        case ConversionFailure::Reason::TooLong:
            return QStringLiteral("TooLong");
        case ConversionFailure::Reason::NotANumber:
            return QStringLiteral("NotANumber");
        case ConversionFailure::Reason::NotInCodePage:
            return QStringLiteral("NotInCodePage");
        }
    }
    // Reached when call returns normally, whatever its result was.
    return QString();
}

inline std::string Utf8(const QString& text)
{
    return text.toStdString();
}
