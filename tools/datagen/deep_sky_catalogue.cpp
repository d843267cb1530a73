#include "tools/datagen/deep_sky_catalogue.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>

#include "catalog/deep_sky.h"
#include "catalog/designation.h"
#include "tools/datagen/sources.h"

namespace vantor::datagen {
namespace {

using catalog::Designation;

// Stellarium's type codes (decoded from their members) in our ten types.
constexpr int16_t kTypeMap[] = {
    catalog::kGalaxy,                 // 0 galaxy
    catalog::kGalaxy,                 // 1 active galaxy
    catalog::kGalaxy,                 // 2 radio galaxy
    catalog::kGalaxy,                 // 3 interacting galaxy
    catalog::kGalaxy,                 // 4 quasar
    catalog::kOpenCluster,            // 5 star cluster
    catalog::kOpenCluster,            // 6 open cluster
    catalog::kGlobularCluster,        // 7 globular cluster
    catalog::kOpenCluster,            // 8 stellar association
    catalog::kOtherObject,            // 9 star cloud
    catalog::kBrightNebula,           // 10 nebula
    catalog::kPlanetaryNebula,        // 11 planetary nebula
    catalog::kDarkNebula,             // 12 dark nebula
    catalog::kBrightNebula,           // 13 reflection nebula
    catalog::kBrightNebula,           // 14 bipolar nebula
    catalog::kBrightNebula,           // 15 emission nebula
    catalog::kClusterWithNebulosity,  // 16 cluster with nebulosity
    catalog::kBrightNebula,           // 17 HII region
    catalog::kSupernovaRemnant,       // 18 supernova remnant
    catalog::kBrightNebula,           // 19 interstellar matter
    catalog::kOtherObject,            // 20 emission object
    catalog::kGalaxy,                 // 21 BL Lacertae object
    catalog::kGalaxy,                 // 22 blazar
    catalog::kDarkNebula,             // 23 molecular cloud
    catalog::kOtherObject,            // 24 young stellar object
    catalog::kGalaxy,                 // 25 possible quasar
    catalog::kPlanetaryNebula,        // 26 possible planetary nebula
    catalog::kPlanetaryNebula,        // 27 protoplanetary nebula
    catalog::kOtherObject,            // 28 star
    catalog::kOtherObject,            // 29 symbiotic star
    catalog::kOtherObject,            // 30 emission-line star
    catalog::kSupernovaRemnant,       // 31 supernova remnant candidate
    catalog::kSupernovaRemnant,       // 32 supernova remnant cluster
    catalog::kGalaxyCluster,          // 33 cluster of galaxies
    catalog::kOtherObject,            // 34 part of a galaxy
    catalog::kOtherObject,            // 35 region of the sky
    catalog::kUntyped,                // 36 unknown
};
static_assert(std::size(kTypeMap) == 37);

constexpr uint32_t kDarkNebulaType = 12, kMolecularCloudType = 23;

// The numeric catalogues with their codes, in the order of preference for
// the primary designation; the text catalogues stand among them by name.
struct SourceCatalogue {
    const char* name;    // Stellarium's field
    const char* prefix;  // ours, for the text catalogues and the statistics
    uint16_t code;       // 0: a text catalogue, parsed from prefix + text
};
constexpr SourceCatalogue kOrder[] = {
    {"M", "M", catalog::kCodeMessier},
    {"NGC", "NGC", catalog::kCodeNgc},
    {"IC", "IC", catalog::kCodeIc},
    {"C", "C", catalog::kCodeCaldwell},
    {"Cr", "Cr", catalog::kCodeCollinder},
    {"Mel", "Mel", catalog::kCodeMelotte},
    {"Tr", "Tr", catalog::kCodeTrumpler},
    {"St", "St", catalog::kCodeStock},
    {"Ru", "Ru", catalog::kCodeRuprecht},
    {"B", "B", catalog::kCodeBarnard},
    {"Sh2", "Sh2", catalog::kCodeSharpless},
    {"VdB", "vdB", catalog::kCodeVdb},
    {"RCW", "RCW", catalog::kCodeRcw},
    {"LDN", "LDN", catalog::kCodeLdn},
    {"LBN", "LBN", catalog::kCodeLbn},
    {"Ced", "Ced", 0},
    {"DWB", "DWB", catalog::kCodeDwb},
    {"VdBH", "vdBH", 0},
    {"VdBHa", "vdB-Ha", catalog::kCodeVdbHa},
    {"PNG", "PN G", 0},
    {"PK", "PK", 0},
    {"SNRG", "SNR G", 0},
    {"Arp", "Arp", catalog::kCodeArp},
    {"VV", "VV", catalog::kCodeVv},
    {"HCG", "HCG", 0},
    {"UGC", "UGC", catalog::kCodeUgc},
    {"ESO", "ESO", 0},
    {"ACO", "ACO", 0},
    {"PGC", "PGC", catalog::kCodePgc},
};

std::vector<std::string> SplitList(const std::string& text) {
    // "2462,3897" names two objects; "62a,b,c" three components of 62.
    std::vector<std::string> parts;
    std::stringstream list(text);
    for (std::string part; std::getline(list, part, ',');) {
        if (!parts.empty() && part.size() == 1 &&
            std::isalpha(static_cast<unsigned char>(part[0]))) {
            std::string base = parts.front();
            while (!base.empty() && std::isalpha(static_cast<unsigned char>(base.back())))
                base.pop_back();
            part = base + part;
        }
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

// Our text of a text designation of the source.
std::string DesignationText(const char* prefix, const std::string& text) {
    if (std::string_view(prefix) == "ACO" && !text.empty() && text[0] == 'A')
        return "ACO S" + text.substr(1);  // the southern supplement
    if (std::string_view(prefix) == "PN G" || std::string_view(prefix) == "SNR G")
        return prefix + text;
    return std::string(prefix) + " " + text;
}

void Add(std::vector<Designation>& list, const Designation& d) {
    if (std::find(list.begin(), list.end(), d) == list.end()) list.push_back(d);
}

}  // namespace

int16_t DeepSkyTypeOfStellarium(uint32_t type) {
    return type < std::size(kTypeMap) ? kTypeMap[type] : static_cast<int16_t>(catalog::kUntyped);
}

int16_t DeepSkyMagnitude10(const StellariumDso& o) {
    if (o.type == kDarkNebulaType || o.type == kMolecularCloudType)
        return catalog::kUnknownMagnitude10;
    // Lynds' opacity class (1 to 6) stands in the V field of the few other
    // objects of his list as well.
    const auto ldn = o.numbers.find("LDN");
    if (ldn != o.numbers.end() && ldn->second != 0 && o.bMag >= 90 && o.vMag >= 1 &&
        o.vMag <= 6 && o.vMag == std::floor(o.vMag))
        return catalog::kUnknownMagnitude10;
    const double m = o.vMag < 90 ? o.vMag : o.bMag < 90 ? o.bMag : 99;
    if (m >= 90) return catalog::kUnknownMagnitude10;
    return static_cast<int16_t>(std::lround(m * 10.0));
}

std::vector<Designation> DeepSkyDesignations(const StellariumDso& o,
                                             DeepSkyStatistics& statistics) {
    std::vector<Designation> list;
    for (const SourceCatalogue& c : kOrder) {
        if (c.code != 0) {
            const auto n = o.numbers.find(c.name);
            if (n == o.numbers.end() || n->second == 0) continue;
            if (c.code == catalog::kCodePgc) {
                Add(list, {c.code, static_cast<int16_t>(n->second / 1000),
                           static_cast<int16_t>(n->second % 1000 * 10)});
            } else if (n->second <= 32767) {
                Add(list, {c.code, static_cast<int16_t>(n->second), 0});
            } else {
                ++statistics.skipped[c.prefix];
                continue;
            }
            ++statistics.designations[c.prefix];
            continue;
        }
        const auto t = o.texts.find(c.name);
        if (t == o.texts.end() || t->second.empty()) continue;
        for (const std::string& part : SplitList(t->second)) {
            const std::string text = DesignationText(c.prefix, part);
            const auto d = catalog::ParseDesignation(text);
            // Only what reads back as written: "PK 000-01.10" (a two-digit
            // sequence number) has no place in the PK code.
            if (!d || catalog::ParseDesignation(catalog::FormatDesignation(*d)) != d) {
                ++statistics.skipped[c.prefix];
                continue;
            }
            Add(list, *d);
            ++statistics.designations[c.prefix];
        }
    }
    // The Magellanic Clouds have names of their own, written before their
    // PGC numbers.
    const auto named = [&](Designation by, int16_t which) {
        if (std::find(list.begin(), list.end(), by) == list.end()) return;
        // The LMC has no NGC or IC number: its name is its label.
        const auto at = which == 1
                            ? list.begin()
                            : std::find_if(list.begin(), list.end(), [](const Designation& d) {
                                  return d.code == catalog::kCodePgc;
                              });
        list.insert(at, {catalog::kCodeNamedObject, which, 0});
        ++statistics.designations["LMC/SMC"];
    };
    named({catalog::kCodePgc, 17, 2230}, 1);  // PGC 17223
    named({catalog::kCodeNgc, 292, 0}, 2);
    // The few objects that no list names keep the number of the source.
    if (list.empty()) {
        list.push_back({catalog::kCodeSourceObject, static_cast<int16_t>(o.id), 0});
        ++statistics.designations["DSO"];
    }
    return list;
}

catalog::DeepSkyRecord ToDeepSkyRecord(const StellariumDso& o, DeepSkyStatistics& statistics) {
    catalog::DeepSkyRecord r;
    r.ra = static_cast<float>(o.ra);
    r.dec = static_cast<float>(o.dec);
    r.mag10 = DeepSkyMagnitude10(o);
    const auto arcseconds = [&](double degrees) -> uint16_t {
        const double s = std::round(degrees * 3600.0);
        if (!(s > 0)) return 0;
        if (s > 65535) {
            ++statistics.clampedAxes;
            return 65535;
        }
        return static_cast<uint16_t>(s);
    };
    r.majorAxis = arcseconds(o.majorAxis);
    r.minorAxis = arcseconds(o.minorAxis);
    // 0xFFFFFFFF: no angle; angles of 360° or more are brought into range.
    r.positionAngle =
        o.positionAngle == 0xFFFFFFFF ? 0 : static_cast<uint16_t>(o.positionAngle % 360);
    r.objectType = DeepSkyTypeOfStellarium(o.type);
    const auto designations = DeepSkyDesignations(o, statistics);
    if (designations.size() > catalog::kDesignationSlots) ++statistics.truncatedLists;
    for (size_t k = 0; k < designations.size() && k < catalog::kDesignationSlots; ++k)
        r.designations[k] = designations[k];
    return r;
}

DeepSkyCatalogue BuildDeepSkyCatalogue(const std::vector<StellariumDso>& objects) {
    DeepSkyCatalogue out;
    std::vector<catalog::DeepSkyRecord> records;
    records.reserve(objects.size());
    for (const StellariumDso& o : objects) records.push_back(ToDeepSkyRecord(o, out.statistics));
    std::vector<uint32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return records[a].mag10 < records[b].mag10; });
    for (uint32_t i : order) {
        out.records.push_back(records[i]);
        out.sourceIds.push_back(objects[i].id);
        const auto& r = out.records.back();
        if (r.HasMagnitude()) ++out.statistics.withMagnitude;
        if (r.TypeIndex() < 0) ++out.statistics.untyped;
    }
    out.statistics.objects = out.records.size();
    return out;
}

std::string DeepSkyNamesText(const DeepSkyCatalogue& catalogue,
                             const std::vector<StellariumDsoName>& names, size_t& written,
                             size_t& unresolved) {
    catalog::DeepSkyTables tables;
    tables.records = catalogue.records;
    tables.index = catalog::BuildDeepSkyIndex(tables.records);
    std::map<uint32_t, uint32_t> byId;
    for (uint32_t i = 0; i < catalogue.sourceIds.size(); ++i) byId[catalogue.sourceIds[i]] = i;
    // A designation of record i that the loader will take for record i.
    const auto designationFor = [&](uint32_t i) -> std::optional<std::string> {
        for (const Designation& d : tables.records[i].Designations()) {
            if (catalog::FindDeepSkyObject(tables, d) == i) return catalog::FormatDesignation(d);
        }
        return std::nullopt;
    };
    std::string text;
    written = unresolved = 0;
    for (const StellariumDsoName& n : names) {
        std::optional<uint32_t> record;
        if (n.prefix.empty()) {
            const auto found = byId.find(static_cast<uint32_t>(std::atol(n.id.c_str())));
            if (found != byId.end()) record = found->second;
        } else {
            std::string prefix = n.prefix;
            if (prefix == "PNG") prefix = "PN G";
            if (prefix == "SNRG") prefix = "SNR G";
            if (prefix == "SH2") prefix = "Sh2";
            if (const auto d = catalog::ParseDesignation(DesignationText(prefix.c_str(), n.id)))
                record = catalog::FindDeepSkyObject(tables, *d);
        }
        const auto designation = record ? designationFor(*record) : std::nullopt;
        if (!designation || n.name.empty() || n.name.size() > 98) {
            ++unresolved;
            continue;
        }
        text += n.name + "\n" + *designation + "\n";
        ++written;
    }
    return text;
}

std::string DreyerKeyText() {
    // The key to the descriptions of the New General Catalogue (J. L. E.
    // Dreyer, Memoirs of the RAS 49, 1888, "Explanation of the
    // abbreviations"), with the combinations of "p" that mean "pretty".
    std::vector<std::pair<std::string, std::string>> key = {
        {"ab", "about"},
        {"alm", "almost"},
        {"am", "among"},
        {"annul", "annular or ring nebula"},
        {"att", "attached"},
        {"b", "brighter"},
        {"bet", "between"},
        {"biN", "binuclear"},
        {"bn", "brightest towards the north side"},
        {"bs", "brightest towards the south side"},
        {"bp", "brightest towards the preceding side"},
        {"bf", "brightest towards the following side"},
        {"B", "bright"},
        {"c", "considerably"},
        {"chev", "chevelure"},
        {"co", "coarse, coarsely"},
        {"com", "cometic"},
        {"comp", "companion"},
        {"conn", "connected"},
        {"cont", "in contact"},
        {"C", "compressed"},
        {"Cl", "cluster"},
        {"d", "diameter"},
        {"def", "defined"},
        {"dif", "diffuse"},
        {"diffic", "difficult"},
        {"dist", "distance, distant"},
        {"D", "double"},
        {"e", "extremely, excessively"},
        {"ee", "most extremely"},
        {"er", "easily resolvable"},
        {"exc", "excentric"},
        {"E", "extended"},
        {"f", "following"},
        {"F", "faint"},
        {"g", "gradually"},
        {"gr", "group"},
        {"i", "irregular"},
        {"inv", "involved, involving"},
        {"iF", "irregular figure"},
        {"l", "little, long"},
        {"L", "large"},
        {"m", "much"},
        {"mm", "mixed magnitudes"},
        {"mn", "milky nebulosity"},
        {"M", "middle, in the middle"},
        {"n", "north"},
        {"neb", "nebula"},
        {"nebs", "nebulous"},
        {"nf", "north following"},
        {"np", "north preceding"},
        {"ns", "north-south"},
        {"nr", "near"},
        {"N", "nucleus, or to a nucleus"},
        {"p", "preceding"},
        {"pB", "pretty bright"},
        {"pF", "pretty faint"},
        {"pL", "pretty large"},
        {"pS", "pretty small"},
        {"pC", "pretty compressed"},
        {"pf", "preceding-following"},
        {"pg", "pretty gradually"},
        {"pm", "pretty much"},
        {"ps", "pretty suddenly"},
        {"plan", "planetary nebula"},
        {"prob", "probably"},
        {"P", "poor"},
        {"PN", "planetary nebula"},
        {"r", "resolvable (mottled, not resolved)"},
        {"rr", "partially resolved, some stars seen"},
        {"rrr", "well resolved, clearly consisting of stars"},
        {"R", "round"},
        {"RR", "exactly round"},
        {"Ri", "rich"},
        {"s", "suddenly"},
        {"S", "small"},
        {"sc", "scattered"},
        {"sev", "several"},
        {"st", "stars"},
        {"stell", "stellar"},
        {"susp", "suspected"},
        {"sf", "south following"},
        {"sp", "south preceding"},
        {"trap", "trapezium"},
        {"triN", "trinuclear"},
        {"v", "very"},
        {"vv", "very very"},
        {"var", "variable"},
        {"*", "a star"},
        {"**", "double star"},
        {"***", "triple star"},
        {"!", "remarkable object"},
        {"!!", "very remarkable object"},
        {"!!!", "a magnificent or otherwise interesting object"},
    };
    // The first match wins when the text is expanded: longer abbreviations
    // go before the ones they begin with.
    std::stable_sort(key.begin(), key.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::string text;
    for (const auto& [abbreviation, expansion] : key) {
        if (abbreviation.empty() || abbreviation.size() > 8 || expansion.size() > 48)
            throw DatagenError("dreyer.data: entry " + abbreviation + " does not fit its lines");
        text += abbreviation + "\n" + expansion + "\n";
    }
    return text;
}

}  // namespace vantor::datagen
