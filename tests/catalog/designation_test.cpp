// Designations of deep-sky objects: text to the 6-byte form and back, for
// the formats of the alias table and the catalogues added to it.
#include <gtest/gtest.h>

#include <ostream>

#include "catalog/designation.h"

namespace vantor::catalog {

// gtest finds this printer through argument-dependent lookup, so it must sit in Designation's own
// namespace. It prints failures as {code, a, b}.
void PrintTo(const Designation& d, std::ostream* os) {
    *os << "{" << d.code << ", " << d.a << ", " << d.b << "}";
}

namespace {

// One case holds the text as typed, the designation it parses to, and the canonical text that
// formatting produces.
struct RoundTrip {
    const char* typed;
    Designation parsed;
    const char* written;  // FormatDesignation of parsed
};

// Only the typed text is printed, which keeps failure messages short.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << '"' << c.typed << '"';
}

class DesignationRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Each case checks three steps: parse, format, and parsing the formatted text back.
TEST_P(DesignationRoundTrip, ParsesAndWritesBack) {
    const RoundTrip& c = GetParam();
    const auto parsed = ParseDesignation(c.typed);
    ASSERT_TRUE(parsed) << c.typed;
    EXPECT_EQ(*parsed, c.parsed);
    EXPECT_EQ(FormatDesignation(*parsed), c.written);
    // What is written reads back as the same designation.
    EXPECT_EQ(ParseDesignation(c.written), c.parsed);
}

// The seven-digit PGC number splits into a = first four digits and b = last three × 10: 2557
// becomes 0002557, giving {2, 5570}. MCG folds the sign and first two groups into a, so -01-02
// gives -102. ESO "45A" gives b = 45 × 10 + 1. PK stores the latitude in tenths with its sign, so
// -05.6 gives -56.
INSTANTIATE_TEST_SUITE_P(
    AliasTable, DesignationRoundTrip,
    ::testing::Values(RoundTrip{"ngc224", {1, 224, 0}, "NGC 224"},
                      RoundTrip{"NGC 224", {1, 224, 0}, "NGC 224"},
                      RoundTrip{"N 224", {1, 224, 0}, "NGC 224"},
                      RoundTrip{"M31", {9, 31, 0}, "M 31"},
                      RoundTrip{"Messier 31", {9, 31, 0}, "M 31"},
                      RoundTrip{"ESO 123-45A", {6, 123, 451}, "ESO 123-45A"},
                      RoundTrip{"G 123", {6, 123, 0}, "ESO 123-0"},
                      RoundTrip{"PGC 1234567", {42, 1234, 5670}, "PGC 1234567"},
                      RoundTrip{"PGC 2557", {42, 2, 5570}, "PGC 2557"},
                      RoundTrip{"MCG -01-02-003", {5, -102, 30}, "MCG -1-2-3"},
                      RoundTrip{"MCG +01-02-003", {5, 102, 30}, "MCG 1-2-3"},
                      RoundTrip{"IRAS 12345-6789", {25, 12345, -6789}, "IRAS 12345-6789"},
                      RoundTrip{"PK 123-05.6", {52, 123, -56}, "PK 123-5.6"},
                      RoundTrip{"PK 123+45.6", {52, 123, 456}, "PK 123+45.6"},
                      RoundTrip{"KUG 1234-567A", {40, 1234, -5671}, "KUG 1234-567A"},
                      RoundTrip{"LMC", {87, 1, 0}, "LMC"}, RoundTrip{"smc", {87, 2, 0}, "SMC"}));

// The sign of a zero and prefixes that begin with a digit.
INSTANTIATE_TEST_SUITE_P(Mended, DesignationRoundTrip,
                         ::testing::Values(RoundTrip{"PK 123-0.5", {52, 123, -5}, "PK 123-0.5"},
                                           RoundTrip{"MCG -00-01-002", {5, -1, 20}, "MCG -0-1-2"},
                                           RoundTrip{"1ZW 123", {14, 123, 0}, "1ZW 123"},
                                           RoundTrip{"IZW 12", {14, 12, 0}, "1ZW 12"},
                                           RoundTrip{"2SZ 5", {29, 5, 0}, "2SZ 5"},
                                           RoundTrip{"8ZW 40", {27, 40, 0}, "8ZW 40"}));

// A suffix letter is stored as its place in the alphabet: "63a" gives 1, "92c" gives 3 and "19n"
// gives 14. For ACO, b = 1 marks the S prefix. Caldwell and Abell are written back as "C" and
// "ACO".
INSTANTIATE_TEST_SUITE_P(
    AddedCatalogues, DesignationRoundTrip,
    ::testing::Values(
        RoundTrip{"Sh2-281", {kCodeSharpless, 281, 0}, "Sh2-281"},
        RoundTrip{"Sh 2-281", {kCodeSharpless, 281, 0}, "Sh2-281"},
        RoundTrip{"LDN 1622", {kCodeLdn, 1622, 0}, "LDN 1622"},
        RoundTrip{"vdB 152", {kCodeVdb, 152, 0}, "vdB 152"},
        RoundTrip{"vdB-Ha 99", {kCodeVdbHa, 99, 0}, "vdB-Ha 99"},
        RoundTrip{"VDBH 63a", {kCodeVdbh, 63, 1}, "vdBH 63a"},
        RoundTrip{"Ced 19n", {kCodeCederblad, 19, 14}, "Ced 19n"},
        RoundTrip{"HCG 92c", {kCodeHcg, 92, 3}, "HCG 92c"},
        RoundTrip{"Mel 22", {kCodeMelotte, 22, 0}, "Mel 22"},
        RoundTrip{"Caldwell 14", {kCodeCaldwell, 14, 0}, "C 14"},
        RoundTrip{"Abell 1656", {kCodeAbell, 1656, 0}, "ACO 1656"},
        RoundTrip{"ACO S373", {kCodeAbell, 373, 1}, "ACO S373"},
        RoundTrip{"Tr 14", {kCodeTrumpler, 14, 0}, "Tr 14"},
        // Longitude in hundredths less 18,000; a southern latitude b as -b-1,
        // so that the two objects at -00.0 and +00.0 stay apart.
        RoundTrip{"PN G029.2-00.0", {kCodePnG, 2920 - 18000, -1}, "PN G029.2-00.0"},
        RoundTrip{"PN G029.2+00.0", {kCodePnG, 2920 - 18000, 0}, "PN G029.2+00.0"},
        RoundTrip{"SNR G184.6-05.8", {kCodeSnrG, 18460 - 18000, -581}, "SNR G184.6-05.8"},
        RoundTrip{"SNR G000.13-00.12", {kCodeSnrG, 13 - 18000, -13}, "SNR G000.13-00.12"}));

// K is stored as 11, but it does not format back as K: the written text ends in A.
TEST(ParseDesignation, ASuffixLetterBeyondIDoesNotSurvive) {
    EXPECT_EQ(ParseDesignation("UGC 1234K"), (Designation{3, 1234, 11}));
    EXPECT_EQ(FormatDesignation({3, 1234, 11}), "UGC 1234A");
}

// The refused inputs are: an unknown prefix, empty text, no number, NGC 99999 (too big for a
// signed 16-bit field), two decimals in a PK latitude, an MCG middle group of 100, longitude 400,
// an Sh2 prefix with no number, a trailing non-letter suffix, and an unknown catalogue.
TEST(ParseDesignation, RefusesWhatNoCodeHolds) {
    for (const char* text : {"XYZ 1", "", "NGC", "NGC 99999", "PK 000-01.10", "MCG 1-100-3",
                             "PN G400.0+00.0", "Sh2-", "LDN 12x", "3C 273"}) {
        EXPECT_FALSE(ParseDesignation(text)) << text;
    }
}

// Codes compare as unsigned, so 0x8000 sorts after 88. The two numbers compare as signed, so -3 <
// 2 and -9 < 1.
TEST(Designation, IndexOrderIsCodeUnsignedThenSignedNumbers) {
    EXPECT_LT((Designation{1, 5, 0}), (Designation{2, -5, 0}));
    EXPECT_LT((Designation{52, -3, 0}), (Designation{52, 2, -9}));
    EXPECT_LT((Designation{52, 2, -9}), (Designation{52, 2, 1}));
    EXPECT_LT((Designation{88, 0, 0}), (Designation{0x8000, 0, 0}));
}

// One prefix can belong to several codes. Parsing takes the first entry in table order, so "G" and
// "CR" read as codes 6 and 34. CataloguePrefix(38) still gives "G", and an unknown code formats as
// empty text.
TEST(CatalogueAliases, KeepTheOriginalTableAndWriteNewCodesOnce) {
    const auto aliases = CatalogueAliases();
    ASSERT_GE(aliases.size(), 97u);
    // Spot checks of the original order: "G" is ESO before it is code 38,
    // "CR" is Collinder (34) before 51, LEDA stands between 49 and 50.
    EXPECT_EQ(aliases[13].prefix, "G");
    EXPECT_EQ(aliases[13].code, 6);
    EXPECT_EQ(aliases[91].code, 88);
    EXPECT_EQ(aliases[94].code, 50);
    EXPECT_EQ(aliases[96].code, 52);
    EXPECT_EQ(CataloguePrefix(38), "G");
    EXPECT_EQ(ParseDesignation("G 12")->code, 6);
    EXPECT_EQ(ParseDesignation("CR 12")->code, 34);
    EXPECT_EQ(FormatDesignation({99, 1, 0}), "");
}

}  // namespace
}  // namespace vantor::catalog
