// Designations of deep-sky objects: the compact 6-byte form that the
// deep-sky files store (a catalogue code and two signed numbers), the table
// of catalogue prefixes, and the text form with its parser ("NGC 224",
// "ESO 123-45A", "PGC 1234567", "MCG -1-2-3", "PK 123-5.6").
//
// Codes 1 to 52 and 87, 88 keep the meaning the catalogue files have always
// given them. The catalogues that had no code (Sharpless, Lynds, Abell
// clusters, the galactic-coordinate names of planetary nebulae and
// supernova remnants, ...) follow from code 53 on.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantor::catalog {

struct Designation {
    uint16_t code = 0;  // catalogue code; 0: empty slot
    int16_t a = 0;
    int16_t b = 0;

    bool operator==(const Designation&) const = default;
    // The order of the designation index: code (unsigned), then a and b
    // (signed).
    std::strong_ordering operator<=>(const Designation& other) const {
        if (code != other.code) return code <=> other.code;
        if (a != other.a) return a <=> other.a;
        return b <=> other.b;
    }
    bool Empty() const { return code == 0; }
};

inline constexpr size_t kDesignationSize = 6;

// How the two numbers of a code are written. One, Two and Three are the
// formats of the original table; the others belong to the added codes.
enum class DesignationFormat : uint8_t {
    One = 1,        // one number, with a suffix letter for most codes
    Two = 2,        // two numbers
    Three = 3,      // three parts (MCG, PK)
    Number,         // one plain number: "LDN 1622", "Sh2-281"
    NumberLetter,   // a number and a lowercase component letter: "Ced 55d", "HCG 92c"
    Galactic,       // galactic longitude and latitude: "PN G029.2-00.0"
    Abell,          // a rich cluster of the Abell catalogue: "ACO 1656"
    AbellSouthern,  // one of its southern supplement: "ACO S373"
};

struct CatalogueAlias {
    std::string_view prefix;  // as written; spaces in it are ignored when parsing
    uint16_t code;
    DesignationFormat format;
};

// Codes that the program treats specially.
inline constexpr uint16_t kCodeNgc = 1;
inline constexpr uint16_t kCodeIc = 2;
inline constexpr uint16_t kCodeUgc = 3;
inline constexpr uint16_t kCodeMcg = 5;
inline constexpr uint16_t kCodeEso = 6;
inline constexpr uint16_t kCodeMessier = 9;
inline constexpr uint16_t kCodeVv = 21;
inline constexpr uint16_t kCodeArp = 22;
inline constexpr uint16_t kCodeIras = 25;
inline constexpr uint16_t kCodeCollinder = 34;
inline constexpr uint16_t kCodeAnonymous = 36;
inline constexpr uint16_t kCodeKug = 40;
inline constexpr uint16_t kCodePgc = 42;
inline constexpr uint16_t kCodeBarnard = 50;
inline constexpr uint16_t kCodePk = 52;
inline constexpr uint16_t kCodeSharpless = 53;
inline constexpr uint16_t kCodeLdn = 54;
inline constexpr uint16_t kCodeLbn = 55;
inline constexpr uint16_t kCodeRcw = 56;
inline constexpr uint16_t kCodeVdb = 57;
inline constexpr uint16_t kCodeCederblad = 58;
inline constexpr uint16_t kCodeMelotte = 59;
inline constexpr uint16_t kCodeCaldwell = 60;
inline constexpr uint16_t kCodeAbell = 61;
inline constexpr uint16_t kCodeHcg = 62;
inline constexpr uint16_t kCodePnG = 63;
inline constexpr uint16_t kCodeSnrG = 64;
inline constexpr uint16_t kCodeDwb = 65;
inline constexpr uint16_t kCodeTrumpler = 66;
inline constexpr uint16_t kCodeStock = 67;
inline constexpr uint16_t kCodeRuprecht = 68;
inline constexpr uint16_t kCodeVdbh = 69;
inline constexpr uint16_t kCodeVdbHa = 70;
// The number of an object in the catalogue the data came from, for the few
// objects that no published list names.
inline constexpr uint16_t kCodeSourceObject = 71;
inline constexpr uint16_t kCodeNamedObject = 87;  // "LMC" (a = 1), "SMC" (a = 2)
inline constexpr uint16_t kCodeLeda = 88;

// The alias table in its order: the first prefix of a code is the one it
// is written with; when text is parsed the first alias that fits wins.
std::span<const CatalogueAlias> CatalogueAliases();

// The prefix a code is written with, or empty for an unknown code.
std::string_view CataloguePrefix(uint16_t code);

// The text form, e.g. "NGC 224"; empty for a code outside the table.
std::string FormatDesignation(const Designation& d);

// Parses a designation typed or read from a file. Spaces are ignored and
// the prefix is compared without regard to case. None when no alias fits
// or the numbers do not fit the code's format.
std::optional<Designation> ParseDesignation(std::string_view text);

}  // namespace vantor::catalog
