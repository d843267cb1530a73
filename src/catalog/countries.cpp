/*
 * Maps country numbers 1 to 268 to whether they have a places list, to a two-letter ISO code and
 * to a catalogue name, and back from a code or name to a number. Both fixed tables are indexed by
 * number − 1 behind the InRange check; out-of-range numbers fall to the catch-all 264 for lists
 * and names and to an empty code for codes.
 */
#include "catalog/countries.h"

#include <algorithm>
#include <array>

#include "catalog/text_fold.h"
#include "shell/message_catalogue.h"

namespace vantor::catalog {
namespace {

// The numbers without a list: former states and uninhabited territories.
constexpr std::array kCountriesWithoutList{
    14,  21,  24,  34,  36,  52,  53,  54,  60,  79,  87,  90,  95,  107, 111, 123, 125, 127,
    129, 132, 160, 163, 172, 182, 189, 192, 196, 224, 227, 240, 243, 247, 260, 261, 262};

// Built at compile time: every number starts with a list, then the 35 numbers of
// kCountriesWithoutList are cleared, leaving 233. Number 264 is not among them, so the catch-all
// counts as having a list.
constexpr std::array<bool, kCountryCount> MakeListTable() {
    std::array<bool, kCountryCount> table{};
    for (bool& has : table) has = true;
    for (int c : kCountriesWithoutList) table[static_cast<std::size_t>(c - 1)] = false;
    return table;
}
constexpr std::array<bool, kCountryCount> kHasList = MakeListTable();

// ISO 3166-1 alpha-2 codes by country number (index number − 1).
constexpr std::string_view kIsoCodes[kCountryCount] = {
    "af", "al", "dz", "as", "ad", "ao", "ai", "aq", "ag", "ar", "am", "aw", "au", "",   "at", "az",
    "bs", "bh", "bd", "bb", "",   "by", "be", "",   "bz", "bj", "bm", "bt", "bo", "ba", "bw", "br",
    "vg", "",   "bn", "",   "bg", "bf", "bi", "cv", "kh", "cm", "ca", "ky", "cf", "td", "cl", "cn",
    "co", "km", "cg", "",   "",   "",   "ck", "cr", "ci", "hr", "cu", "",   "cy", "cz", "cd", "dk",
    "dj", "dm", "do", "ec", "eg", "sv", "gq", "er", "ee", "sz", "et", "fk", "fo", "fj", "",   "fi",
    "fr", "gf", "pf", "ga", "gm", "ge", "",   "de", "gh", "",   "gi", "gr", "gl", "gd", "",   "gp",
    "gu", "gt", "gg", "gn", "gw", "gy", "ht", "hn", "hk", "hu", "",   "is", "in", "id", "",   "ir",
    "iq", "ie", "im", "il", "it", "jm", "jp", "je", "jo", "kz", "",   "ke", "",   "ki", "",   "kw",
    "",   "kg", "la", "",   "lv", "lb", "ls", "lr", "ly", "li", "lt", "lu", "mo", "mg", "mw", "my",
    "mv", "ml", "mt", "mh", "mq", "mr", "mu", "yt", "mx", "fm", "md", "mc", "mn", "me", "ma", "",
    "mz", "mm", "",   "na", "nr", "np", "nl", "nc", "nz", "ni", "ne", "",   "ng", "kp", "mk", "mp",
    "no", "om", "pk", "pw", "ps", "",   "pa", "pg", "py", "pe", "ph", "pl", "",   "pt", "pr", "",
    "qa", "re", "ro", "",   "ru", "rw", "sh", "kn", "lc", "pm", "vc", "ws", "sm", "st", "sa", "sn",
    "rs", "sc", "sl", "sg", "sk", "si", "sb", "so", "za", "kr", "es", "lk", "sd", "sr", "se", "",
    "ch", "sy", "",   "tw", "tj", "tz", "th", "tl", "tg", "to", "tt", "tn", "tr", "tm", "tc", "",
    "tv", "ug", "",   "ua", "ae", "gb", "",   "us", "vi", "uy", "uz", "vu", "va", "ve", "vn", "wf",
    "eh", "ye", "zm", "",   "",   "",   "zw", "",   "xk", "ss", "cw", "sx",
};

bool InRange(int country) {
    return country >= 1 && country <= kCountryCount;
}

}  // namespace

bool CountryHasList(int country) {
    return InRange(country) && kHasList[static_cast<std::size_t>(country - 1)];
}

// For example 14, listed in kCountriesWithoutList, gives 264, as do 0 and 300; 1 gives 1.
int ListOfCountry(int country) {
    return CountryHasList(country) ? country : kOtherPlacesCountry;
}

std::string_view CountryIsoCode(int country) {
    return InRange(country) ? kIsoCodes[country - 1] : std::string_view();
}

// Lower-cases by setting bit 0x20 of each byte, turning "DE" into "de". Empty table entries never
// match, since the wanted text always has two characters; the first match in number order wins.
std::optional<int> CountryOfIsoCode(std::string_view code) {
    if (code.size() != 2) return std::nullopt;
    const char lower[2] = {static_cast<char>(code[0] | 0x20), static_cast<char>(code[1] | 0x20)};
    const std::string_view wanted(lower, 2);
    for (int c = 1; c <= kCountryCount; ++c) {
        if (kIsoCodes[c - 1] == wanted) return c;
    }
    return std::nullopt;
}

// Out-of-range numbers read the catch-all's text: country 0 reads catalogue entry 874 + 264 =
// 1138.
const std::string& CountryName(int country) {
    return shell::CatalogueText(static_cast<shell::MessageNumber>(
        kCountryNameBase + (InRange(country) ? country : kOtherPlacesCountry)));
}

// The text is folded once and compared with each folded catalogue name in number order, first
// match winning; 264 takes part since it has a list. A text that folds to nothing gives none at
// once.
std::optional<int> CountryNamed(std::string_view name) {
    const std::string wanted = FoldForSearch(name);
    if (wanted.empty()) return std::nullopt;
    for (int c = 1; c <= kCountryCount; ++c) {
        if (CountryHasList(c) && FoldForSearch(CountryName(c)) == wanted) return c;
    }
    return std::nullopt;
}

}  // namespace vantor::catalog
