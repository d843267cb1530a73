/*
 * Converts deep-sky designations between text and the compact form of a code and two int16
 * numbers, using one ordered alias table. ParseDesignation removes spaces and tabs, then walks the
 * table, and the first alias whose prefix fits decides the catalogue. Codes from Sharpless on,
 * except LEDA, go to ParseAdded; older codes go to a Reader-based parser for their format; when no
 * alias fits, only LMC and SMC remain. FormatDesignation works the other way and writes each code
 * with the first alias that carries it, so the table order fixes both the spellings read and the
 * spelling written. Numbers read from text pass through Make, which refuses any that do not fit 16
 * bits.
 */
#include "catalog/designation.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vantor::catalog {
namespace {

using F = DesignationFormat;

// The original 97 entries, then the added catalogues, then further
// spellings of old codes (placed last so that no text parses differently
// from before).
constexpr CatalogueAlias kAliases[] = {
    {"NGC", 1, F::One},
    {"N", 1, F::One},
    {"IC", 2, F::One},
    {"I", 2, F::One},
    {"UGC", 3, F::One},
    {"U", 3, F::One},
    {"UGCA", 4, F::One},
    {"UA", 4, F::One},
    {"MCG", 5, F::Three},
    {"MC", 5, F::Three},
    {"ESO", 6, F::Two},
    {"E", 6, F::Two},
    {"IG", 6, F::Two},
    {"G", 6, F::Two},
    {"MARK", 7, F::One},
    {"MK", 7, F::One},
    {"DDO", 8, F::One},
    {"DD", 8, F::One},
    {"M", 9, F::One},
    {"ME", 9, F::One},
    {"MESS", 9, F::One},
    {"CGCG", 10, F::Two},
    {"Z", 10, F::Two},
    {"ZW", 10, F::Two},
    {"FAIR", 11, F::One},
    {"ARAK", 12, F::One},
    {"AKN", 12, F::One},
    {"ARK", 12, F::One},
    {"UM", 13, F::One},
    {"1ZW", 14, F::One},
    {"IZ", 14, F::One},
    {"IZW", 14, F::One},
    {"2ZW", 15, F::One},
    {"IIZ", 15, F::One},
    {"IIZW", 15, F::One},
    {"3ZW", 16, F::One},
    {"IIIZ", 16, F::One},
    {"4ZW", 17, F::One},
    {"IVZ", 17, F::One},
    {"IVZW", 17, F::One},
    {"5ZW", 18, F::One},
    {"VZ", 18, F::One},
    {"VZW", 18, F::One},
    {"6ZW", 19, F::One},
    {"VIZ", 19, F::One},
    {"VIZW", 19, F::One},
    {"7ZW", 20, F::One},
    {"VIIZ", 20, F::One},
    {"VV", 21, F::One},
    {"V", 21, F::One},
    {"ARP", 22, F::One},
    {"VCC", 23, F::One},
    {"WEIN", 24, F::One},
    {"W", 24, F::One},
    {"IRAS", 25, F::Two},
    {"IR", 25, F::Two},
    {"TOLO", 26, F::One},
    {"TOL", 26, F::One},
    {"8ZW", 27, F::One},
    {"VIII", 27, F::One},
    {"1SZ", 28, F::One},
    {"ISZ", 28, F::One},
    {"ISZW", 28, F::One},
    {"2SZ", 29, F::One},
    {"IISZ", 29, F::One},
    {"POX", 30, F::One},
    {"KAZA", 31, F::One},
    {"KAZ", 31, F::One},
    {"KARA", 32, F::One},
    {"DCL", 33, F::One},
    {"CR", 34, F::One},
    {"RB", 35, F::One},
    {"ANON", 36, F::Two},
    {"A", 36, F::Two},
    {"SBS", 37, F::Two},
    {"G", 38, F::One},
    {"NGG", 39, F::One},
    {"KUG", 40, F::Two},
    {"HICK", 41, F::One},
    {"HIC", 41, F::One},
    {"PGC", 42, F::One},
    {"P", 42, F::One},
    {"DRCG", 43, F::Two},
    {"DRS", 43, F::Two},
    {"SAIT", 44, F::Two},
    {"CPG", 45, F::One},
    {"KCPG", 45, F::One},
    {"FGC", 46, F::One},
    {"FGCE", 47, F::One},
    {"FGCA", 48, F::One},
    {"FCC", 49, F::One},
    {"LEDA", 88, F::One},
    {"X", 88, F::One},
    {"L", 88, F::One},
    {"B", 50, F::One},
    {"CR", 51, F::One},
    {"PK", 52, F::Three},
    // The catalogues added since. vdB-Ha stands before vdB, whose prefix
    // would otherwise take "vdB-Ha 99" as "vdB" followed by a separator.
    {"Sh2", kCodeSharpless, F::Number},
    {"LDN", kCodeLdn, F::Number},
    {"LBN", kCodeLbn, F::Number},
    {"RCW", kCodeRcw, F::Number},
    {"vdB-Ha", kCodeVdbHa, F::Number},
    {"vdBHa", kCodeVdbHa, F::Number},
    {"vdBH", kCodeVdbh, F::NumberLetter},
    {"vdB", kCodeVdb, F::Number},
    {"Ced", kCodeCederblad, F::NumberLetter},
    {"Mel", kCodeMelotte, F::Number},
    {"C", kCodeCaldwell, F::Number},
    {"ACO", kCodeAbell, F::Abell},
    {"ACOS", kCodeAbell, F::AbellSouthern},
    {"HCG", kCodeHcg, F::NumberLetter},
    {"PN G", kCodePnG, F::Galactic},
    {"SNR G", kCodeSnrG, F::Galactic},
    {"DWB", kCodeDwb, F::Number},
    {"Tr", kCodeTrumpler, F::Number},
    {"St", kCodeStock, F::Number},
    {"Ru", kCodeRuprecht, F::Number},
    {"DSO", kCodeSourceObject, F::Number},
    // Names written out.
    {"Sharpless", kCodeSharpless, F::Number},
    {"Melotte", kCodeMelotte, F::Number},
    {"Caldwell", kCodeCaldwell, F::Number},
    {"Abell", kCodeAbell, F::Abell},
    {"AbellS", kCodeAbell, F::AbellSouthern},
    {"Trumpler", kCodeTrumpler, F::Number},
    {"Stock", kCodeStock, F::Number},
    {"Ruprecht", kCodeRuprecht, F::Number},
    {"Messier", kCodeMessier, F::One},
    {"Collinder", kCodeCollinder, F::One},
    {"Barnard", kCodeBarnard, F::One},
};
// The original table stays as it was, in its order.
static_assert(kAliases[96].code == kCodePk && kAliases[97].code == kCodeSharpless);

// Casting to unsigned char first keeps bytes with the high bit set, such as UTF-8, from reaching
// toupper as negative values; IsLetter and IsDigit do the same.
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Length of the text that the alias covers at the start of `text` (the
// alias's own spaces skipped), or 0 when it does not start the text. An
// alias fits only when no further letter follows it, so that "IZW" is not
// taken for "IZ".
size_t AliasLength(std::string_view alias, std::string_view text) {
    // t counts the text characters consumed, and the comparison ignores case, so "ngc224" fits the
    // alias "NGC" with length 3.
    size_t t = 0;
    for (char c : alias) {
        if (c == ' ') continue;
        if (t >= text.size() || Upper(text[t]) != Upper(c)) return 0;
        ++t;
    }
    if (t < text.size() && IsLetter(text[t])) return 0;
    return t;
}

// The letter after a number: A (or a) = 1 ... Z = 26; 0 for none.
int LetterIndex(std::string_view text, size_t at) {
    // Any letter after the number counts, whatever the format: "224c" and "224C" both give 3,
    // while a digit, a sign or the end gives 0.
    if (at >= text.size() || !IsLetter(text[at])) return 0;
    return Upper(text[at]) - 'A' + 1;
}

// A decimal number read as the C library reads one: an optional sign and
// digits. Remembers whether a minus sign was written, so that "-0" keeps
// its sign.
struct Number {
    // Already negated when negative is set, so callers take the magnitude with labs.
    long value = 0;
    bool negative = false;
    bool present = false;  // digits were read
};

// A cursor over the space-free text that the format parsers share: each Read moves past one
// number, so "123-45" reads as 123 then -45, the hyphen serving as the second number's sign.
class Reader {
  public:
    explicit Reader(std::string_view text, size_t at) : text_(text), at_(at) {}

    Number Read() {
        Number n;
        size_t p = at_;
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) {
            n.negative = text_[p] == '-';
            ++p;
        }
        const size_t digits = p;
        while (p < text_.size() && IsDigit(text_[p])) {
            // Once the value reaches a billion, further digits are still consumed but no longer
            // added; a number that long is then refused by the range checks that follow.
            if (n.value < 1'000'000'000) n.value = n.value * 10 + (text_[p] - '0');
            ++p;
        }
        // A sign with no digits after it is left unread as well: "+" alone gives a Number whose
        // present is false.
        if (p == digits) return {};  // nothing read: the position stays
        n.present = true;
        at_ = p;
        if (n.negative) n.value = -n.value;
        return n;
    }
    void Skip(size_t count) { at_ += count; }
    bool AtChar(char c) const { return at_ < text_.size() && text_[at_] == c; }
    bool AtEnd() const { return at_ >= text_.size(); }
    size_t Position() const { return at_; }
    int Letter() const { return LetterIndex(text_, at_); }

  private:
    std::string_view text_;
    size_t at_;
};

bool FitsInt16(long v) {
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

// Both numbers must fit int16_t, the width the 6-byte stored form gives a and b; otherwise the
// whole designation is refused rather than truncated.
std::optional<Designation> Make(uint16_t code, long a, long b) {
    if (!FitsInt16(a) || !FitsInt16(b)) return std::nullopt;
    return Designation{code, static_cast<int16_t>(a), static_cast<int16_t>(b)};
}

// Format One stores the number in a and the letter after it in b, so "NGC 224A" gives a = 224, b =
// 1.
std::optional<Designation> ParseFormatOne(uint16_t code, Reader& r) {
    const Number n = r.Read();
    if (!n.present) return std::nullopt;
    if (code == kCodePgc || code == kCodeLeda) {
        if (n.value < 0) return std::nullopt;
        // PGC and LEDA numbers exceed 16 bits, so they are split: 1234567 becomes a = 1234, b =
        // 567 * 10 = 5670, and FormatDesignation rejoins them as a * 1000 + b / 10. A negative
        // number is refused.
        return Make(code, n.value / 1000, (n.value % 1000) * 10);
    }
    return Make(code, n.value, r.Letter());
}

std::optional<Designation> ParseFormatTwo(uint16_t code, Reader& r) {
    const Number n1 = r.Read();
    if (!n1.present) return std::nullopt;
    const Number n2 = r.Read();
    // IRAS keeps the second number with its sign: "IRAS 12345-6789" gives a = 12345, b = -6789.
    if (code == kCodeIras) return Make(code, n1.value, n2.value);
    // Other codes pack the second number's magnitude with a suffix letter: "ESO 123-45A" gives b =
    // 45 * 10 + 1 = 451. A missing second number reads as 0.
    const long b = std::labs(n2.value) * 10 + r.Letter();
    // Only Anonymous and KUG put the written sign back on the packed value: "A 1234-56" gives b =
    // -560, which formats back to "1234-56".
    if (code == kCodeAnonymous || code == kCodeKug)
        return Make(code, n1.value, n2.negative ? -b : b);
    return Make(code, n1.value, b);
}

// MCG packs its three numbers as a = zone * 100 + second and b = third * 10 + letter; every other
// code taking this path is read as PK.
std::optional<Designation> ParseFormatThree(uint16_t code, Reader& r) {
    const Number n1 = r.Read();
    if (!n1.present) return std::nullopt;
    const Number n2 = r.Read();
    if (code == kCodeMcg) {
        const Number n3 = r.Read();
        // The second number must stay below 100 so that it cannot spill into the zone's hundreds.
        if (std::labs(n2.value) > 99) return std::nullopt;
        // The zone's sign comes from the text: "-00" is a zone south of the
        // equator even though its number is zero.
        const long a = std::labs(n1.value) * 100 + std::labs(n2.value);
        // "MCG -1-2-3" gives a = -(1 * 100 + 2) = -102 and b = 30; "MCG -0-5-6" gives a = -5
        // because n1 carried the minus sign.
        return Make(code, n1.negative ? -a : a, std::labs(n3.value) * 10 + r.Letter());
    }
    // PK: longitude, latitude, then the one-digit number after the point.
    long n3 = 0;
    // The character after the latitude, normally the point, is skipped whatever it is, and then
    // the digit is read; with nothing after the latitude the digit is 0.
    if (!r.AtEnd()) {
        r.Skip(1);
        const Number digit = r.Read();
        n3 = digit.value;
    }
    // "PK 123-5.6" gives n1 = 123, n2 = -5 and digit 6, so b = -(5 * 10 + 6) = -56.
    if (n3 < 0 || n3 > 9) return std::nullopt;
    const long b = std::labs(n2.value) * 10 + n3;
    return Make(code, n1.value, n2.negative ? -b : b);
}

// "120.0" or "000.13": a number of at most two decimals, in hundredths.
std::optional<long> ReadHundredths(std::string_view text, size_t& at) {
    // At most four whole digits and two decimals are read, and at is left after them so the caller
    // can go on: "029.2" gives 2920 and "000.13" gives 13. No digits at all, or a point with no
    // digit after it, refuses.
    long whole = 0;
    size_t digits = 0;
    while (at < text.size() && IsDigit(text[at]) && digits < 4) {
        whole = whole * 10 + (text[at++] - '0');
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    long fraction = 0;
    int decimals = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && IsDigit(text[at]) && decimals < 2) {
            fraction = fraction * 10 + (text[at++] - '0');
            ++decimals;
        }
        if (decimals == 0) return std::nullopt;
    }
    // One decimal counts tenths, so it is scaled to hundredths: ".2" gives 20, not 2.
    if (decimals == 1) fraction *= 10;
    return whole * 100 + fraction;
}

// Galactic names store the longitude in hundredths of a degree less 18,000
// (so that 0° to 359.99° fits 16 bits) and the latitude in hundredths with
// its written sign: a southern latitude b is stored as -b - 1, so that
// "-00.0" and "+00.0", two different objects, stay apart.
std::optional<Designation> ParseGalactic(uint16_t code, std::string_view text, size_t at) {
    // "PN G029.2-00.0" gives longitude 2920, stored as a = 2920 - 18000 = -15080, and a southern
    // latitude 0, stored as b = -1. The latitude must end the text, and a sign must stand between
    // the two numbers.
    const auto longitude = ReadHundredths(text, at);
    if (!longitude || *longitude >= 36000 || at >= text.size()) return std::nullopt;
    if (text[at] != '+' && text[at] != '-') return std::nullopt;
    const bool south = text[at++] == '-';
    const auto latitude = ReadHundredths(text, at);
    if (!latitude || *latitude > 9000 || at != text.size()) return std::nullopt;
    return Make(code, *longitude - 18000, south ? -*latitude - 1 : *latitude);
}

// at is where the prefix ended in the space-free text; the text must hold one number, a letter
// only for NumberLetter, and nothing after.
std::optional<Designation> ParseAdded(const CatalogueAlias& alias, std::string_view text,
                                      size_t at) {
    if (alias.format == F::Galactic) return ParseGalactic(alias.code, text, at);
    // "Sh2-281": a hyphen may separate the prefix from the number.
    if (at < text.size() && text[at] == '-') ++at;
    // A digit must follow at once, so a sign is never accepted here and the number is never
    // negative.
    if (at >= text.size() || !IsDigit(text[at])) return std::nullopt;
    Reader r(text, at);
    const Number n = r.Read();
    long b = 0;
    // "HCG92c" gives 92 and letter 3; a character after the number that is not a letter refuses,
    // and so does any text left after the letter.
    if (alias.format == F::NumberLetter && !r.AtEnd()) {
        b = r.Letter();
        if (b == 0) return std::nullopt;
        r.Skip(1);
    }
    // The southern supplement is told apart only by b = 1, so "ACOS373" gives a = 373, b = 1.
    // "ACO" does not fit that text because a letter follows it.
    if (alias.format == F::AbellSouthern) b = 1;
    if (!r.AtEnd()) return std::nullopt;
    return Make(alias.code, n.value, b);
}

// The suffix letter of a digit d: A for 1 up to I for 9; none for 0.
void AppendSuffix(std::string& out, long d) {
    if (d >= 1 && d <= 9) out += static_cast<char>('A' + d - 1);
}

char SignOf(long v) {
    return v < 0 ? '-' : '+';
}

// Formats through snprintf into a 64-byte buffer; every call here passes long for %ld and a char
// for %c, to match the pattern.
std::string Format(const char* pattern, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// Reverses ParseGalactic: a = -15080, b = -1 gives longitude 2920 and southern latitude 0. When
// both are whole tenths, one decimal is written ("029.2-00.0"); otherwise two.
std::string FormatGalactic(const Designation& d) {
    const long longitude = d.a + 18000L;
    const bool south = d.b < 0;
    const long latitude = south ? -(d.b + 1L) : d.b;
    const char sign = south ? '-' : '+';
    if (longitude % 10 == 0 && latitude % 10 == 0) {
        return Format("%03ld.%ld%c%02ld.%ld", longitude / 100, longitude / 10 % 10, sign,
                      latitude / 100, latitude / 10 % 10);
    }
    return Format("%03ld.%02ld%c%02ld.%02ld", longitude / 100, longitude % 100, sign,
                  latitude / 100, latitude % 100);
}

std::string FormatAdded(const CatalogueAlias& alias, const Designation& d) {
    std::string out(alias.prefix);
    switch (alias.format) {
        case F::Galactic:
            return out + FormatGalactic(d);
        case F::Abell:
        case F::AbellSouthern:
            // Both Abell codes write the prefix "ACO"; b = 1 adds " S", giving "ACO S373", which
            // parses back because spaces are dropped before parsing.
            return out + (d.b == 1 ? " S" : " ") + std::to_string(d.a);
        case F::NumberLetter:
            out += ' ' + std::to_string(d.a);
            // The letter is written in lowercase, as in "HCG 92c"; parsing accepts either case.
            if (d.b >= 1 && d.b <= 26) out += static_cast<char>('a' + d.b - 1);
            return out;
        default:
            // Only Sharpless is joined by a hyphen ("Sh2-281"); the rest use a space.
            return out + (alias.code == kCodeSharpless ? "-" : " ") + std::to_string(d.a);
    }
}

// Linear search, so the first alias with the code is the written prefix: for code 6 it is "ESO",
// not "E".
const CatalogueAlias* FirstAliasOf(uint16_t code) {
    for (const CatalogueAlias& alias : kAliases) {
        if (alias.code == code) return &alias;
    }
    return nullptr;
}

}  // namespace

std::span<const CatalogueAlias> CatalogueAliases() {
    return kAliases;
}

std::string_view CataloguePrefix(uint16_t code) {
    // The named objects have no entry in the alias table and so no prefix.
    if (code == kCodeNamedObject) return {};
    const CatalogueAlias* alias = FirstAliasOf(code);
    return alias ? alias->prefix : std::string_view{};
}

std::string FormatDesignation(const Designation& d) {
    if (d.code == kCodeNamedObject) {
        if (d.a == 1) return "LMC";
        if (d.a == 2) return "SMC";
        return {};
    }
    const CatalogueAlias* alias = FirstAliasOf(d.code);
    if (!alias) return {};
    // Codes from Sharpless on go to FormatAdded; LEDA (88) lies above them but stays on the Format
    // One path, matching the same test in ParseDesignation.
    if (alias->code >= kCodeSharpless && alias->code != kCodeLeda) return FormatAdded(*alias, d);

    const long a = d.a, b = d.b;
    std::string out = std::string(alias->prefix) + ' ';
    switch (alias->format) {
        case F::One:
            // Rejoins the split number: a = 1234, b = 5670 prints 1234567.
            if (d.code == kCodePgc || d.code == kCodeLeda)
                return out + std::to_string(a * 1000 + b / 10);
            out += std::to_string(a);
            // b % 10 is the letter index ParseFormatOne stored, so 1 prints A and 0 prints
            // nothing.
            AppendSuffix(out, b % 10);
            return out;
        case F::Two:
            if (d.code == kCodeIras) return out + Format("%ld%c%ld", a, SignOf(b), std::labs(b));
            if (d.code == kCodeAnonymous || d.code == kCodeKug) {
                out += Format("%ld%c%ld", a, SignOf(b), std::labs(b) / 10);
                AppendSuffix(out, std::labs(b) % 10);
                return out;
            }
            // The other Two codes print the stored magnitude without a sign: a = 123, b = 451
            // prints "123-45A".
            out += Format("%ld-%ld", a, b / 10);
            AppendSuffix(out, b % 10);
            return out;
        case F::Three:
            if (d.code == kCodeMcg) {
                // A southern zone whose number is zero keeps its sign.
                out += (a < 0 && a / 100 == 0) ? "-0" : std::to_string(a / 100);
                // The zone came from a / 100 above, and the second number is the remainder: a =
                // -102, b = 30 prints "-1-2-3".
                out += Format("-%ld-%ld", std::labs(a) % 100, b / 10);
                AppendSuffix(out, b % 10);
                return out;
            }
            // a = 123, b = -56 prints "123-5.6".
            return out + Format("%ld%c%ld.%ld", a, SignOf(b), std::labs(b) / 10, std::labs(b) % 10);
        default:
            return {};
    }
}

std::optional<Designation> ParseDesignation(std::string_view typed) {
    std::string text;
    // Spaces and tabs go first, so "NGC 224", "NGC224" and "N G C 2 2 4" parse alike; AliasLength
    // skips the spaces in the aliases to match.
    for (char c : typed) {
        if (c != ' ' && c != '\t') text += c;
    }
    for (const CatalogueAlias& alias : kAliases) {
        const size_t length = AliasLength(alias.prefix, text);
        // The first alias that fits settles the catalogue: if its numbers then fail to parse, the
        // result is none and no later alias is tried.
        if (length == 0) continue;
        if (alias.code >= kCodeSharpless && alias.code != kCodeLeda)
            return ParseAdded(alias, text, length);
        Reader r(text, length);
        switch (alias.format) {
            case F::One:
                return ParseFormatOne(alias.code, r);
            case F::Two:
                return ParseFormatTwo(alias.code, r);
            case F::Three:
                return ParseFormatThree(alias.code, r);
            default:
                return std::nullopt;
        }
    }
    // This point is reached only when no alias fits; the whole text, in any case, must then be LMC
    // or SMC.
    std::string upper;
    for (char c : text) upper += Upper(c);
    if (upper == "LMC") return Designation{kCodeNamedObject, 1, 0};
    if (upper == "SMC") return Designation{kCodeNamedObject, 2, 0};
    return std::nullopt;
}

}  // namespace vantor::catalog
