#include "search.h"

#include "characterdata.h"
#include "characters.h"
#include "codepage1250.h"
#include "garbling.h"
#include "utf8.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace Characters {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool AllOf(std::string_view text, bool (*test)(char))
{
    for (const char c : text) {
        if (!test(c))
            return false;
    }
    return !text.empty();
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Removes prefix from text, ignoring the letter case of text, if text begins with it.
bool Consume(std::string_view& text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != prefix[i])
            return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// A whole text of digits in base (no sign, no prefix), or nothing.
std::optional<std::uint32_t> Number(std::string_view digits, int base)
{
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// The characters found so far, by code.
class Found {
public:
    void Code(std::uint32_t code)
    {
        if (code < found.size() && IsCharacter(static_cast<int>(code)))
            found[code] = true;
    }

    void CodePoint(std::uint32_t codePoint)
    {
        if (const auto code = CodeOf1250(static_cast<char32_t>(codePoint)))
            Code(*code);
    }

    // One byte is a code of code page 1250; more must be the UTF-8 of one character.
    void Bytes(const std::string& bytes)
    {
        if (bytes.size() == 1)
            Code(static_cast<unsigned char>(bytes[0]));
        else if (bytes.size() > 1 && CharacterCount(bytes) == 1)
            CodePoint(FirstCodePoint(bytes));
    }

    void Character(std::string_view text)
    {
        if (!text.empty() && CharacterCount(text) == 1)
            CodePoint(FirstCodePoint(text));
    }

    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (std::size_t code = 0; code < found.size(); ++code) {
            if (found[code])
                codes.push_back(static_cast<int>(code));
        }
        return codes;
    }

private:
    std::array<bool, 256> found{};
};

// Hexadecimal digit pairs, each with an optional "0x", all parted by blanks or all written
// together: "C4 8D", "0xC4 0x8D", "C48D".
std::optional<std::string> HexBytes(std::string_view text)
{
    std::string bytes;
    while (!text.empty()) {
        Consume(text, "0x");
        if (text.size() < 2 || !IsHexDigit(text[0]) || !IsHexDigit(text[1]))
            return std::nullopt;
        bytes += static_cast<char>(*Number(text.substr(0, 2), 16));
        text.remove_prefix(2);
        while (!text.empty() && IsBlank(text[0]))
            text.remove_prefix(1);
    }
    return bytes;
}

// Escaped bytes as C writes them: "\xC4\x8D", "\304\215", "\\", "\"", "\'"; and as a URL
// does: "%C4%8D".
std::optional<std::string> EscapedBytes(std::string_view text)
{
    std::string bytes;
    while (!text.empty()) {
        std::size_t length = 0;
        int base = 16;
        if (Consume(text, "%")) {
            length = text.size() >= 2 && IsHexDigit(text[0]) && IsHexDigit(text[1]) ? 2 : 0;
        } else if (!Consume(text, "\\")) {
            return std::nullopt;
        } else if (!text.empty() && (text[0] == '\\' || text[0] == '"' || text[0] == '\'')) {
            bytes += text[0];
            text.remove_prefix(1);
            continue;
        } else if (Consume(text, "x")) {
            while (length < 2 && length < text.size() && IsHexDigit(text[length]))
                ++length;
        } else {
            base = 8;
            while (length < 3 && length < text.size() && text[length] >= '0' && text[length] <= '7')
                ++length;
        }
        const auto value = Number(text.substr(0, length), base);
        if (!value || *value > 0xFF)
            return std::nullopt;
        bytes += static_cast<char>(*value);
        text.remove_prefix(length);
    }
    return bytes;
}

// The notations of codes and code points that the query may be (see Search).
void ReadNotations(std::string_view query, Found& found)
{
    std::string_view text = query;
    if (Consume(text, "&#x")) {
        if (text.ends_with(';'))
            text.remove_suffix(1);
        if (const auto value = Number(text, 16))
            found.CodePoint(*value);
        return;
    }
    if (Consume(text, "&#")) {
        if (text.ends_with(';'))
            text.remove_suffix(1);
        if (const auto value = Number(text, 10))
            found.CodePoint(*value);
        return;
    }
    if (Consume(text, "&")) {
        if (text.ends_with(';'))
            text.remove_suffix(1);
        for (const Data::Character& character : Data::characters) {
            for (int i = character.entityNames.first;
                 i < character.entityNames.first + character.entityNames.count; ++i) {
                if (Data::View(Data::lists[i]) == text)
                    found.Code(character.code);
            }
        }
        return;
    }
    if (Consume(text, "u+")) {
        if (text.size() <= 6 && AllOf(text, IsHexDigit))
            found.CodePoint(*Number(text, 16));
        return;
    }
    if (text.starts_with("\\u") || text.starts_with("\\U")) {
        const std::size_t digits = text[1] == 'u' ? 4 : 8;
        text.remove_prefix(2);
        if (text.size() == digits && AllOf(text, IsHexDigit))
            found.CodePoint(*Number(text, 16));
        return;
    }
    if (const auto bytes = EscapedBytes(text))
        found.Bytes(*bytes);
    if (text.find_first_of(" \t") != std::string_view::npos) {
        if (const auto bytes = HexBytes(text))
            found.Bytes(*bytes);
        return;
    }

    // A number in each base: decimal, binary, hexadecimal.
    if (const auto value = Number(text, 10))
        found.Code(*value);
    std::string_view binary = text;
    Consume(binary, "0b");
    if (const auto value = Number(binary, 2))
        found.Code(*value);
    std::string_view hex = text;
    const bool suffixed = !Consume(hex, "0x") && (hex.ends_with('h') || hex.ends_with('H'));
    if (suffixed)
        hex.remove_suffix(1);
    const auto value = Number(hex, 16);
    if (!value)
        return;
    if (*value <= 0xFF)
        found.Code(*value);
    // Four digits are also a UTF-16 code unit; four or six, the bytes of a UTF-8 sequence.
    if (hex.size() == 4 && !suffixed)
        found.CodePoint(*value);
    if (hex.size() == 4 || hex.size() == 6)
        found.Bytes(*HexBytes(hex));
}

// Lower-case ASCII words parted by single spaces, as generate.py folds every name.
std::string Fold(std::string_view text)
{
    std::string folded;
    bool gap = false;
    for (const std::string& character : SplitCharacters(text)) {
        std::string_view letters;
        const char32_t codePoint = FirstCodePoint(character);
        char ascii = 0;
        if (codePoint < 0x80) {
            ascii = Lower(static_cast<char>(codePoint));
            if ((ascii >= 'a' && ascii <= 'z') || (ascii >= '0' && ascii <= '9'))
                letters = {&ascii, 1};
        } else if (codePoint >= Data::foldFirst && codePoint <= Data::foldLast) {
            letters = Data::View(Data::folds[codePoint - Data::foldFirst]);
        }
        if (letters.empty()) {
            gap = true;
            continue;
        }
        if (gap && !folded.empty())
            folded += ' ';
        gap = false;
        folded += letters;
    }
    return folded;
}

// The characters one of whose folded names has a word that begins with the folded query (and
// ends with it, where the query's last word is one letter).
void MatchNames(std::string_view query, Found& found)
{
    const std::string folded = Fold(query);
    if (folded.empty())
        return;
    const bool wholeLastWord = folded.size() == 1 || folded[folded.size() - 2] == ' ';
    const auto isBoundary = [](char c) { return c == ' ' || c == '|'; };
    for (const Data::Character& character : Data::characters) {
        const std::string_view names = Data::View(character.searchText);
        for (auto at = names.find(folded); at != std::string_view::npos;
             at = names.find(folded, at + 1)) {
            if (isBoundary(names[at - 1]) &&
                (!wholeLastWord || isBoundary(names[at + folded.size()]))) {
                found.Code(character.code);
                break;
            }
        }
    }
}

} // namespace

std::string_view TrimmedQuery(std::string_view query)
{
    while (!query.empty() && IsBlank(query.front()))
        query.remove_prefix(1);
    while (!query.empty() && IsBlank(query.back()))
        query.remove_suffix(1);
    return query;
}

std::vector<int> Search(std::string_view query)
{
    Found found;
    found.Character(query);
    const std::string_view text = TrimmedQuery(query);
    if (text.empty())
        return found.Codes();
    found.Character(text);
    ReadNotations(text, found);
    // A garbled text is found as such only: its letters would fold into accidental words
    // ("ÄŤ" as "at").
    const auto garbled = Garblings(text);
    for (const GarbledCharacter& g : garbled)
        found.Code(g.code);
    if (garbled.empty() && !AllOf(text, IsDecimalDigit))
        MatchNames(text, found);
    return found.Codes();
}

} // namespace Characters
