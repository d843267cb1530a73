// The English catalogue must hold a text for every message the program uses:
// every number the system's texts are defined with, and every number the
// source code names, through the named constants or a literal CatalogueText(n).
#include "shell/message_numbers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "shell/message_catalogue.h"

namespace vantor::shell {
namespace {

// The catalogues and sources checked are those of the source tree, named by a build-time macro,
// not any installed copy.
const std::filesystem::path kSourceDir = VANTOR_SOURCE_DIR;

// Reads the whole file as bytes. A file that cannot be opened yields an empty string, not an
// error.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The catalogue is loaded once per process. A load failure is reported once as a test failure, and
// an empty catalogue stands in, so every later lookup misses and the tests list every number as
// missing.
const MessageCatalogue& EnglishCatalogue() {
    static const MessageCatalogue catalogue = [] {
        std::string error;
        auto loaded =
            MessageCatalogue::Load(kSourceDir / "Catalogs/english/Vantor3.catalog", error);
        if (!loaded) ADD_FAILURE() << error;
        return loaded.value_or(MessageCatalogue{});
    }();
    return catalogue;
}

// Returns the numbers the catalogue lacks in ascending order, since they come from a set.
// Comparing the result with an empty vector prints the whole list on failure.
std::vector<MessageNumber> Missing(const std::set<MessageNumber>& numbers) {
    std::vector<MessageNumber> missing;
    for (const MessageNumber n : numbers) {
        if (EnglishCatalogue().Find(n) == nullptr) missing.push_back(n);
    }
    return missing;
}

// The messages whose roles the system defines: single numbers and ranges.
TEST(EnglishCatalogue, HoldsEveryMessageOfTheSystem) {
    // Each pair is an inclusive first..last range, and a single message is written as {n, n}.
    // Overlaps are harmless because the numbers go into a set.
    const std::vector<std::pair<MessageNumber, MessageNumber>> ranges = {
        {10, 11},   {86, 88},   {132, 155}, {171, 174}, {180, 181}, {208, 208},
        {217, 225}, {378, 378}, {380, 380}, {415, 420}, {423, 428}, {501, 501},
        {513, 514}, {517, 519}, {525, 529}, {534, 541}, {542, 568}, {579, 581},
        {587, 601}, {603, 603}, {613, 613}, {679, 766}, {767, 776}, {875, 1142},
    };
    std::set<MessageNumber> numbers;
    for (const auto& [first, last] : ranges) {
        for (MessageNumber n = first; n <= last; ++n) numbers.insert(n);
    }
    EXPECT_EQ(Missing(numbers), std::vector<MessageNumber>{});
}

// Constellation k of the alphabetical order and country c land where the
// constellation table and the places window look for them.
TEST(EnglishCatalogue, NamesSitAtTheirIndexes) {
    // "(none)" turns a missing entry into a readable mismatch instead of a null dereference.
    const auto text = [](MessageNumber n) {
        const std::string* found = EnglishCatalogue().Find(n);
        return found != nullptr ? *found : std::string("(none)");
    };
    EXPECT_EQ(text(ConstellationNameMessage(0)), "Andromeda");
    EXPECT_EQ(text(ConstellationNameMessage(59)), "Orion");
    EXPECT_EQ(text(ConstellationNameMessage(87)), "Vulpecula");
    EXPECT_EQ(text(CountryNameMessage(264)), "Other places");
    EXPECT_EQ(text(SolarEclipseTypeMessage(5)), "total");
    EXPECT_EQ(text(LunarPhaseMessage(4)), "Full Moon");
    EXPECT_EQ(text(ColumnTitleMessage(23)), "Twilight ends");
}

// Collects what the source scan finds. numbers must all have catalogue texts, and problems lists
// inconsistencies that the test expects to be empty.
struct UsedNumbers {
    std::set<MessageNumber> numbers;
    std::map<std::string, MessageNumber> constants;  // name -> number, for ranges
    std::vector<std::string> problems;
};

// kConstant matches a kMsg name assigned a decimal literal. Because of the closing \b, a number
// followed directly by a letter, such as 20u, is not matched.
void CollectFrom(const std::string& text, const std::string& file, UsedNumbers& used) {
    static const std::regex kConstant(R"(\b(kMsg\w+)\s*=\s*(\d+)\b)");
    // Only a decimal literal argument counts. Spaces inside the parentheses are allowed, but a
    // call with a constant or expression is not matched.
    static const std::regex kLiteralCall(R"(\bCatalogueText\s*\(\s*(\d+)\s*\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kConstant);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        const auto number = static_cast<MessageNumber>(std::stoul((*it)[2]));
        // The same name met again with the same number is fine, for example in two files. A
        // different number is recorded as a problem, and the first number stays in the map.
        if (const auto [entry, added] = used.constants.emplace(name, number);
            !added && entry->second != number) {
            used.problems.push_back(name + " has two numbers (" + file + ")");
        }
        // Names ending in Base stay in constants but are not required as catalogue texts.
        // kMsgThingBase in the scanner test shows this.
        if (!name.ends_with("Base")) used.numbers.insert(number);
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kLiteralCall);
         it != std::sregex_iterator(); ++it) {
        used.numbers.insert(static_cast<MessageNumber>(std::stoul((*it)[1])));
    }
}

// Declared ahead because ScanSourceTree calls it before its definition.
void ExpandRanges(UsedNumbers& used);

UsedNumbers ScanSourceTree() {
    UsedNumbers used;
    // A missing folder is skipped silently. The test of the whole tree instead checks that the
    // constants header was seen.
    for (const char* folder : {"src", "tools"}) {
        const auto root = kSourceDir / folder;
        if (!std::filesystem::exists(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto extension = entry.path().extension();
            // Only .h and .cpp regular files are scanned, so other extensions such as .hpp or .cc
            // are not.
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            CollectFrom(ReadText(entry.path()), entry.path().string(), used);
        }
    }
    // Ranges are expanded only after every file is read, so a First and its Last may come from
    // different files.
    ExpandRanges(used);
    return used;
}

void ExpandRanges(UsedNumbers& used) {
    // A range kMsg<Name>First .. kMsg<Name>Last uses every number in between.
    for (const auto& [name, first] : used.constants) {
        if (!name.ends_with("First")) continue;
        // Drops the 5 letters of "First". For example, kMsgPairFirst gives kMsgPair and then
        // kMsgPairLast.
        const std::string lastName = name.substr(0, name.size() - 5) + "Last";
        const auto last = used.constants.find(lastName);
        if (last == used.constants.end()) {
            used.problems.push_back(name + " has no " + lastName);
            continue;
        }
        // The range is inclusive: 20..22 adds 20, 21 and 22. If Last is below First, nothing is
        // added and no problem is recorded.
        for (MessageNumber n = first; n <= last->second; ++n) used.numbers.insert(n);
    }
}

TEST(EnglishCatalogue, HoldsEveryMessageTheSourceUses) {
    const UsedNumbers used = ScanSourceTree();
    EXPECT_EQ(used.problems, std::vector<std::string>{});
    // The scan must see the constants header, or it proves nothing.
    ASSERT_EQ(used.constants.count("kMsgSolarEclipse"), 1u);
    // Comparing the scanned value with the compiled constant shows that the regex read the
    // header's number correctly.
    EXPECT_EQ(used.constants.at("kMsgSolarEclipse"), kMsgSolarEclipse);
    // kMsgCountryNameLast being used shows that the scan saw that constant.
    EXPECT_TRUE(used.numbers.contains(kMsgCountryNameLast));
    EXPECT_EQ(Missing(used.numbers), std::vector<MessageNumber>{});
}

// Worked example: kMsgOne gives 1, and the Pair range expands to 20, 21 and 22. kMsgThingBase
// stays out of numbers but is kept in constants, and the literal call adds 77.
TEST(EnglishCatalogue, ScannerFindsConstantsRangesAndLiteralCalls) {
    UsedNumbers used;
    CollectFrom(
        "inline constexpr MessageNumber kMsgOne = 1;\n"
        "inline constexpr MessageNumber kMsgPairFirst = 20;\n"
        "inline constexpr MessageNumber kMsgPairLast = 22;\n"
        "inline constexpr MessageNumber kMsgThingBase = 900;\n"
        "label = CatalogueText( 77 );\n",
        "sample.h", used);
    ExpandRanges(used);
    EXPECT_EQ(used.numbers, (std::set<MessageNumber>{1, 20, 21, 22, 77}));
    EXPECT_EQ(used.constants.at("kMsgThingBase"), 900u);
}

// Every catalogue shipped in Catalogs/ must load; a broken translation would
// stop the program at start-up for its users.
TEST(ShippedCatalogues, AllParse) {
    // Every entry of Catalogs is treated as a language directory holding kCatalogueFileName, and
    // each of those files must load.
    for (const auto& entry : std::filesystem::directory_iterator(kSourceDir / "Catalogs")) {
        const auto file = entry.path() / kCatalogueFileName;
        std::string error;
        EXPECT_TRUE(MessageCatalogue::Load(file, error)) << error;
    }
}

}  // namespace
}  // namespace vantor::shell
