/*
 * Tests how NumberArray, WholeNumberArray and NumberField read a named array or scalar field out
 * of JavaScript or C source text. Comments and trailing commas are skipped, and only a whole name
 * matches. Malformed input must throw DatagenError, whose message names the source file and the
 * fault. Every case wraps its text with Js, so the file name in each message is known.
 */
#include "tools/datagen/source_arrays.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/datagen/sources.h"

namespace vantor::datagen {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Gives every JavaScript case the same source name, which the rejection test then expects to find
// in each message.
SourceText Js(std::string text) {
    return {"pkg:table.js", std::move(text)};
}

TEST(SourceArrays, ReadsJavaScriptAndCArraysWithCommentsAndTrailingCommas) {
    // Both comment styles must be skipped, "1e3" reads as 1000.0, and the comma after it adds no
    // item.
    const auto js =
        Js("const t = {\n  distance: 3.8709830979999998e-01,\n"
           "  lon_tbl: [ 35.85255, -163.26379, // polynomial\n 1e3, ],\n"
           "  arg_tbl: [0, 3, /* one term */ 2, 1, -1]\n}");
    EXPECT_THAT(NumberArray(js, "lon_tbl"), ElementsAre(35.85255, -163.26379, 1000.0));
    EXPECT_THAT(WholeNumberArray(js, "arg_tbl", -128, 127), ElementsAre(0, 3, 2, 1, -1));
    EXPECT_DOUBLE_EQ(NumberField(js, "distance"), 0.38709830979999998);

    // C arrays are written as name[] = { ... }, and the upper-case exponent in 7.561614E-1 reads
    // as 0.7561614.
    const SourceText c{"pkg:tab.h",
                       "static double eartabl[] = {\n -65.54655, 7.561614E-1\n};\n"
                       "static signed char earargs[] = {\n 0, 3,\n -1\n};"};
    EXPECT_THAT(NumberArray(c, "eartabl"), ElementsAre(-65.54655, 0.7561614));
    EXPECT_THAT(WholeNumberArray(c, "earargs", -128, 127), ElementsAre(0, 3, -1));
}

TEST(SourceArrays, EmptyArrayHasNoItems) {
    EXPECT_TRUE(NumberArray(Js("lat_tbl: [],"), "lat_tbl").empty());
}

TEST(SourceArrays, DoesNotMatchANameThatOnlyEndsTheSame) {
    // xlon_tbl comes first, so matching by suffix would give 1 or a "found 2 times" error instead
    // of 2.
    const auto js = Js("xlon_tbl: [1], lon_tbl: [2]");
    EXPECT_THAT(NumberArray(js, "lon_tbl"), ElementsAre(2.0));
}

// Pairs a bad input with a substring its error message must contain; PrintTo makes test output
// show the input text.
struct BadArray {
    std::string text;
    std::string fault;

    friend void PrintTo(const BadArray& a, std::ostream* os) { *os << a.text; }
};

class SourceArraysRejects : public ::testing::TestWithParam<BadArray> {};

TEST_P(SourceArraysRejects, WithAMessageNamingFileAndArray) {
    try {
        // Reaching FAIL means the input was accepted; any DatagenError is checked for the file
        // name and the expected fault.
        WholeNumberArray(Js(GetParam().text), "arg_tbl", -128, 127);
        FAIL() << "accepted " << GetParam().text;
    } catch (const DatagenError& e) {
        EXPECT_THAT(e.what(), HasSubstr("pkg:table.js"));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().fault));
    }
}

// Item numbers count from 0, so "x" in [1, x, 2] is item 1. 128 lies outside -128..127 and gets
// the same "not a whole number" wording as 2.5. "2 3" counts as one item, and hex is refused.
INSTANTIATE_TEST_SUITE_P(
    Faults, SourceArraysRejects,
    ::testing::Values(BadArray{"lon_tbl: [1]", "arg_tbl found 0 times"},
                      BadArray{"arg_tbl: [1], arg_tbl: [2]", "arg_tbl found 2 times"},
                      BadArray{"arg_tbl: [1, 2", "not closed"},
                      BadArray{"arg_tbl: [1, x, 2]", "item 1 \"x\" is not a number"},
                      BadArray{"arg_tbl: [1, 2 3]", "item 1 \"2 3\" is not a number"},
                      BadArray{"arg_tbl: [1, , 2]", "item 1 is empty"},
                      BadArray{"arg_tbl: [1, 2.5]", "item 1 \"2.5\" is not a whole number"},
                      BadArray{"arg_tbl: [1, 128]", "item 1 \"128\" is not a whole number"},
                      BadArray{"arg_tbl: [1, 0x10]", "is not a number"},
                      BadArray{"arg_tbl: [1 /* open", "unterminated comment"}));

}  // namespace
}  // namespace vantor::datagen
