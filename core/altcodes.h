#pragma once

#include <optional>
#include <string>

// A Windows' system code pages: the ANSI ("Windows") code page of programs that do not use
// Unicode, and the OEM ("DOS") code page of the console.
struct CodePages {
    int ansi;
    int oem;
};

// The Alt codes that type a character on a Windows with these system code pages, as a
// sentence for the character table's details line:
// "Na ovom sustavu ovaj znak upisuje Alt+0232 ili Alt+159." ("č" with 1250 and 852),
// "Na ovom sustavu ovaj znak ne upisuje nijedan Alt kod." where neither page has it, and the
// empty text where it cannot be told: a page that lacks it beside one not carried in
// codepages.h (a double-byte or UTF-8 system code page).
std::string AltCodeSentence(char32_t character, CodePages pages);

// The keystrokes alone: "Alt+0232 ili Alt+159"; the empty text where no Alt code types the
// character, nothing where it cannot be told.
std::optional<std::string> AltCodeKeys(char32_t character, CodePages pages);
