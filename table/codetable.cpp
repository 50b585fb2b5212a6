/*
 * Converts between codes and grid positions, and builds the Croatian texts that are shown, read
 * aloud, searched and copied for a code. Most texts start from CharacterOf, which asks the code
 * page table for the character, and from IsUndefined, which turns undefined codes aside before
 * their placeholder character can appear. Longer texts are put together from shorter ones: Details
 * sets Subject and the decimal code before CellDescription, so a change there shows in both.
 * Nothing is kept between calls here.
 */
#include "codetable.h"

#include "characters.h"
#include "charactertip.h"
#include "codepage1250.h"
#include "garbling.h"
#include "module1.h"
#include "notations.h"
#include "search.h"
#include "utf8.h"

namespace CodeTable {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

// The cast keeps the low eight bits, so 256 would be read as 0. That is why IsUndefined, IsMark,
// Notations and CopyText also test InTable.
char32_t CharacterOf(int code)
{
    return CodePointOf1250(static_cast<unsigned char>(code));
}

bool InTable(int code)
{
    return code >= firstCode && code <= lastCode;
}

// Whether a text is one character of the code page.
bool CodeOf1250Text(const std::string& text)
{
    const std::string_view trimmed = Characters::TrimmedQuery(text);
    // The count is tested first, so FirstCodePoint is reached only with exactly one character: "č"
    // goes on to the code page lookup, "čć" does not.
    return CharacterCount(trimmed) == 1 && CodeOf1250(FirstCodePoint(trimmed)).has_value();
}

// What a code is called first: its character, or what it is where it draws nothing.
std::string Subject(int code)
{
    return IsUndefined(code) ? "nedefiniran" : ShownCharacter(CharacterOf(code));
}

} // namespace

std::optional<int> CodeAt(Position position)
{
    if (position.row < 0 || position.row >= rows || position.column < 0 ||
        position.column >= columns)
        return std::nullopt;
    return firstCode + position.row * columns + position.column;
}

std::optional<Position> PositionOf(int code)
{
    if (!InTable(code))
        return std::nullopt;
    // The inverse of CodeAt: for 232, 232 - 32 = 200, so the row is 200 / 16 = 12 and the column
    // 200 % 16 = 8.
    return Position{(code - firstCode) / columns, (code - firstCode) % columns};
}

std::string RowHeader(int row)
{
    // Row 0 has the high digit 32 / 16 = 2 and row 13 the digit 15, "F". The mask keeps the index
    // within the sixteen digits.
    return {hexDigits[(firstCode / columns + row) & 15], '_'};
}

std::string ColumnHeader(int column)
{
    // The column equals the code's low hexadecimal digit only because firstCode is a multiple of
    // 16.
    return {'_', hexDigits[column & 15]};
}

std::string RowRange(int row)
{
    // The row must be 0 to 13: CodeAt gives nothing outside the grid, and its result is used here
    // without a test. CharacterModel::headerData checks the section before it calls.
    const int first = *CodeAt({row, 0});
    return std::to_string(first) + "\u2013" + std::to_string(first + columns - 1);
}

std::string ColumnCodes(int column)
{
    std::string codes;
    for (int row = 0; row < rows; ++row)
        codes += (codes.empty() ? "" : ", ") + std::to_string(*CodeAt({row, column}));
    return codes;
}

bool IsUndefined(int code)
{
    const char32_t character = CharacterOf(code);
    // The character decides, not the code: 128 maps to the euro sign, U+20AC, and is defined,
    // while 129 maps to U+0081 and is not.
    return InTable(code) && character >= 0x80 && character <= 0x9F;
}

bool IsMark(int code)
{
    const char32_t character = CharacterOf(code);
    // These are the four characters that CellText replaces with a mark. The two lists must change
    // together, or MarkRole would contradict the text in the cell.
    return InTable(code) && (character == U' ' || character == U'\u007F' ||
                             character == U'\u00A0' || character == U'\u00AD');
}

std::string CellText(int code)
{
    if (IsUndefined(code))
        return {};
    switch (CharacterOf(code)) {
    case U' ':
        return "SP";
    case U'\u007F':
        return "DEL";
    case U'\u00A0':
        return "NBSP";
    case U'\u00AD':
        return "SHY";
    default:
        return EncodeUtf8(CharacterOf(code));
    }
}

std::string AccessibleName(int code)
{
    return Subject(code) + ", " + std::to_string(code);
}

std::string CellName(int code)
{
    const std::string_view name = Characters::CroatianName(code);
    if (name.empty() || name == Subject(code))
        return AccessibleName(code);
    return AccessibleName(code) + ", " + std::string(name);
}

std::string Details(int code, std::optional<CodePages> systemCodePages)
{
    return Subject(code) + ": Broj " + std::to_string(code) + ", " +
           CellDescription(code, systemCodePages);
}

std::string CellDescription(int code, std::optional<CodePages> systemCodePages)
{
    const std::string numbers = "Binarni zapis " + Dec2Bin(code) + ", Kraći zapis " + Dec2Hex(code);
    // Leaves before the Unicode and Alt code parts, so the control character that stands in for an
    // undefined code is never presented as its character.
    if (IsUndefined(code))
        return numbers + ". Kodna stranica Windows-1250 ne definira ovaj kod.";
    const char32_t character = CharacterOf(code);
    std::string description = numbers + ", " + UnicodeAndUtf8(character);
    if (systemCodePages) {
        // The sentence can be empty; the separating full stop is then left out with it.
        const std::string altCodes = AltCodeSentence(character, *systemCodePages);
        if (!altCodes.empty())
            description += ". " + altCodes;
    }
    return description;
}

std::string Names(int code)
{
    if (IsUndefined(code))
        return "nedefiniran\nKodna stranica Windows-1250 ne definira ovaj kod.";
    return std::string(Characters::CroatianName(code)) + "\n" +
           std::string(Characters::UnicodeName(code));
}

std::string NamesLine(int code)
{
    if (IsUndefined(code))
        return "Kodna stranica Windows-1250 ne definira ovaj kod.";
    return std::string(Characters::CroatianName(code)) + " (" +
           std::string(Characters::UnicodeName(code)) + ")";
}

std::vector<std::string> Notes(int code)
{
    std::vector<std::string> notes;
    // Each view is copied into a string of its own, so the result does not depend on how long the
    // source texts live.
    for (const std::string_view note : Characters::Notes(code))
        notes.emplace_back(note);
    return notes;
}

std::vector<int> SeeAlso(int code)
{
    return Characters::SeeAlso(code);
}

std::vector<Notation> Notations(int code, std::optional<CodePages> systemCodePages)
{
    std::vector<Notation> notations;
    for (const Characters::NotationText& notation : Characters::Notations(code))
        notations.push_back({std::string(Characters::Label(notation.notation)), notation.text});
    if (systemCodePages && !IsUndefined(code) && InTable(code)) {
        // Three outcomes: no result adds no entry, an empty text adds "nema", and anything else is
        // listed as the keys to type.
        if (const auto keys = AltCodeKeys(CharacterOf(code), *systemCodePages))
            notations.push_back({"Alt kod", keys->empty() ? "nema" : *keys});
    }
    return notations;
}

Found Search(const std::string& query)
{
    Found found{Characters::Search(query), {}};
    // A text that is no character of the code page but a garbling of one says how it came
    // about: "è" is "č" written in code page 1250 and read as Windows-1252.
    std::string garbled;
    for (const Characters::GarbledCharacter& character : Characters::Garblings(query)) {
        // The test depends on the query alone, so it ends the loop on the first pass or not at
        // all: a character of the code page gets no garbling text.
        if (CodeOf1250Text(query))
            break;
        // The first garbling opens the sentence and later ones continue it after a semicolon, so a
        // query that garbles two characters still gives one text.
        garbled += (garbled.empty() ? "Iskrivljen zapis znaka " : "; znaka ") +
                   ShownCharacter(CharacterOf(character.code)) + ": " +
                   std::string(Characters::Description(character.garbling));
    }
    found.garbled = garbled;
    return found;
}

std::optional<std::string> CopyText(int code, CopyAs what)
{
    // Tested before the switch because CharacterOf would wrap a code outside the table: 488 would
    // be copied as the character of 232, "č".
    if (!InTable(code))
        return std::nullopt;
    switch (what) {
    case CopyAs::Character:
        if (IsUndefined(code))
            return std::nullopt;
        return EncodeUtf8(CharacterOf(code));
    case CopyAs::Decimal:
        return std::to_string(code);
    case CopyAs::Binary:
        return Dec2Bin(code);
    case CopyAs::Hexadecimal:
        return Dec2Hex(code);
    // Like the character, the code point is withheld for an undefined code, while its decimal,
    // binary and hexadecimal forms can still be copied.
    case CopyAs::CodePoint:
        if (IsUndefined(code))
            return std::nullopt;
        return CodePointText(CharacterOf(code));
    }
    return std::nullopt;
}

} // namespace CodeTable
