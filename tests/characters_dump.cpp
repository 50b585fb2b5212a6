// Prints what the characters library knows, for tests in other languages to compare, as JSON,
// one object a line.
//   characters-dump          every code 32 to 255: names, lists, notations, garbled texts
//   characters-dump search   for each line of standard input, the hexadecimal bytes of a
//                            query, the codes that Search finds and the Garblings of it
#include "characters.h"
#include "garbling.h"
#include "notations.h"
#include "search.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Characters::Garbling;

// Their order here is the order of the keys in each dumped "garbled" object; KindName gives each
// one its key.
constexpr Garbling garblings[] = {Garbling::Cp1250AsCp1252, Garbling::Cp1250AsLatin1,
                                  Garbling::Utf8AsCp1250, Garbling::Utf8AsCp1252,
                                  Garbling::Utf8AsLatin1};

std::string_view KindName(Garbling garbling)
{
    switch (garbling) {
    case Garbling::Cp1250AsCp1252:
        return "cp1250-as-cp1252";
    case Garbling::Cp1250AsLatin1:
        return "cp1250-as-latin-1";
    case Garbling::Utf8AsCp1250:
        return "utf-8-as-cp1250";
    case Garbling::Utf8AsCp1252:
        return "utf-8-as-cp1252";
    case Garbling::Utf8AsLatin1:
        return "utf-8-as-latin-1";
    }
    // Reached only by a value that is none of the enumerators above; the kind's name is then
    // empty.
    return {};
}

// A JSON string; bytes below 0x20 and DEL escaped, the rest passed on as UTF-8.
std::string Json(std::string_view text)
{
    std::string json = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC4 would be negative, so below 0x20, and
        // would be escaped as a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            json += escape;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

// Write turns one item into finished JSON as a std::string; the items keep their order, and an
// empty list gives [].
template <typename List, typename Write> std::string JsonList(const List& items, Write write)
{
    std::string json = "[";
    // More than the opening bracket in json means that an item came before, so a comma is due.
    for (const auto& item : items)
        json += (json.size() > 1 ? "," : "") + write(item);
    return json + "]";
}

std::string Texts(const std::vector<std::string_view>& texts)
{
    return JsonList(texts, Json);
}

std::string Numbers(const std::vector<int>& numbers)
{
    return JsonList(numbers, [](int n) { return std::to_string(n); });
}

void DumpCodes()
{
    for (int code = 32; code <= 255; ++code) {
        // A code that is no character still gets its line, with the same keys, so the output has
        // 224 lines in code order.
        std::string line = "{\"code\":" + std::to_string(code) +
                           ",\"character\":" + (Characters::IsCharacter(code) ? "true" : "false");
        line += ",\"unicodeName\":" + Json(Characters::UnicodeName(code));
        line += ",\"croatianName\":" + Json(Characters::CroatianName(code));
        line += ",\"aliases\":" + Texts(Characters::Aliases(code));
        line += ",\"keywords\":" + Texts(Characters::Keywords(code));
        line += ",\"notes\":" + Texts(Characters::Notes(code));
        line += ",\"seeAlso\":" + Numbers(Characters::SeeAlso(code));
        line += ",\"notations\":" +
                JsonList(Characters::Notations(code), [](const Characters::NotationText& n) {
                    return "[" + Json(Characters::Label(n.notation)) + "," + Json(n.text) + "]";
                });
        line += ",\"garbled\":{";
        // The line already holds text here, so its length cannot tell whether a comma is due, as
        // it does in JsonList.
        bool first = true;
        for (const Garbling garbling : garblings) {
            // A kind that has no garbled text for this code is left out, not written as null; the
            // object may end up empty.
            if (const auto text = Characters::GarbledText(code, garbling)) {
                line += (first ? "" : ",") + Json(KindName(garbling)) + ":" + Json(*text);
                first = false;
            }
        }
        std::cout << line << "}}\n";
    }
}

// The bytes of a text of hexadecimal digit pairs.
std::string FromHex(std::string_view hex)
{
    std::string bytes;
    // Takes two digits at a time: "C48D" gives the bytes C4 and 8D, which are č in UTF-8. A single
    // character left at the end is ignored.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

void AnswerQueries()
{
    std::string line;
    // Each line read gets one line of output, in order; an empty line is an empty query and is
    // answered too.
    while (std::getline(std::cin, line)) {
        const std::string query = FromHex(line);
        const std::string garbled =
            JsonList(Characters::Garblings(query), [](const Characters::GarbledCharacter& g) {
                return "[" + std::to_string(g.code) + "," + Json(KindName(g.garbling)) + "]";
            });
        std::cout << "{\"codes\":" << Numbers(Characters::Search(query))
                  << ",\"garblings\":" << garbled << "}\n";
    }
}

} // namespace

int main(int argc, char** argv)
{
    // No argument and an empty one both lead to the full dump.
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "search")
        AnswerQueries();
    else if (mode.empty())
        DumpCodes();
    else {
        // Goes to standard error, so that standard output carries nothing but JSON.
        std::cerr << "usage: characters-dump [search]\n";
        return 2;
    }
    return 0;
}
