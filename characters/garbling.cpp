/*
 * Answers from one table both which characters a garbled text may stand for and how a given
 * character looks when garbled. The table is sorted by text, so the first question takes a binary
 * search and the second a scan of the entries. Description is independent of the table and names a
 * garbling for display.
 */
#include "garbling.h"

#include "characterdata.h"
#include "search.h"

#include <algorithm>
#include <span>
#include <utility>

namespace Characters {

std::vector<GarbledCharacter> Garblings(std::string_view text)
{
    // The table is in the byte order of its texts, as string_view compares them.
    const auto same =
        std::ranges::equal_range(std::span(Data::garbled, Data::garbledCount), TrimmedQuery(text),
                                 {}, [](const Data::Garbled& g) { return Data::View(g.text); });
    std::vector<GarbledCharacter> found;
    for (const Data::Garbled& entry : same)
        found.push_back({entry.code, entry.garbling});
    // Entries with the same text have no promised order among themselves. Sorting by code, then by
    // the enumerators' order, puts Cp1250AsCp1252 before Cp1250AsLatin1 for "è", both with code
    // 232.
    std::ranges::sort(found, {},
                      [](const GarbledCharacter& g) { return std::pair(g.code, g.garbling); });
    return found;
}

std::optional<std::string_view> GarbledText(int code, Garbling garbling)
{
    for (std::size_t i = 0; i < Data::garbledCount; ++i) {
        if (Data::garbled[i].code == code && Data::garbled[i].garbling == garbling)
            return Data::View(Data::garbled[i].text);
    }
    return std::nullopt;
}

std::string_view Description(Garbling garbling)
{
    switch (garbling) {
    case Garbling::Cp1250AsCp1252:
        return "tekst u kodnoj stranici Windows-1250 pročitan kao Windows-1252";
    case Garbling::Cp1250AsLatin1:
        return "tekst u kodnoj stranici Windows-1250 pročitan kao ISO-8859-1";
    case Garbling::Utf8AsCp1250:
        return "UTF-8 pročitan kao Windows-1250";
    case Garbling::Utf8AsCp1252:
        return "UTF-8 pročitan kao Windows-1252";
    case Garbling::Utf8AsLatin1:
        return "UTF-8 pročitan kao ISO-8859-1";
    }
    return {};
}

} // namespace Characters
