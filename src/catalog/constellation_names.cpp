/*
 * Holds three fixed tables of the 88 constellations and hands them out as read-only spans: Latin
 * names and abbreviations in constellation-index order, and the same abbreviations re-sorted in
 * the order of the identification table. The two orders disagree wherever character-code sorting
 * differs from sorting by Latin name, so an index from one table must never be used in the other.
 * ConstellationIndexOfAbbreviation is the bridge: given any abbreviation, such as one taken from
 * IdentificationAbbreviations(), it returns the constellation index, trying an exact match before
 * a case-insensitive one.
 */
#include "catalog/constellation_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vantor::catalog {
namespace {

// Indexed by constellation index, so entry k here and entry k of kAbbreviations name the same
// constellation: index 3 is "Aquarius" and "Aqr", index 4 "Aquila" and "Aql". Inserting or
// reordering an entry would change what every stored constellation index refers to.
constexpr std::array<std::string_view, kConstellationCount> kLatinNames{"Andromeda",
                                                                        "Antlia",
                                                                        "Apus",
                                                                        "Aquarius",
                                                                        "Aquila",
                                                                        "Ara",
                                                                        "Aries",
                                                                        "Auriga",
                                                                        "Bootes",
                                                                        "Caelum",
                                                                        "Camelopardalis",
                                                                        "Cancer",
                                                                        "Canes Venatici",
                                                                        "Canis Major",
                                                                        "Canis Minor",
                                                                        "Capricornus",
                                                                        "Carina",
                                                                        "Cassiopeia",
                                                                        "Centaurus",
                                                                        "Cepheus",
                                                                        "Cetus",
                                                                        "Chamaeleon",
                                                                        "Circinus",
                                                                        "Columba",
                                                                        "Coma Berenices",
                                                                        "Corona Australis",
                                                                        "Corona Borealis",
                                                                        "Corvus",
                                                                        "Crater",
                                                                        "Crux",
                                                                        "Cygnus",
                                                                        "Delphinus",
                                                                        "Dorado",
                                                                        "Draco",
                                                                        "Equuleus",
                                                                        "Eridanus",
                                                                        "Fornax",
                                                                        "Gemini",
                                                                        "Grus",
                                                                        "Hercules",
                                                                        "Horologium",
                                                                        "Hydra",
                                                                        "Hydrus",
                                                                        "Indus",
                                                                        "Lacerta",
                                                                        "Leo",
                                                                        "Leo Minor",
                                                                        "Lepus",
                                                                        "Libra",
                                                                        "Lupus",
                                                                        "Lynx",
                                                                        "Lyra",
                                                                        "Mensa",
                                                                        "Microscopium",
                                                                        "Monoceros",
                                                                        "Musca",
                                                                        "Norma",
                                                                        "Octans",
                                                                        "Ophiuchus",
                                                                        "Orion",
                                                                        "Pavo",
                                                                        "Pegasus",
                                                                        "Perseus",
                                                                        "Phoenix",
                                                                        "Pictor",
                                                                        "Pisces",
                                                                        "Piscis Austrinus",
                                                                        "Puppis",
                                                                        "Pyxis",
                                                                        "Reticulum",
                                                                        "Sagitta",
                                                                        "Sagittarius",
                                                                        "Scorpius",
                                                                        "Sculptor",
                                                                        "Scutum",
                                                                        "Serpens",
                                                                        "Sextans",
                                                                        "Taurus",
                                                                        "Telescopium",
                                                                        "Triangulum",
                                                                        "Triangulum Australe",
                                                                        "Tucana",
                                                                        "Ursa Major",
                                                                        "Ursa Minor",
                                                                        "Vela",
                                                                        "Virgo",
                                                                        "Volans",
                                                                        "Vulpecula"};

// Parallel to kLatinNames entry for entry. Because they follow the Latin names, these are not in
// character-code order: "Aqr" (3) comes before "Aql" (4), and "Cnc" (11) before "CVn" (12) and
// "CMa" (13).
constexpr std::array<std::string_view, kConstellationCount> kAbbreviations{
    "And", "Ant", "Aps", "Aqr", "Aql", "Ara", "Ari", "Aur", "Boo", "Cae", "Cam", "Cnc", "CVn",
    "CMa", "CMi", "Cap", "Car", "Cas", "Cen", "Cep", "Cet", "Cha", "Cir", "Col", "Com", "CrA",
    "CrB", "Crv", "Crt", "Cru", "Cyg", "Del", "Dor", "Dra", "Equ", "Eri", "For", "Gem", "Gru",
    "Her", "Hor", "Hya", "Hyi", "Ind", "Lac", "Leo", "LMi", "Lep", "Lib", "Lup", "Lyn", "Lyr",
    "Men", "Mic", "Mon", "Mus", "Nor", "Oct", "Oph", "Ori", "Pav", "Peg", "Per", "Phe", "Pic",
    "Psc", "PsA", "Pup", "Pyx", "Ret", "Sge", "Sgr", "Sco", "Scl", "Sct", "Ser", "Sex", "Tau",
    "Tel", "Tri", "TrA", "Tuc", "UMa", "UMi", "Vel", "Vir", "Vol", "Vul"};

// The same 88 abbreviations sorted by character code, where capitals sort before lower-case
// letters: "CMa", "CMi" and "CVn" (9 to 11) come before "Cae" (12), and "Aql" takes position 3
// where kAbbreviations has "Aqr". The constellation field of each identification row indexes this
// array, so its order must stay that of the row data.
constexpr std::array<std::string_view, kConstellationCount> kIdentificationOrder{
    "And", "Ant", "Aps", "Aql", "Aqr", "Ara", "Ari", "Aur", "Boo", "CMa", "CMi", "CVn", "Cae",
    "Cam", "Cap", "Car", "Cas", "Cen", "Cep", "Cet", "Cha", "Cir", "Cnc", "Col", "Com", "CrA",
    "CrB", "Crt", "Cru", "Crv", "Cyg", "Del", "Dor", "Dra", "Equ", "Eri", "For", "Gem", "Gru",
    "Her", "Hor", "Hya", "Hyi", "Ind", "LMi", "Lac", "Leo", "Lep", "Lib", "Lup", "Lyn", "Lyr",
    "Men", "Mic", "Mon", "Mus", "Nor", "Oct", "Oph", "Ori", "Pav", "Peg", "Per", "Phe", "Pic",
    "PsA", "Psc", "Pup", "Pyx", "Ret", "Scl", "Sco", "Sct", "Ser", "Sex", "Sge", "Sgr", "Tau",
    "Tel", "TrA", "Tri", "Tuc", "UMa", "UMi", "Vel", "Vir", "Vol", "Vul"};

// Compares letter by letter after std::tolower, so "cma" equals "CMa". The size test comes first
// because std::equal with a single end iterator reads as many characters of b as a has. The cast
// to unsigned char keeps a negative char, a byte above 127, from reaching std::tolower, where it
// would be undefined.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Spans of fixed extent 88 over namespace-scope constant arrays, so they stay valid for the whole
// run of the program and callers can index 0 to 87 without a size check.
std::span<const std::string_view, kConstellationCount> ConstellationLatinNames() {
    return kLatinNames;
}

// Entry k is the abbreviation of constellation index k, parallel to ConstellationLatinNames().
std::span<const std::string_view, kConstellationCount> ConstellationAbbreviations() {
    return kAbbreviations;
}

// Position k is the constellation numbered k by the identification rows; to turn it into a
// constellation index, pass the abbreviation to ConstellationIndexOfAbbreviation.
std::span<const std::string_view, kConstellationCount> IdentificationAbbreviations() {
    return kIdentificationOrder;
}

// Two passes over kAbbreviations. The exact pass returns at the first equal entry, so "CMa" gives
// 13 without folding. The folded pass gives up on a second hit, so an ambiguous text yields none
// rather than an arbitrary constellation. Every abbreviation has three letters, so an empty text
// or one of any other length matches nothing and gives none.
std::optional<int> ConstellationIndexOfAbbreviation(std::string_view abbreviation) {
    for (int k = 0; k < kConstellationCount; ++k) {
        if (kAbbreviations[k] == abbreviation) return k;
    }
    // Example: "cma" fails the exact pass; here only "CMa" folds to the same letters, so found
    // becomes 13 and is returned. In the current table no two abbreviations differ only in case,
    // so this pass finds at most one match.
    std::optional<int> found;
    for (int k = 0; k < kConstellationCount; ++k) {
        if (EqualIgnoringCase(kAbbreviations[k], abbreviation)) {
            if (found) return std::nullopt;
            found = k;
        }
    }
    // Empty when neither pass matched.
    return found;
}

}  // namespace vantor::catalog
