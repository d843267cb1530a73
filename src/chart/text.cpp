/*
 * Converts the chart's mixed texts to Unicode by trying UTF-8 at each non-ASCII byte and falling
 * back to a single-byte reading. DecodeChartText walks the bytes, and Utf8SequenceLength accepts
 * only well-formed, shortest-form, non-surrogate sequences. The bytes it rejects become Greek
 * letters through GreekLetter, or Latin-1 code points. ChartTextToUtf8 re-encodes the result with
 * AppendUtf8.
 */
#include "chart/text.h"

#include <cstdint>

namespace vantor::chart {

namespace {

constexpr uint8_t kGreekFirstByte = 0x88;
constexpr uint8_t kGreekLastByte = 0x9F;

// The length of the valid UTF-8 sequence at text[i], or 0.
size_t Utf8SequenceLength(std::string_view text, size_t i, char32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // Lead bytes 0xC0, 0xC1 and those above 0xF4 can only start overlong or out-of-range sequences
    // and are refused outright.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is not UTF-8; its lead byte falls back to the
    // single-byte reading.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        // Example: E2 82 AC accumulates 0x2, then 0x82, then 0x20AC.
        value = value << 6 | (b & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    code = value;
    return length;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Code points come from DecodeChartText, which yields only valid scalar values, so each branch
    // writes a well-formed sequence of one to four bytes.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t GreekLetter(int k) {
    // Lower-case alpha is U+03B1; the final sigma U+03C2 is not a letter of
    // the alphabetical list, so sigma and the letters after it skip it.
    return static_cast<char32_t>(k < 17 ? 0x03B1 + k : 0x03B2 + k);
}

std::u32string DecodeChartText(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (b < 0x80) {
            out += static_cast<char32_t>(b);
            ++i;
            continue;
        }
        char32_t code = 0;
        if (const size_t n = Utf8SequenceLength(text, i, code)) {
            out += code;
            i += n;
            continue;
        }
        // Bytes 0x88 to 0x9F are continuation bytes, so they never lead a valid sequence; 0x99
        // becomes GreekLetter(17), sigma. Any other rejected byte, including a lead byte such as
        // C3 followed by 'a', keeps its Latin-1 value.
        out += b >= kGreekFirstByte && b <= kGreekLastByte ? GreekLetter(b - kGreekFirstByte)
                                                           : static_cast<char32_t>(b);
        ++i;
    }
    return out;
}

std::string ChartTextToUtf8(std::string_view text) {
    std::string out;
    // The reserve is only a starting size, since decoded Greek and Latin-1 bytes take two bytes
    // each in UTF-8.
    out.reserve(text.size());
    for (const char32_t c : DecodeChartText(text)) AppendUtf8(out, c);
    return out;
}

}  // namespace vantor::chart
