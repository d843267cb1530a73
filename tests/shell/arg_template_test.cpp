/*
 * Tests ParseArguments and ArgTemplate on the startup template and on a custom template. A
 * template is a comma-separated list of items; "=" joins alias names, /A marks an item required,
 * /K keyword-only, /N a number and /S a switch. Words fill items by keyword ("FILE=x", "FILE x")
 * or else by position, and names match in any case. Parameterised tables check the filled values
 * and, for bad input, the exact fault text. The last tests check that malformed templates are
 * refused and that aliases resolve to item indexes.
 */
#include "shell/arg_template.h"

#include <gtest/gtest.h>

namespace vantor::shell {
namespace {

// The switch flags default to false, so a case lists only the leading ones it sets; name becomes
// the test name.
struct StartCase {
    std::string name;
    std::vector<std::string> args;
    std::optional<std::string> file;
    bool noStartup = false;
    bool noFlags = false;
    bool noBattClock = false;
    bool noSounds = false;
};

class StartTemplate : public ::testing::TestWithParam<StartCase> {};

// The result converts to true on success. On failure, fault holds the text and args is not used.
TEST_P(StartTemplate, FillsTheOptions) {
    const StartCase& c = GetParam();
    const ArgParseResult result = ParseArguments(kStartupTemplate, c.args);
    ASSERT_TRUE(result) << result.fault;
    EXPECT_EQ(result.args->Text("FILE"), c.file);
    EXPECT_EQ(result.args->Switch("NOSTARTUP"), c.noStartup);
    EXPECT_EQ(result.args->Switch("NOFLAGS"), c.noFlags);
    EXPECT_EQ(result.args->Switch("NOBATTCLOCK"), c.noBattClock);
    EXPECT_EQ(result.args->Switch("NOSOUNDS"), c.noSounds);
}

// Notable cases: a keyword may take its value in the next word; "NS" is NOSTARTUP and "NSO" is
// NOSOUNDS, so "nbc" is a switch, not a file; one or two leading dashes are dropped; a repeated
// switch is accepted; after FILE the next word is its value even when it names a switch; "--" ends
// keyword reading; and "a=b.vtp" stays a file name because "a" is no keyword.
INSTANTIATE_TEST_SUITE_P(
    Arguments, StartTemplate,
    ::testing::Values(
        StartCase{"Nothing", {}, std::nullopt},
        StartCase{"BareFile", {"Projects/Eclipse.vtp"}, "Projects/Eclipse.vtp"},
        StartCase{"FileKeyword", {"FILE=orion.vtp"}, "orion.vtp"},
        StartCase{"FileKeywordSeparate", {"file", "orion.vtp"}, "orion.vtp"},
        StartCase{"Switches",
                  {"NOSTARTUP", "NOFLAGS", "NOBATTCLOCK", "NOSOUNDS"},
                  std::nullopt,
                  true,
                  true,
                  true,
                  true},
        StartCase{"Aliases", {"NS", "NF", "NBC", "NSO"}, std::nullopt, true, true, true, true},
        StartCase{"MixedCase", {"NoSounds", "ns", "nF"}, std::nullopt, true, true, false, true},
        StartCase{
            "FileBetweenSwitches", {"NSO", "sky.vtp", "NS"}, "sky.vtp", true, false, false, true},
        StartCase{"AliasIsNotAFile", {"nbc"}, std::nullopt, false, false, true},
        StartCase{"LinuxDashes",
                  {"--nosounds", "-ns", "--file=a.vtp"},
                  "a.vtp",
                  true,
                  false,
                  false,
                  true},
        StartCase{"RepeatedSwitch", {"NSO", "NOSOUNDS"}, std::nullopt, false, false, false, true},
        StartCase{"FileNamedLikeAKeyword", {"FILE", "NOSOUNDS"}, "NOSOUNDS"},
        StartCase{"AfterDoubleDash", {"--", "--odd-name.vtp"}, "--odd-name.vtp"},
        StartCase{"EqualsInAFileName", {"a=b.vtp"}, "a=b.vtp"}),
    [](const auto& info) { return info.param.name; });

// fault is the exact text expected from ParseArguments.
struct FaultCase {
    std::string name;
    std::vector<std::string> args;
    std::string fault;
};

class StartTemplateFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StartTemplateFaults, GiveAFaultText) {
    const ArgParseResult result = ParseArguments(kStartupTemplate, GetParam().args);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.fault, GetParam().fault);
}

// The only positional slot is FILE, so any second file word is surplus. FILE given by keyword and
// then by position names the surplus word; by position and then by keyword the fault says FILE was
// given twice. Only a dashed unknown word counts as an unknown keyword, because an undashed one is
// taken as a positional value.
INSTANTIATE_TEST_SUITE_P(
    Arguments, StartTemplateFaults,
    ::testing::Values(
        FaultCase{"TwoFiles", {"a.vtp", "b.vtp"}, "wrong number of arguments: b.vtp"},
        // A misspelt switch after a project name has nowhere to go.
        FaultCase{"MisspeltSwitch", {"a.vtp", "NOSTRTUP"}, "wrong number of arguments: NOSTRTUP"},
        FaultCase{"UnknownDashedKeyword", {"--nostrtup"}, "unknown keyword: --nostrtup"},
        FaultCase{"SwitchWithValue", {"NOSOUNDS=1"}, "switch takes no value: NOSOUNDS=1"},
        FaultCase{"KeywordWithoutValue", {"NS", "FILE"}, "value after keyword missing: FILE"},
        FaultCase{"FileTwice", {"FILE=a.vtp", "b.vtp"}, "wrong number of arguments: b.vtp"},
        FaultCase{"FileKeywordTwice",
                  {"a.vtp", "FILE=b.vtp"},
                  "wrong number of arguments: FILE given more than once"}),
    [](const auto& info) { return info.param.name; });

TEST(ArgTemplateModifiers, RequiredKeywordOnlyAndNumbers) {
    constexpr std::string_view kTemplate = "FROM/A,TO/K,COUNT=N/N,QUIET/S";
    // COUNT takes its value from the next word, and "to=" shows keywords in lower case. Lookups
    // below also use any alias in any case ("from", "n").
    const std::vector<std::string> good = {"in.txt", "COUNT", "12", "to=out.txt"};
    const ArgParseResult result = ParseArguments(kTemplate, good);
    ASSERT_TRUE(result) << result.fault;
    EXPECT_EQ(result.args->Text("from"), "in.txt");
    EXPECT_EQ(result.args->Text("TO"), "out.txt");
    EXPECT_EQ(result.args->Number("n"), 12);
    // An absent switch reads false, and a name outside the template gives no value rather than a
    // fault.
    EXPECT_FALSE(result.args->Switch("QUIET"));
    EXPECT_EQ(result.args->Text("UNKNOWN"), std::nullopt);

    const auto fault = [&](std::vector<std::string> args) {
        return ParseArguments(kTemplate, args).fault;
    };
    // A switch alone still leaves the required FROM unfilled.
    EXPECT_EQ(fault({}), "required argument missing: FROM");
    EXPECT_EQ(fault({"QUIET"}), "required argument missing: FROM");
    // A /K item is never filled by position: the second word goes to COUNT.
    EXPECT_EQ(fault({"in.txt", "out.txt"}), "bad number: COUNT out.txt");
    // "5" fills COUNT by position. TO is keyword-only, so "out.txt" has no slot left.
    EXPECT_EQ(fault({"in.txt", "5", "out.txt"}), "wrong number of arguments: out.txt");
    EXPECT_EQ(fault({"in.txt", "COUNT=twelve"}), "bad number: COUNT twelve");
    EXPECT_EQ(fault({"in.txt", "N", "12x"}), "bad number: COUNT 12x");
    // A number too large for the type is refused with the same bad-number fault, not wrapped.
    EXPECT_EQ(fault({"in.txt", "N", "99999999999999999999999"}),
              "bad number: COUNT 99999999999999999999999");
    // A minus sign is accepted in a number value.
    EXPECT_EQ(
        ParseArguments(kTemplate, std::vector<std::string>{"in.txt", "N=-3"}).args->Number("COUNT"),
        -3);
}

// The bad templates hold an empty item, an unknown modifier, a name repeated within an item, a
// name repeated across items in other case, conflicting modifiers, an empty name and a doubled
// modifier. Parse and ParseArguments must both refuse each one.
TEST(ArgTemplateParsing, RefusesMalformedTemplates) {
    for (const std::string_view bad :
         {"FILE,,NS/S", "FILE/X", "A=A", "A,B=a", "Q/S/N", "=X", "FILE/SS"}) {
        std::string fault;
        EXPECT_FALSE(ArgTemplate::Parse(bad, fault)) << bad;
        EXPECT_TRUE(fault.starts_with("bad template")) << bad << ": " << fault;
        EXPECT_FALSE(ParseArguments(bad, std::vector<std::string>{}));
    }
}

// Items keep template order, with each item's aliases in written order. Find matches a whole name
// in any case and returns the item's index, but a shortened name is not accepted.
TEST(ArgTemplateParsing, KnowsItemsAndAliases) {
    std::string fault;
    const auto parsed = ArgTemplate::Parse(kStartupTemplate, fault);
    ASSERT_TRUE(parsed) << fault;
    ASSERT_EQ(parsed->Items().size(), 5u);
    EXPECT_EQ(parsed->Items()[1].names, (std::vector<std::string>{"NOSTARTUP", "NS"}));
    EXPECT_TRUE(parsed->Items()[1].isSwitch);
    EXPECT_FALSE(parsed->Items()[0].isSwitch);
    EXPECT_EQ(parsed->Find("nso"), 4u);
    EXPECT_EQ(parsed->Find("NOSOUND"), std::nullopt);
}

}  // namespace
}  // namespace vantor::shell
