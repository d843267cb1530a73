/*
 * Reads the named-star file into tables whose texts are views into one copied byte pool, and
 * converts catalogue text to and from UTF-8 and spelled-out Greek. ParseInfoFile walks the bytes
 * with Reader: a count, then each star's constellation, number and five zero-terminated texts,
 * then two names per constellation. Every step fails with an error text instead of reading past
 * the end. Display names are built only after the constellation names are read, since a star with
 * no name uses its constellation's short name.
 */
#include "catalog/named_stars.h"

#include <algorithm>

#include "catalog/big_endian.h"

namespace vantor::catalog {
namespace {

constexpr std::array<std::string_view, kGreekLetterCount> kGreekLetterNames{
    "Alpha", "Beta",  "Gamma",  "Delta",   "Epsilon", "Zeta", "Eta",     "Theta",
    "Jota",  "Kappa", "Lambda", "Mu",      "Nu",      "Xi",   "Omikron", "Pi",
    "Rho",   "Sigma", "Tau",    "Ypsilon", "Phi",     "Chi",  "Psi",     "Omega"};

// Reads the file front to back; every step checks that its bytes are there.
class Reader {
  public:
    // Offsets count from the start of the span, which is also where they fall in ParseInfoFile's
    // copy of the bytes.
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool U16(uint16_t& v) {
        if (!Has(2)) return false;
        v = LoadU16(&bytes_[at_]);
        at_ += 2;
        return true;
    }
    bool U32(uint32_t& v) {
        if (!Has(4)) return false;
        v = LoadU32(&bytes_[at_]);
        at_ += 4;
        return true;
    }
    // A zero-terminated text: its offset and length (without the zero).
    bool Text(size_t& offset, size_t& length) {
        const auto begin = bytes_.begin() + static_cast<long>(at_);
        // The text runs to the next zero byte; with none left, even at the very end of the span,
        // the read fails and the position stays.
        const auto zero = std::find(begin, bytes_.end(), uint8_t{0});
        if (zero == bytes_.end()) return false;
        offset = at_;
        length = static_cast<size_t>(zero - begin);
        at_ += length + 1;
        return true;
    }
    size_t Remaining() const { return bytes_.size() - at_; }

  private:
    bool Has(size_t n) const { return bytes_.size() - at_ >= n; }
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// Decodes one UTF-8 sequence at `at` and moves past it. A bad lead byte, a cut-off sequence or a
// wrong continuation byte gives U+FFFD and advances one byte only, so decoding resumes at the next
// byte. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, é.
char32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        c = c << 6 | (byte(at + i) & 0x3F);
    }
    at += length;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Greek small letters alpha..omega in their alphabetical order, without the
// final sigma.
char32_t GreekLetterCodePoint(int letter) {
    // Letters 0 to 16 (alpha to rho) map straight on; from 17 one is added to step over final
    // sigma U+03C2, so 17 gives sigma, U+03C3.
    return letter <= 16 ? U'α' + letter : U'α' + letter + 1;
}

}  // namespace

InfoFileResult ParseInfoFile(std::span<const uint8_t> bytes) {
    InfoFileResult result;
    NamedStarTables tables;
    // The copy lets the views outlive the caller's span; a moved vector keeps its buffer, so they
    // stay valid when the tables move.
    tables.pool.assign(bytes.begin(), bytes.end());
    const char* pool = tables.pool.data();
    Reader in(bytes);

    uint32_t count = 0;
    if (!in.U32(count)) {
        result.error = "no named-star count";
        return result;
    }
    // Each record needs at least 11 bytes: a count larger than the file can
    // hold is a damaged file, not a reason to reserve gigabytes.
    if (count > in.Remaining() / 11) {
        result.error = "named-star count " + std::to_string(count) + " exceeds the file";
        return result;
    }
    tables.namedStars.resize(count);
    // Marks constellations whose run has begun, so that a second, separate run is caught.
    std::array<bool, kConstellationCount> seen{};
    for (uint32_t i = 0; i < count; ++i) {
        NamedStar& star = tables.namedStars[i];
        uint32_t number = 0;
        if (!in.U16(star.constellation) || !in.U32(number)) {
            result.error = "named star " + std::to_string(i) + " is cut short";
            return result;
        }
        star.starNumber = number;
        if (star.constellation >= kConstellationCount) {
            result.error = "named star " + std::to_string(i) + " has constellation " +
                           std::to_string(star.constellation);
            return result;
        }
        for (auto* field :
             {&star.flamsteed, &star.bayer, &star.properName, &star.aliasText, &star.webAddress}) {
            size_t offset = 0, length = 0;
            if (!in.Text(offset, length)) {
                result.error = "named star " + std::to_string(i) + " has an unterminated text";
                return result;
            }
            // An empty text leaves the field unset rather than holding an empty view.
            if (length > 0) *field = std::string_view(pool + offset, length);
        }
        // The records of a constellation stand together.
        ConstellationEntry& c = tables.constellations[star.constellation];
        if (i == 0 || star.constellation != tables.namedStars[i - 1].constellation) {
            if (seen[star.constellation]) {
                result.error = "the named stars of " +
                               std::string(ConstellationAbbreviations()[star.constellation]) +
                               " are not together";
                return result;
            }
            seen[star.constellation] = true;
            c.hasNamedStars = true;
            c.firstNamedStar = i;
        }
        c.lastNamedStar = i;
    }
    for (auto& c : tables.constellations) {
        size_t offset = 0, length = 0;
        if (!in.Text(offset, length)) {
            result.error = "constellation names cut short";
            return result;
        }
        c.nameA = std::string_view(pool + offset, length);
        if (!in.Text(offset, length)) {
            result.error = "constellation names cut short";
            return result;
        }
        c.nameB = std::string_view(pool + offset, length);
        c.localizedName = std::string(c.nameA);
    }
    for (auto& star : tables.namedStars) {
        star.displayName = BuildDisplayName(star, tables.constellations[star.constellation].nameB);
    }
    result.tables = std::move(tables);
    return result;
}

std::string BuildDisplayName(const NamedStar& star, std::string_view constellationNameB) {
    if (!star.flamsteed && !star.bayer && !star.properName) {
        return "??? " + std::string(constellationNameB);
    }
    std::string name;
    if (star.flamsteed) (name += *star.flamsteed) += ' ';
    if (star.bayer) (name += *star.bayer) += ' ';
    if (star.properName) name += *star.properName;
    return name;
}

std::string_view GreekLetterName(int letter) {
    // at throws std::out_of_range for a letter outside 0 to 23.
    return kGreekLetterNames.at(letter);
}

std::string SpellGreekLetters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (IsGreekLetterByte(c)) {
            // Byte 0x8A becomes "Gamma", one byte turning into a whole word.
            out += GreekLetterName(static_cast<uint8_t>(c) - kGreekLetterFirstByte);
        } else {
            out += c;
        }
    }
    return out;
}

std::string CatalogueTextToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        const auto b = static_cast<uint8_t>(c);
        // Each other byte becomes the code point of the same value, its ISO 8859-1 character.
        AppendUtf8(out, IsGreekLetterByte(c) ? GreekLetterCodePoint(b - kGreekLetterFirstByte)
                                             : char32_t{b});
    }
    return out;
}

std::string Utf8ToCatalogueText(std::string_view utf8, size_t* replaced) {
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, at);
        if (c >= U'α' && c <= U'ω' && c != U'ς') {
            // Example: sigma, U+03C3, is 18 after alpha, less one for final sigma, so 17 and byte
            // 0x99; final sigma itself falls through to '?'.
            const int letter = static_cast<int>(c - U'α') - (c > U'ς' ? 1 : 0);
            out += static_cast<char>(kGreekLetterFirstByte + letter);
        } else if (c == U'¹' || c == U'²' || c == U'³') {
            out += c == U'¹' ? '1' : c == U'²' ? '2' : '3';
        } else if (c == U'⁰' || (c >= U'⁴' && c <= U'⁹')) {
            out += static_cast<char>('0' + (c - U'⁰'));
        } else if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
        } else {
            if (replaced) ++*replaced;
            if (c == U'ā')
                out += 'a';
            else if (c == U'’' || c == U'‘')
                out += '\'';
            else
                out += '?';
        }
    }
    return out;
}

}  // namespace vantor::catalog
