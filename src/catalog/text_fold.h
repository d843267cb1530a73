// Place names as the search compares them. Names arrive as UTF-8 (the
// gazetteer, the generated places list, the keyboard) or as Latin-1 (places
// files of older programs); folding makes "Tromsø", "TROMSO" and "tromso",
// or "São Paulo" and "Sao-Paulo", the same text.
#pragma once

#include <string>
#include <string_view>

namespace vantor::catalog {

// The text as valid UTF-8: bytes that do not form UTF-8 are read as Latin-1.
std::string ToUtf8(std::string_view text);

// Lower-case Latin letters without accents (ligatures and special letters
// spelled out: ß ss, æ ae, ø o, ł l), digits kept, every other ASCII
// character a word break, words joined by single blanks. Letters of other
// scripts are kept as they are.
std::string FoldForSearch(std::string_view text);

// The longest prefix of a UTF-8 text that has at most `bytes` bytes and does
// not end inside a character.
std::string_view Utf8Prefix(std::string_view text, std::size_t bytes);

}  // namespace vantor::catalog
