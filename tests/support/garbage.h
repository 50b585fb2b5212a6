#pragma once

#include <QString>
#include <QStringList>

// Texts that no key filter would let into a field, for pasting.
namespace garbage {

constexpr int megabyte = 1 << 20;

// One megabyte of decimal digits.
inline QString Digits()
{
    QString text;
    text.reserve(megabyte);
    while (text.size() < megabyte)
        text += QStringLiteral("0123456789");
    text.truncate(megabyte);
    return text;
}

// About a megabyte (in UTF-8) of letters of other scripts, emoji, right-to-left marks,
// control characters and lone combining marks, with Croatian letters among them.
inline QString Mixed()
{
    const QString piece =
        QStringLiteral(u"\u0301Ωжд中文😀\u200F\u202Eא\u0007\u001B\u0000č\uFEFF\u0363x");
    return piece.repeated(megabyte / piece.toUtf8().size());
}

inline QStringList Kinds()
{
    return {QStringLiteral("1 MB of digits"), QStringLiteral("1 MB of mixed text"),
            QStringLiteral("a character outside the code page"),
            QStringLiteral("text with line breaks")};
}

inline QString Of(const QString& kind)
{
    if (kind == Kinds()[0])
        return Digits();
    if (kind == Kinds()[1])
        return Mixed();
    if (kind == Kinds()[2])
        return QStringLiteral(u"Ω");
    return QStringLiteral("65\n66\r\n\t67");
}

} // namespace garbage
