#pragma once

#include <string_view>
#include <vector>

// Finding characters of code page 1250 by what a person types.
namespace Characters {

// The codes of the characters that a query (UTF-8) finds, in code order. A character is found
// when the query
// - is the character itself (the query as typed, or without the blanks around it);
// - is one of its notations, hexadecimal digits and the letters of prefixes in either case:
//   its code in decimal ("232", also "0232"), binary ("11101000", "0b11101000") or hexadecimal
//   ("E8", "0xE8", "E8h", "\xE8"); a number is read in all three bases, so "41" finds ")" (41)
//   and "A" (hexadecimal 41);
//   its code point ("U+010D", "\u010D", "\U0000010D", "&#269;", "&#x10D;", the UTF-16 unit
//   "010D" or "0x010D"); an HTML entity name ("&ccaron;", the semicolon optional, letter case
//   as HTML has it);
//   its UTF-8 bytes ("C4 8D", "C48D", "0xC4 0x8D", "\xC4\x8D", "\304\215", "%C4%8D"); a single
//   escaped byte ("\350", "%E8") is a code of code page 1250; C's "\\", "\"" and "\'" are
//   the backslash, the quotation mark and the apostrophe;
//   its codes in ISO-8859-2 and code page 852 are not searched;
// - is a garbling of it (see Garblings: "è", "ÄŤ");
// - otherwise, unless it is only digits: folded (letter case and diacritics dropped, "đ" as
//   "d", every run of other characters as one space) it begins a word of one of the
//   character's names, aliases or keywords ("degree", "stupanj", "kvacica", "c s kvac"); a
//   query whose last word is one letter must end a word there, so "c" (and "č") finds the
//   letters c, ć, č and ç in both cases, not every word that begins with c.
std::vector<int> Search(std::string_view query);

// The query as Search and Garblings read it: without the ASCII spaces, tabs and line breaks
// around it.
std::string_view TrimmedQuery(std::string_view query);

} // namespace Characters
