// vantor-cli crossid: a star's numbers in the catalogues of the cross-index
// files (HIP, HD, SAO, HR, PPM, GC) and its star number, found from any of
// them.
#include <charconv>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>

#include "catalog/catalogue.h"
#include "catalog/cross_index.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/star_catalogue_access.h"

namespace vantor::cli {
namespace {

// Each of --hip, --hd, --sao and --hr takes one number. The star can instead be named as a single
// positional argument.
constexpr OptionSpec kOptions[] = {
    {"hip", true, "N  Hipparcos number"},
    {"hd", true, "N  Henry Draper number"},
    {"sao", true, "N  SAO number"},
    {"hr", true, "N  Yale Bright Star (HR) number"},
    {"json", false, "machine-readable output"},
};

// Pairs an option with the catalogue its number belongs to. Option checking, parsing, range
// checking and the lookup dispatch all work from this one pairing.
struct NumberOption {
    std::string_view option;
    catalog::StarCatalogueId catalogue;
};
// The table drives Lookup. Its four entries are the only options that select a star by number, and
// --hr maps to the Ybs catalogue.
constexpr NumberOption kNumberOptions[] = {
    {"hip", catalog::StarCatalogueId::Hip},
    {"hd", catalog::StarCatalogueId::Hd},
    {"sao", catalog::StarCatalogueId::Sao},
    {"hr", catalog::StarCatalogueId::Ybs},
};

// The option must be present, since its value is dereferenced. from_chars rejects empty text, a
// leading sign or other non-digit, trailing characters and values beyond uint64. For "12a",
// parsing stops at 'a', end falls short of the text's end, and the call throws. The catalogue's
// own range check then runs before the narrowing cast to uint32_t.
uint32_t NumberOf(const ParsedArguments& args, const NumberOption& o) {
    const std::string text = *args.Value(o.option);
    uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw UsageError("--" + std::string(o.option) + ": not a whole number: " + text);
    }
    if (const auto problem = catalog::StarNumberRangeProblem(o.catalogue, n, 0)) {
        throw UsageError("--" + std::string(o.option) + ": out of range, " + *problem);
    }
    return static_cast<uint32_t>(n);
}

catalog::StarIdentifiers Lookup(const ParsedArguments& args) {
    // The program's cross index, which every branch below queries.
    const catalog::CrossIndex index = catalog::CrossIndex::OfProgram();
    const NumberOption* chosen = nullptr;
    // Only one selecting option is allowed. Meeting a second present option throws, so --hip 1
    // --hd 2 is rejected.
    for (const NumberOption& o : kNumberOptions) {
        if (!args.Has(o.option)) continue;
        if (chosen) throw UsageError("crossid: give one of the star, --hip, --hd, --sao and --hr");
        chosen = &o;
    }
    // A selecting option together with a positional star is also rejected.
    if (chosen && !args.Positionals().empty())
        throw UsageError("crossid: give one of the star, --hip, --hd, --sao and --hr");
    // With no option there must be exactly one positional argument. It is resolved to a star by
    // FindStar, and an unknown name is reported with the name quoted.
    if (!chosen) {
        if (args.Positionals().size() != 1)
            throw UsageError(
                "crossid: name one star (a name, \"star:N\") or give --hip, --hd, "
                "--sao or --hr");
        const auto star = FindStar(args.Positionals().front(), "crossid");
        if (!star) throw UsageError("crossid: no star \"" + args.Positionals().front() + "\"");
        return index.IdentifiersOfStar(star->number);
    }
    const uint32_t n = NumberOf(args, *chosen);
    // The default branch covers only Ybs (--hr), the one kNumberOptions entry not matched by an
    // earlier case.
    switch (chosen->catalogue) {
        case catalog::StarCatalogueId::Hip:
            return index.StarOfHip(n);
        case catalog::StarCatalogueId::Hd:
            return index.StarOfHd(n);
        case catalog::StarCatalogueId::Sao:
            return index.StarOfSao(n);
        default:
            return index.StarOfYbs(n);
    }
}

// A zero number is treated as absent. It becomes JSON null, just as the text output below skips
// zero values.
nlohmann::json NumberOrNull(uint32_t n) {
    return n ? nlohmann::json(n) : nlohmann::json();
}

int RunCrossId(const ParsedArguments& args) {
    // The star catalogue is loaded before Lookup, which may resolve a star name.
    LoadStarCatalogue();
    const catalog::StarIdentifiers ids = Lookup(args);
    if (args.Has("json")) {
        PrintJson(nlohmann::json{{"star_number", NumberOrNull(ids.starNumber)},
                                 {"hip", NumberOrNull(ids.hip)},
                                 {"hd", NumberOrNull(ids.hd)},
                                 {"sao", NumberOrNull(ids.sao)},
                                 {"hr", NumberOrNull(ids.ybs)},
                                 {"ppm", NumberOrNull(ids.ppm)},
                                 {"gc", NumberOrNull(ids.gc)}});
        return 0;
    }
    // This note appears when the lookup yields no star number, but any other nonzero numbers are
    // still listed after it.
    if (ids.starNumber == 0) std::cout << "No star of the catalogue has this number.\n";
    // Label and value pairs in output order, so one loop prints and aligns them all.
    const struct {
        const char* label;
        uint32_t value;
    } lines[] = {{"Star number", ids.starNumber},
                 {"HIP", ids.hip},
                 {"HD", ids.hd},
                 {"SAO", ids.sao},
                 {"HR", ids.ybs},
                 {"PPM", ids.ppm},
                 {"GC", ids.gc}};
    for (const auto& line : lines) {
        // Labels are padded to 13 characters so the values line up. "HIP" gets 10 spaces and "Star
        // number" gets 2. Zero values print no line.
        if (line.value)
            std::cout << line.label << std::string(13 - std::strlen(line.label), ' ') << line.value
                      << '\n';
    }
    return 0;
}

}  // namespace

extern const Command kCrossIdCommand{
    "crossid", "a star's numbers in the HIP, HD, SAO and HR catalogues (STAR, --hip N, ...)",
    kOptions, RunCrossId};

}  // namespace vantor::cli
