/*
 * Folds place names for search and makes mixed-encoding text into UTF-8. ForEachCharacter walks
 * any byte string as code points: well-formed UTF-8 is decoded, and any other byte is taken as one
 * Latin-1 character. ToUtf8 re-encodes each code point. FoldForSearch lower-cases ASCII, maps
 * Latin letters through two tables of spellings, and turns separators into single blanks.
 * Utf8Prefix cuts a valid UTF-8 text without splitting a character.
 */
#include "catalog/text_fold.h"

#include <cstdint>

namespace vantor::catalog {
namespace {

// Made with the Unicode decompositions (NFD, combining marks dropped,
// lower-cased), with the letters that have no decomposition spelled out.
// U+00C0 to U+024F; empty where a letter has no plain Latin spelling.
constexpr std::string_view kFoldLatin[] = {
    "a", "a",  "a",  "a",  "a",  "a",  "ae", "c",  "e",  "e",  "e",  "e",  "i",  "i", "i",  "i",
    "d", "n",  "o",  "o",  "o",  "o",  "o",  " ",  "o",  "u",  "u",  "u",  "u",  "y", "th", "ss",
    "a", "a",  "a",  "a",  "a",  "a",  "ae", "c",  "e",  "e",  "e",  "e",  "i",  "i", "i",  "i",
    "d", "n",  "o",  "o",  "o",  "o",  "o",  " ",  "o",  "u",  "u",  "u",  "u",  "y", "th", "y",
    "a", "a",  "a",  "a",  "a",  "a",  "c",  "c",  "c",  "c",  "c",  "c",  "c",  "c", "d",  "d",
    "d", "d",  "e",  "e",  "e",  "e",  "e",  "e",  "e",  "e",  "e",  "e",  "g",  "g", "g",  "g",
    "g", "g",  "g",  "g",  "h",  "h",  "h",  "h",  "i",  "i",  "i",  "i",  "i",  "i", "i",  "i",
    "i", "i",  "ij", "ij", "j",  "j",  "k",  "k",  "k",  "l",  "l",  "l",  "l",  "l", "l",  "l",
    "l", "l",  "l",  "n",  "n",  "n",  "n",  "n",  "n",  "n",  "n",  "n",  "o",  "o", "o",  "o",
    "o", "o",  "oe", "oe", "r",  "r",  "r",  "r",  "r",  "r",  "s",  "s",  "s",  "s", "s",  "s",
    "s", "s",  "t",  "t",  "t",  "t",  "t",  "t",  "u",  "u",  "u",  "u",  "u",  "u", "u",  "u",
    "u", "u",  "u",  "u",  "w",  "w",  "y",  "y",  "y",  "z",  "z",  "z",  "z",  "z", "z",  "s",
    "",  "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",  "",   "",
    "",  "",   "f",  "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",  "",   "",
    "o", "o",  "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",  "",   "u",
    "u", "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",  "",   "",
    "",  "",   "",   "",   "dz", "dz", "dz", "lj", "lj", "lj", "nj", "nj", "nj", "a", "a",  "i",
    "i", "o",  "o",  "u",  "u",  "u",  "u",  "u",  "u",  "u",  "u",  "u",  "u",  "",  "a",  "a",
    "a", "a",  "",   "",   "",   "",   "g",  "g",  "k",  "k",  "o",  "o",  "o",  "o", "",   "",
    "j", "dz", "dz", "dz", "g",  "g",  "",   "",   "n",  "n",  "a",  "a",  "",   "",  "",   "",
    "a", "a",  "a",  "a",  "e",  "e",  "e",  "e",  "i",  "i",  "i",  "i",  "o",  "o", "o",  "o",
    "r", "r",  "r",  "r",  "u",  "u",  "u",  "u",  "s",  "s",  "t",  "t",  "",   "",  "h",  "h",
    "",  "",   "",   "",   "",   "",   "a",  "a",  "e",  "e",  "o",  "o",  "o",  "o", "o",  "o",
    "o", "o",  "y",  "y",  "",   "",   "",   "",   "",   "",   "",   "",   "",   "",  "",   "",
    "",  "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",   "",  "",   "",
};
// U+1E00 to U+1EFF; empty where a letter has no plain Latin spelling.
constexpr std::string_view kFoldLatinAdditional[] = {
    "a", "a", "b", "b", "b", "b", "b",  "b", "c", "c", "d", "d", "d", "d", "d", "d", "d", "d", "d",
    "d", "e", "e", "e", "e", "e", "e",  "e", "e", "e", "e", "f", "f", "g", "g", "h", "h", "h", "h",
    "h", "h", "h", "h", "h", "h", "i",  "i", "i", "i", "k", "k", "k", "k", "k", "k", "l", "l", "l",
    "l", "l", "l", "l", "l", "m", "m",  "m", "m", "m", "m", "n", "n", "n", "n", "n", "n", "n", "n",
    "o", "o", "o", "o", "o", "o", "o",  "o", "p", "p", "p", "p", "r", "r", "r", "r", "r", "r", "r",
    "r", "s", "s", "s", "s", "s", "s",  "s", "s", "s", "s", "t", "t", "t", "t", "t", "t", "t", "t",
    "u", "u", "u", "u", "u", "u", "u",  "u", "u", "u", "v", "v", "v", "v", "w", "w", "w", "w", "w",
    "w", "w", "w", "w", "w", "x", "x",  "x", "x", "y", "y", "z", "z", "z", "z", "z", "z", "h", "t",
    "w", "y", "",  "",  "",  "",  "ss", "",  "a", "a", "a", "a", "a", "a", "a", "a", "a", "a", "a",
    "a", "a", "a", "a", "a", "a", "a",  "a", "a", "a", "a", "a", "a", "e", "e", "e", "e", "e", "e",
    "e", "e", "e", "e", "e", "e", "e",  "e", "e", "e", "i", "i", "i", "i", "o", "o", "o", "o", "o",
    "o", "o", "o", "o", "o", "o", "o",  "o", "o", "o", "o", "o", "o", "o", "o", "o", "o", "o", "o",
    "u", "u", "u", "u", "u", "u", "u",  "u", "u", "u", "u", "u", "u", "u", "y", "y", "y", "y", "y",
    "y", "y", "y", "",  "",  "",  "",   "",  "",
};

// Decodes one UTF-8 character at text[i]; false (and nothing consumed) when
// the bytes there are not a well-formed, shortest-form sequence.
bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& out) {
    // Callers guarantee i < text.size() on entry; the length check below covers the bytes that
    // follow.
    const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        out = lead;
        ++i;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return false;
    }
    // A sequence cut off by the end of the text fails, and its lead byte falls back to Latin-1.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
        // Each continuation byte must have the form 10xxxxxx; its low six bits are shifted in.
        if ((byte(i + k) & 0xC0) != 0x80) return false;
        value = value << 6 | (byte(i + k) & 0x3F);
    }
    // Rejects overlong three- and four-byte forms, values past U+10FFFF and UTF-16 surrogates. E0
    // 80 80 decodes to 0, which is below 0x800 and so fails.
    if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
        return false;
    }
    out = value;
    i += length;
    return true;
}

// Only decoded code points and Latin-1 bytes reach this function, so every value it gets has a
// valid encoding.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Every character of the text, undecodable bytes taken as Latin-1.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        // On failure exactly one byte is consumed, so the loop always advances. A lone byte 0xF8
        // becomes U+00F8.
        if (!DecodeUtf8(text, i, c)) c = static_cast<uint8_t>(text[i++]);
        visit(c);
    }
}

// Each table is indexed by the offset from its first code point, so U+00E9 is entry 41 of
// kFoldLatin. Anything outside both ranges gets an empty fold.
std::string_view FoldOf(char32_t c) {
    if (c >= 0xC0 && c <= 0x24F) return kFoldLatin[c - 0xC0];
    if (c >= 0x1E00 && c <= 0x1EFF) return kFoldLatinAdditional[c - 0x1E00];
    return {};
}

}  // namespace

// Text that is already valid UTF-8 comes out byte for byte the same. Each stray byte grows to two
// bytes; 0xF8 becomes C3 B8.
std::string ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ForEachCharacter(text, [&](char32_t c) { AppendUtf8(out, c); });
    return out;
}

std::string FoldForSearch(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // A separator only sets pendingBreak. The blank is written before the next kept letter, and
    // only when output already exists, so leading, trailing and repeated separators collapse. "
    // Sao--Paulo." folds to "sao paulo".
    bool pendingBreak = false;
    const auto put = [&](std::string_view letters) {
        if (pendingBreak && !out.empty()) out += ' ';
        pendingBreak = false;
        out += letters;
    };
    ForEachCharacter(text, [&](char32_t c) {
        if (c < 0x80) {
            const char a = static_cast<char>(c);
            if (a >= 'A' && a <= 'Z') {
                const char lower = static_cast<char>(a - 'A' + 'a');
                put(std::string_view(&lower, 1));
            } else if ((a >= 'a' && a <= 'z') || (a >= '0' && a <= '9')) {
                put(std::string_view(&a, 1));
            } else {
                pendingBreak = true;
            }
            return;
        }
        const std::string_view folded = FoldOf(c);
        // Code points U+0080..U+00BF, and table entries that are a single blank, count as
        // separators rather than letters.
        if (folded == " " || (c >= 0x80 && c <= 0xBF)) {
            pendingBreak = true;  // ×, ÷ and the Latin-1 signs
        } else if (!folded.empty()) {
            put(folded);
        } else {
            std::string kept;
            AppendUtf8(kept, c);
            put(kept);
        }
    });
    return out;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    // Assumes valid UTF-8. For "Tromsø" (7 bytes, ø at bytes 5 and 6) cut to 6 bytes, text[6] is a
    // continuation byte, so the result is "Troms".
    std::size_t end = bytes;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace vantor::catalog
