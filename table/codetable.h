#pragma once

#include "altcodes.h"

#include <optional>
#include <string>
#include <vector>

// The character table: the codes 32 to 255 of code page 1250 in 14 rows of 16, row r and
// column c holding the code 32 + 16 r + c, and the texts that a cell, the details line and
// the copy commands show for a code. The characters come from the core's code page table.
namespace CodeTable {

inline constexpr int firstCode = 32;
inline constexpr int lastCode = 255;
inline constexpr int columns = 16;
inline constexpr int rows = (lastCode - firstCode + 1) / columns;

struct Position {
    int row;
    int column;
    friend bool operator==(const Position&, const Position&) = default;
};

// The code in a cell, or nothing outside the grid.
std::optional<int> CodeAt(Position position);
// The cell of a code, or nothing for a code outside 32 to 255.
std::optional<Position> PositionOf(int code);

// Row headers "2_" to "F_", column headers "_0" to "_F".
std::string RowHeader(int row);
std::string ColumnHeader(int column);
// The decimal codes of a row ("32–47") and of a column ("32, 48, …, 240").
std::string RowRange(int row);
std::string ColumnCodes(int column);

// The five codes that the code page leaves undefined (129, 131, 136, 144, 152): the core maps
// them to C1 control characters, which no code from 32 up stands for otherwise.
bool IsUndefined(int code);

// What a cell draws large: its character; for a character that draws nothing, a short mark
// ("SP", "DEL", "NBSP", "SHY"); nothing for an undefined code.
std::string CellText(int code);
// Whether CellText is a mark rather than the character itself.
bool IsMark(int code);

// A code's short name, its character and code: "č, 232", "razmak, 32", "nedefiniran, 129".
// The details' links show it.
std::string AccessibleName(int code);
// A screen reader's name of a cell: the short name and the Croatian name,
// "č, 232, malo slovo c s kvačicom"; the short name alone where it says the name already
// ("razmak, 32") or there is none ("nedefiniran, 129").
std::string CellName(int code);

// Every notation of a code in one line, which the cell's tooltip also shows:
// "č: Broj 232, Binarni zapis 11101000, Kraći zapis E8, Unicode U+010D, UTF-8 C4 8D"; given
// the system's code pages (on Windows), followed by the Alt codes that type the character
// there (AltCodeSentence): ". Na ovom sustavu ovaj znak upisuje Alt+0232 ili Alt+159."
std::string Details(int code, std::optional<CodePages> systemCodePages);
// The details without what the cell's name says (the character and the code), which screen
// readers read after the name: "Binarni zapis 11101000, Kraći zapis E8, Unicode U+010D,
// UTF-8 C4 8D" and the Alt codes.
std::string CellDescription(int code, std::optional<CodePages> systemCodePages);

// A code's names: its Croatian name, then its Unicode name on a line of its own; for an
// undefined code, that the code page leaves it undefined.
std::string Names(int code);
// The same on one line: "malo slovo c s kvačicom (LATIN SMALL LETTER C WITH CARON)".
std::string NamesLine(int code);
// Notes on the character, and the codes of the characters of the code page that it is told
// apart from.
std::vector<std::string> Notes(int code);
std::vector<int> SeeAlso(int code);

// One notation of a code in the details: its name ("UTF-8") and the text ("C4 8D").
struct Notation {
    std::string label;
    std::string text;
};
// The notations of a code in the order the details list them; an undefined code has those
// of its number alone. With a Windows' code pages, the Alt codes that type it there last.
std::vector<Notation> Notations(int code, std::optional<CodePages> systemCodePages = {});

// What a search finds: the codes whose character matches the query, in ascending order, and
// where none does but the query is a well-known garbling of a character, how it came about.
struct Found {
    std::vector<int> codes;
    std::string garbled;
};
Found Search(const std::string& query);

enum class CopyAs { Character, Decimal, Binary, Hexadecimal, CodePoint };
// The text that a copy command puts on the clipboard, or nothing where there is none: an
// undefined code has neither a character nor a code point of its own.
std::optional<std::string> CopyText(int code, CopyAs what);

} // namespace CodeTable
