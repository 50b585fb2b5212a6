/*
 * Writes a code of the code page in each notation that the details of a character show. Write is
 * the centre: it forms the plain number notations from the code alone, then looks the character up
 * and hands its code point or its code in another page to a helper. Notations calls Write for each
 * entry of allNotations and keeps the results that exist.
 */
#include "notations.h"

#include "characterdata.h"
#include "module1.h"
#include "utf8.h"

#include <cstdio>

namespace Characters {

namespace {

// digits is a minimum width, not a limit: 0x10D gives "010D" with 4 and "10D" with 1 or 2.
std::string Hex(unsigned value, int digits)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

std::string Utf8Bytes(char32_t codePoint)
{
    std::string text;
    // The cast keeps a byte such as 0xC4 from being sign-extended to FFFFFFC4 where char is
    // signed.
    for (const char byte : EncodeUtf8(codePoint))
        text += (text.empty() ? "" : " ") + Hex(static_cast<unsigned char>(byte), 2);
    return text;
}

std::string Escape(char32_t codePoint)
{
    if (codePoint >= 0xA0)
        return "\\u" + Hex(codePoint, 4);
    if (codePoint == U' ' || codePoint == 0x7F)
        return "\\x" + Hex(codePoint, 2);
    if (codePoint == U'\\' || codePoint == U'"' || codePoint == U'\'')
        return {'\\', static_cast<char>(codePoint)};
    // Only printable ASCII gets this far, as the table has no code point from U+0080 to U+009F, so
    // the cast to char loses nothing.
    return std::string(1, static_cast<char>(codePoint));
}

std::string Url(char32_t codePoint)
{
    std::string text;
    for (const char byte : EncodeUtf8(codePoint)) {
        // Bytes of a multibyte sequence fail every one of these tests whether char is signed or
        // not, so "č" becomes %C4%8D while "A" stays as it is.
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        text += unreserved ? std::string(1, byte) : "%" + Hex(static_cast<unsigned char>(byte), 2);
    }
    return text;
}

std::string OtherPage(std::uint8_t code)
{
    return code == 0 ? "nema" : std::to_string(code) + " (" + Dec2Hex(code) + ")";
}

} // namespace

std::string_view Label(Notation notation)
{
    switch (notation) {
    case Notation::Decimal:
        return "Broj";
    case Notation::Binary:
        return "Binarni zapis";
    case Notation::Hexadecimal:
        return "Kraći zapis";
    case Notation::CodePoint:
        return "Unicode";
    case Notation::Utf8:
        return "UTF-8";
    case Notation::Utf16:
        return "UTF-16";
    case Notation::Escape:
        return "C, C++, Java";
    case Notation::HtmlEntity:
        return "HTML";
    case Notation::XmlEntity:
        return "XML";
    case Notation::Url:
        return "URL";
    case Notation::Iso8859_2:
        return "ISO-8859-2";
    case Notation::Cp852:
        return "DOS 852";
    }
    return {};
}

std::optional<std::string> Write(int code, Notation notation)
{
    // This check comes first because the three number notations return without consulting the
    // table: 129 still gives "129", but nothing as a code point.
    if (code < 32 || code > 255)
        return std::nullopt;
    switch (notation) {
    case Notation::Decimal:
        return std::to_string(code);
    case Notation::Binary:
        return Dec2Bin(code);
    case Notation::Hexadecimal:
        return Dec2Hex(code);
    default:
        break;
    }
    const Data::Character* character = Data::Find(code);
    if (!character)
        return std::nullopt;
    const char32_t codePoint = character->codePoint;
    switch (notation) {
    case Notation::CodePoint:
        return "U+" + Hex(codePoint, 4);
    case Notation::Utf8:
        return Utf8Bytes(codePoint);
    // Every character is in the BMP, so its one UTF-16 code unit equals the code point and no
    // surrogates arise.
    case Notation::Utf16:
        return Hex(codePoint, 4);
    case Notation::Escape:
        return Escape(codePoint);
    case Notation::HtmlEntity:
        // The stored entity already has its "&" and ";", while the numeric form has to add them.
        if (character->htmlEntity.length != 0)
            return std::string(Data::View(character->htmlEntity));
        return "&#" + std::to_string(codePoint) + ";";
    case Notation::XmlEntity:
        return "&#x" + Hex(codePoint, 1) + ";";
    case Notation::Url:
        return Url(codePoint);
    case Notation::Iso8859_2:
        return OtherPage(character->iso8859_2);
    case Notation::Cp852:
        return OtherPage(character->cp852);
    default:
        return std::nullopt;
    }
}

std::vector<NotationText> Notations(int code)
{
    std::vector<NotationText> notations;
    for (const Notation notation : allNotations) {
        // An undefined code such as 129 keeps just its three number notations, and a code outside
        // 32 to 255 leaves the list empty.
        if (auto text = Write(code, notation))
            notations.push_back({notation, std::move(*text)});
    }
    return notations;
}

} // namespace Characters
