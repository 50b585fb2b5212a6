#pragma once

#include <string_view>
#include <vector>

// What is known of each character of Windows code page 1250 from code 32 up, from the Unicode
// Character Database, CLDR's Croatian annotations and rules for the Croatian names of letters.
// Every function takes a code of the code page; for one that is not a character of the table
// (below 32, or one of the five undefined codes) it gives the empty text or list.
namespace Characters {

// Whether code is one of the 219 characters: 32 to 255 less 129, 131, 136, 144 and 152.
bool IsCharacter(int code);

// The name in the Unicode database: "LATIN SMALL LETTER C WITH CARON". DEL, which the database
// names "<control>", has its formal alias "DELETE" (NameAliases.txt, as NamesList gives it).
std::string_view UnicodeName(int code);

// The Croatian name: CLDR's spoken name ("stupanj"); for letters and digits one made by rule
// ("veliko slovo A", "malo slovo c s kvačicom", "znamenka nula"); else a name from the
// generator's one table of the rest ("razmak").
std::string_view CroatianName(int code);

// Other English names: NamesList's aliases ("backslash") and the database's abbreviations
// ("NBSP").
std::vector<std::string_view> Aliases(int code);

// Croatian keywords: CLDR's, and for a letter with a diacritic or a diacritic itself the
// diacritic's name in the nominative ("kvačica", "akut").
std::vector<std::string_view> Keywords(int code);

// NamesList's notes on the character, as text.
std::vector<std::string_view> Notes(int code);

// The characters of the code page that NamesList refers to, as codes, in its order.
std::vector<int> SeeAlso(int code);

} // namespace Characters
