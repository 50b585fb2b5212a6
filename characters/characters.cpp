/*
 * Looks up the names, lists and cross-references of a code in the constant tables. Each public
 * function goes through Data::Find, the text and list ones by way of TextOf and ListOf, which take
 * the wanted field as a pointer to member. An unknown code ends in an empty result. The string
 * views point into the static pool, so they outlive the call.
 */
#include "characters.h"

#include "characterdata.h"

#include <algorithm>
#include <iterator>

namespace Characters {

namespace Data {

const Character* Find(int code)
{
    // Relies on the table being sorted by code. The search stops at the first entry not below the
    // wanted code, so 129 lands on 130 and 256 on the end; the check after it turns both into
    // nullptr.
    const auto found = std::lower_bound(std::begin(characters), std::end(characters), code,
                                        [](const Character& c, int code) { return c.code < code; });
    return found != std::end(characters) && found->code == code ? found : nullptr;
}

} // namespace Data

namespace {

std::string_view TextOf(int code, Data::Text Data::Character::*text)
{
    const Data::Character* character = Data::Find(code);
    return character ? Data::View(character->*text) : std::string_view{};
}

std::vector<std::string_view> ListOf(int code, Data::Range Data::Character::*range)
{
    std::vector<std::string_view> texts;
    if (const Data::Character* character = Data::Find(code)) {
        const Data::Range run = character->*range;
        // The 16-bit bounds are added as int, so the sum cannot wrap.
        for (int i = run.first; i < run.first + run.count; ++i)
            texts.push_back(Data::View(Data::lists[i]));
    }
    return texts;
}

} // namespace

bool IsCharacter(int code)
{
    return Data::Find(code) != nullptr;
}

std::string_view UnicodeName(int code)
{
    return TextOf(code, &Data::Character::unicodeName);
}

std::string_view CroatianName(int code)
{
    return TextOf(code, &Data::Character::croatianName);
}

std::vector<std::string_view> Aliases(int code)
{
    return ListOf(code, &Data::Character::aliases);
}

std::vector<std::string_view> Keywords(int code)
{
    return ListOf(code, &Data::Character::keywords);
}

std::vector<std::string_view> Notes(int code)
{
    return ListOf(code, &Data::Character::notes);
}

std::vector<int> SeeAlso(int code)
{
    std::vector<int> codes;
    if (const Data::Character* character = Data::Find(code)) {
        const Data::Range run = character->seeAlso;
        codes.assign(Data::seeAlso + run.first, Data::seeAlso + run.first + run.count);
    }
    return codes;
}

} // namespace Characters
