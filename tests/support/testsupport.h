/*
 * Turns a raised ConversionFailure into the name of its reason, so that tests can compare failures
 * as text, and QString into UTF-8.
 */
#pragma once

#include "conversionfailure.h"

#include <QString>
#include <string>
#include <utility>

// The name of the failure that call raises, or "" when it gives its result.
template <typename Call> QString FailureOf(Call&& call)
{
    // What call returns is dropped, and an exception of another type passes through to the caller.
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
    // An empty name means success, so each reason needs its own case above.
    return QString();
}

inline std::string Utf8(const QString& text)
{
    return text.toStdString();
}
