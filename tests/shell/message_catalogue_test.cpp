/*
 * Tests message catalogues: text files of "number = text" lines, parsed into a lookup by number.
 * The parser handles comments, blank lines, quoting, escapes and UTF-8 checks, and its errors name
 * the file and the line. The locale variables decide the preferred catalogue languages.
 * OpenMessageCatalogue needs Catalogs/english/Vantor3.catalog under the program directory and adds
 * a translation in the user's language when one exists. CatalogueText looks in the translation,
 * then in English, then gives "[message N]". The opened catalogue is global, so the fixture closes
 * it in TearDown.
 */
#include "shell/message_catalogue.h"

#include <gtest/gtest.h>

#include "scoped_env.h"
#include "shell/progdir.h"
#include "support/temp_dir.h"

namespace vantor::shell {
namespace {

// Parses under a fixed file name and turns a failure into a test failure that shows the error. It
// returns the optional, so callers still assert on it.
std::optional<MessageCatalogue> ParseOk(std::string_view content) {
    std::string error;
    auto catalogue = MessageCatalogue::Parse(content, "test.catalog", error);
    EXPECT_TRUE(catalogue) << error;
    return catalogue;
}

TEST(MessageCatalogueFormat, ReadsEntriesCommentsAndBlankLines) {
    // Blanks around the number, the '=' and unquoted text are dropped, and '#' starts a comment
    // only as the first non-blank of a line. Quotes keep text as written, even an empty string.
    // 4294967295 is the largest accepted number, and a trailing CR is removed.
    const auto catalogue = ParseOk(
        "# a comment\n"
        "\n"
        "   # an indented comment\n"
        "10 = Solar eclipse\n"
        "  11   =   Lunar eclipse   \n"
        "12=#not a comment\n"
        "180 = \"Longitude: \"\n"
        "181 = \"\"\n"
        "4294967295 = largest\n"
        "679 = Boötes\r\n");
    ASSERT_TRUE(catalogue);
    // Seven entries: the comment lines and blank lines add none.
    EXPECT_EQ(catalogue->Size(), 7u);
    EXPECT_EQ(*catalogue->Find(10), "Solar eclipse");
    EXPECT_EQ(*catalogue->Find(11), "Lunar eclipse");
    EXPECT_EQ(*catalogue->Find(12), "#not a comment");
    EXPECT_EQ(*catalogue->Find(180), "Longitude: ");
    EXPECT_EQ(*catalogue->Find(181), "");
    EXPECT_EQ(*catalogue->Find(4294967295u), "largest");
    // Non-ASCII text passes through unchanged as UTF-8 bytes.
    EXPECT_EQ(*catalogue->Find(679), "Boötes");
    EXPECT_EQ(catalogue->Find(13), nullptr);
}

TEST(MessageCatalogueFormat, SkipsAByteOrderMark) {
    // The leading byte order mark is skipped, so the first line still parses as entry 1.
    const auto catalogue = ParseOk(
        "\xEF\xBB\xBF"
        "1 = first\n");
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(*catalogue->Find(1), "first");
}

struct EscapeCase {
    std::string_view written;
    std::string_view meant;
};

class CatalogueEscapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(CatalogueEscapes, DecodeToTheirCharacters) {
    std::string out;
    std::string error;
    // Decodes into out; on a bad escape it returns false and describes the fault in error.
    ASSERT_TRUE(UnescapeCatalogueText(GetParam().written, out, error)) << error;
    EXPECT_EQ(out, GetParam().meant);
}

// \x takes exactly two hexadecimal digits in either case and yields that single byte; text without
// escapes comes out unchanged.
INSTANTIATE_TEST_SUITE_P(
    Escapes, CatalogueEscapes,
    ::testing::Values(
        EscapeCase{R"(a\nb)", "a\nb"}, EscapeCase{R"(a\tb)", "a\tb"}, EscapeCase{R"(a\rb)", "a\rb"},
        EscapeCase{R"(\eb)",
                   "\x1b"
                   "b"},
        EscapeCase{R"(say \"hi\")", "say \"hi\""}, EscapeCase{R"(C:\\dir)", "C:\\dir"},
        EscapeCase{R"(\x88 Cen)", "\x88 Cen"},  // a Greek-letter byte of the chart fonts
        EscapeCase{R"(\x4a\x4B)", "JK"}, EscapeCase{"plain", "plain"}));

TEST(MessageCatalogueFormat, QuotedTextKeepsBlanksAndEscapes) {
    // Inside quotes, leading and trailing blanks survive and escapes still apply.
    const auto catalogue = ParseOk("5 = \"  two\\tparts \\\"quoted\\\"  \"\n");
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(*catalogue->Find(5), "  two\tparts \"quoted\"  ");
}

struct MalformedCase {
    std::string_view content;
    std::string_view expected;  // part of the error text
};

class MalformedCatalogue : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedCatalogue, IsRefusedNamingFileAndLine) {
    std::string error;
    EXPECT_FALSE(MessageCatalogue::Parse(GetParam().content, "Catalogs/x/Vantor3.catalog", error));
    // Every error starts with the file name followed by ", line " and the line number.
    EXPECT_NE(error.find("Catalogs/x/Vantor3.catalog, line "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// A negative number fails as a non-number, and 4294967296 is one past the largest accepted. Empty
// text must be written as "", a duplicate names both lines, and an escaped final quote does not
// close the quoted text.
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedCatalogue,
    ::testing::Values(MalformedCase{"# ok\nabc = text\n", "line 2: expected a message number"},
                      MalformedCase{"-5 = text\n", "line 1: expected a message number"},
                      MalformedCase{"12 text\n", "line 1: expected '='"},
                      MalformedCase{"12\n", "line 1: expected '='"},
                      MalformedCase{"12 =   \n", "line 1: no text after '='"},
                      MalformedCase{"4294967296 = too big\n", "message number is too large"},
                      MalformedCase{"1 = a\n2 = b\n1 = again\n",
                                    "line 3: message 1 is already defined on line 1"},
                      MalformedCase{"1 = bad \\q escape\n", "unknown escape \\q"},
                      MalformedCase{"1 = cut \\x4\n", "two hexadecimal digits"},
                      MalformedCase{"1 = ends in \\\n", "lone backslash"},
                      MalformedCase{"1 = \"unterminated\n", "does not end with '\"'"},
                      MalformedCase{"1 = \"ends in escaped quote\\\"\n", "does not end with '\"'"},
                      MalformedCase{"1 = \"inner\"quote\"\n", "must be written \\\""},
                      MalformedCase{"1 = ok\n2 = bad \xff byte\n", "line 2: not valid UTF-8"},
                      MalformedCase{"1 = overlong \xc0\xaf\n", "line 1: not valid UTF-8"}));

TEST(MessageCatalogueFile, AMissingFileIsNamedInTheError) {
    const test::TempDir dir;
    std::string error;
    EXPECT_FALSE(MessageCatalogue::Load(dir.Path() / "none.catalog", error));
    // The error names the path and the system's reason for the failure.
    EXPECT_NE(error.find((dir.Path() / "none.catalog").string()), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

struct LanguageCase {
    std::string_view locale;
    std::string_view directory;
};

class CatalogueLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(CatalogueLanguage, MapsLocaleNamesToCatalogueDirectories) {
    // Case is ignored and only the language code before '_' matters. C, POSIX, the empty name and
    // unknown languages give "", meaning no catalogue.
    EXPECT_EQ(CatalogueLanguageOf(GetParam().locale), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, CatalogueLanguage,
    ::testing::Values(LanguageCase{"de_DE.UTF-8", "deutsch"}, LanguageCase{"de_AT", "deutsch"},
                      LanguageCase{"fr", "francais"}, LanguageCase{"fr_CA.UTF-8@euro", "francais"},
                      LanguageCase{"en_GB.UTF-8", "english"}, LanguageCase{"it_IT", "italiano"},
                      LanguageCase{"nb_NO.UTF-8", "norsk"}, LanguageCase{"pt_BR", "portugues"},
                      LanguageCase{"DE_de", "deutsch"}, LanguageCase{"C", ""},
                      LanguageCase{"C.UTF-8", ""}, LanguageCase{"POSIX", ""}, LanguageCase{"", ""},
                      LanguageCase{"xx_YY", ""}));

class PreferredLanguages : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cleared so that only the variables a test sets decide the result.
        env_.Clear("LANGUAGE").Clear("LC_ALL").Clear("LC_MESSAGES").Clear("LANG");
    }
    test::ScopedEnv env_;
};

TEST_F(PreferredLanguages, FollowTheLocaleVariablesInOrderOfPrecedence) {
    // With none of the variables set, no language is preferred.
    EXPECT_TRUE(PreferredCatalogueLanguages().empty());
    env_.Set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(PreferredCatalogueLanguages(), std::vector<std::string>{"deutsch"});
    // LC_MESSAGES outranks LANG, and LC_ALL below outranks both.
    env_.Set("LC_MESSAGES", "it_IT.UTF-8");
    EXPECT_EQ(PreferredCatalogueLanguages(), std::vector<std::string>{"italiano"});
    env_.Set("LC_ALL", "fr_FR.UTF-8");
    EXPECT_EQ(PreferredCatalogueLanguages(), std::vector<std::string>{"francais"});
}

TEST_F(PreferredLanguages, LanguageListComesFirstUnlessTheLocaleIsC) {
    // LANGUAGE lists languages in order; the unknown "xx" is dropped, and French appears once
    // although LANG names it too.
    env_.Set("LANG", "fr_FR.UTF-8").Set("LANGUAGE", "it:de_CH:xx:fr");
    EXPECT_EQ(PreferredCatalogueLanguages(),
              (std::vector<std::string>{"italiano", "deutsch", "francais"}));
    // With LC_ALL set to C, the LANGUAGE list is ignored and no language is preferred.
    env_.Set("LC_ALL", "C");
    EXPECT_TRUE(PreferredCatalogueLanguages().empty());
}

// A program directory with an English and a German catalogue.
class OpenCatalogue : public ::testing::Test {
  protected:
    void SetUp() override {
        env_.Clear("LANGUAGE").Clear("LC_ALL").Clear("LC_MESSAGES").Clear("LANG");
        // Catalogue paths are looked up under this directory.
        SetProgramDirectory(dir_.Path());
    }
    void TearDown() override { CloseMessageCatalogue(); }
    void WriteEnglish() {
        dir_.Write("Catalogs/english/Vantor3.catalog", "10 = Solar eclipse\n11 = Lunar eclipse\n");
    }
    void WriteGerman() {
        dir_.Write("Catalogs/deutsch/Vantor3.catalog", "10 = Sonnenfinsternis\n");
    }
    test::TempDir dir_;
    test::ScopedEnv env_;
};

TEST_F(OpenCatalogue, TakesTheUsersLanguage) {
    WriteEnglish();
    WriteGerman();
    env_.Set("LANG", "de_DE.UTF-8");
    const CatalogueStatus status = OpenMessageCatalogue();
    ASSERT_TRUE(status) << status.message;
    EXPECT_EQ(status.language, "deutsch");
    EXPECT_EQ(status.path, dir_.Path() / "Catalogs/deutsch/Vantor3.catalog");
    // Found in the German catalogue.
    EXPECT_EQ(CatalogueText(10), "Sonnenfinsternis");
    // Not yet translated: the English text.
    EXPECT_EQ(CatalogueText(11), "Lunar eclipse");
}

TEST_F(OpenCatalogue, FallsBackToEnglishForALanguageWithoutCatalogue) {
    WriteEnglish();
    WriteGerman();
    // No Japanese catalogue exists, so English is used. The second open, under French, also falls
    // back to English and replaces the first.
    env_.Set("LANG", "ja_JP.UTF-8");
    const CatalogueStatus status = OpenMessageCatalogue();
    ASSERT_TRUE(status) << status.message;
    EXPECT_EQ(status.language, "english");
    EXPECT_EQ(CatalogueText(10), "Solar eclipse");
    env_.Set("LANG", "fr_FR.UTF-8");
    ASSERT_TRUE(OpenMessageCatalogue());
    EXPECT_EQ(CatalogueText(10), "Solar eclipse");
}

TEST_F(OpenCatalogue, AMissingEnglishCatalogueFailsNamingThePath) {
    // Without the English catalogue nothing opens, and the message names the path that was looked
    // for.
    const CatalogueStatus status = OpenMessageCatalogue();
    EXPECT_FALSE(status);
    EXPECT_FALSE(IsMessageCatalogueOpen());
    EXPECT_NE(status.message.find((dir_.Path() / "Catalogs/english/Vantor3.catalog").string()),
              std::string::npos)
        << status.message;
}

TEST_F(OpenCatalogue, AMalformedTranslationFailsNamingFileAndLine) {
    WriteEnglish();
    dir_.Write("Catalogs/deutsch/Vantor3.catalog", "10 = Sonnenfinsternis\n11 Mondfinsternis\n");
    env_.Set("LC_ALL", "de_DE.UTF-8");
    const CatalogueStatus status = OpenMessageCatalogue();
    EXPECT_FALSE(status);
    EXPECT_NE(status.message.find("deutsch/Vantor3.catalog, line 2"), std::string::npos)
        << status.message;
}

TEST_F(OpenCatalogue, AMessageWithoutTextShowsItsNumber) {
    WriteEnglish();
    ASSERT_TRUE(OpenMessageCatalogue());
    // An unknown number yields "[message N]"; after CloseMessageCatalogue, even known numbers do.
    EXPECT_EQ(CatalogueText(9999), "[message 9999]");
    CloseMessageCatalogue();
    EXPECT_EQ(CatalogueText(10), "[message 10]");
}

}  // namespace
}  // namespace vantor::shell
