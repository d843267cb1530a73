// The chart's texts. Texts the program holds are UTF-8; star names from the
// named-star file are single-byte texts in which 0x88 to 0x9F stand for the
// Greek letters alpha to omega (in alphabetical order, 0x96 omicron, 0x9B
// upsilon) and other bytes above 0x7F are ISO 8859-1. The two mix without
// ambiguity: a byte 0x80 to 0xBF where a UTF-8 sequence would have to begin
// cannot be UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vantor::chart {

// The Unicode code point of Greek letter k (0 alpha to 23 omega), lower case.
char32_t GreekLetter(int k);

// The text as Unicode code points: valid UTF-8 sequences as they are,
// Greek letter bytes as Greek letters, any other stray byte as ISO 8859-1.
std::u32string DecodeChartText(std::string_view text);

// The same as UTF-8.
std::string ChartTextToUtf8(std::string_view text);

}  // namespace vantor::chart
