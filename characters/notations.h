#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every notation of a code of code page 1250, as the details of a character show them.
namespace Characters {

enum class Notation {
    Decimal,     // "Broj": 232
    Binary,      // "Binarni zapis": 11101000
    Hexadecimal, // "Kraći zapis": E8
    CodePoint,   // "Unicode": U+010D
    Utf8,        // "UTF-8": C4 8D
    Utf16,       // "UTF-16": 010D, the code unit in hexadecimal
    Escape,      // "C, C++, Java": \u010D
    HtmlEntity,  // "HTML": &ccaron;, or &#269; where HTML names none
    XmlEntity,   // "XML": &#x10D;
    Url,         // "URL": %C4%8D
    Iso8859_2,   // "ISO-8859-2": 232 (E8), or "nema"
    Cp852,       // "DOS 852": 159 (9F), or "nema"
};

inline constexpr Notation allNotations[] = {
    Notation::Decimal,   Notation::Binary, Notation::Hexadecimal, Notation::CodePoint,
    Notation::Utf8,      Notation::Utf16,  Notation::Escape,      Notation::HtmlEntity,
    Notation::XmlEntity, Notation::Url,    Notation::Iso8859_2,   Notation::Cp852,
};

// The Croatian label of a notation, as in the comments above.
std::string_view Label(Notation notation);

// A code in a notation. The numbers are written as the program writes them (no leading zeros,
// capital hexadecimal digits). The escape is C's, C++'s and Java's \uXXXX, except below U+00A0,
// where C allows no \u: a printable ASCII character stands for itself (backslash, quotation
// mark and apostrophe escaped: \\, \", \'), space and DEL are \x20 and \x7F. The URL notation
// keeps the unreserved characters (letters, digits, - . _ ~) and writes every other byte of the
// UTF-8 as %XX. Where ISO-8859-2 or code page 852 lacks the character, the text is "nema".
// Nothing for a code outside 32 to 255, and for an undefined code in any notation but the
// first three, which need no character.
std::optional<std::string> Write(int code, Notation notation);

struct NotationText {
    Notation notation;
    std::string text;
    friend bool operator==(const NotationText&, const NotationText&) = default;
};

// Every notation of a code that has one, in the order of allNotations.
std::vector<NotationText> Notations(int code);

} // namespace Characters
