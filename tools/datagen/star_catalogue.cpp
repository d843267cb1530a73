#include "tools/datagen/star_catalogue.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vantor::datagen {
namespace {

constexpr double kMatchRadius = 3.0 * kArcsecond;
// A Tycho-2 star that matches no Stellarium star may still be one whose
// position differs by its proper motion over the epochs of the two
// catalogues, or by a poorer position of a close double. Such a star is taken
// as the same star when a Stellarium star without a Tycho-2 partner lies
// within this slack plus the star's motion over kEpochSpanYears and the
// magnitudes agree.
constexpr double kDuplicateSlack = 10.0 * kArcsecond;
constexpr double kEpochSpanYears = 30.0;
constexpr double kDuplicateMagnitudeDifference = 1.0;
constexpr double kFastStarPm = 100.0;  // mas/yr: searched with their own, wider grid

double TotalProperMotion(const CatalogueStar& s) {
    return std::hypot(s.pmRaCosDec, s.pmDec);
}

CatalogueStar FromStellarium(const StellariumStar& s) {
    CatalogueStar c;
    c.direction = s.direction;
    c.pmRaCosDec = s.pmRaCosDec;
    c.pmDec = s.pmDec;
    c.mag10 = static_cast<int16_t>(std::lround(s.magnitude * 10.0));
    c.colourIndex = s.colourIndex;
    c.hasColour = true;
    c.hip = s.hip;
    c.parallaxMas = s.parallaxMas;
    ParseSpectralType(s.spectralType, c.spectralClass, c.spectralSubclass);
    return c;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

void ParseSpectralType(const std::string& type, char& spectralClass, char& spectralSubclass) {
    spectralClass = 0;
    spectralSubclass = 0;
    const auto at = type.find_first_of("OBAFGKM");
    if (at == std::string::npos) return;
    spectralClass = type[at];
    if (at + 1 < type.size() && type[at + 1] >= '0' && type[at + 1] <= '9') {
        spectralSubclass = type[at + 1];
    }
}

catalog::StarRecord ToStarRecord(const CatalogueStar& s) {
    catalog::StarRecord r;
    r.x = static_cast<float>(s.direction.x);
    r.y = static_cast<float>(s.direction.y);
    r.z = static_cast<float>(s.direction.z);
    const double cosDec = std::sqrt(s.direction.x * s.direction.x + s.direction.y * s.direction.y);
    // The record keeps the rate of the RA coordinate itself. At the very pole
    // that rate is undefined; a star there keeps only its motion in Dec.
    r.pmRA = cosDec > 1e-9 ? static_cast<float>(s.pmRaCosDec / cosDec * kMasPerYearToRadPerCentury)
                           : 0.0f;
    r.pmDec = static_cast<float>(s.pmDec * kMasPerYearToRadPerCentury);
    r.mag10 = s.mag10;
    r.spectralClass = s.spectralClass;
    r.spectralSubclass = s.spectralSubclass;
    return r;
}

StarCatalogue BuildStarCatalogue(std::vector<StellariumStar> stellarium,
                                 std::span<const TychoStar> tycho, size_t targetSize) {
    StarCatalogue result;
    CrossMatchStatistics& stats = result.statistics;
    stats.stellarium = stellarium.size();
    stats.tycho = tycho.size();

    std::vector<CatalogueStar> stars;
    stars.reserve(std::max(targetSize, stellarium.size()));
    for (const auto& s : stellarium) stars.push_back(FromStellarium(s));
    stellarium.clear();
    stellarium.shrink_to_fit();
    const size_t stellariumCount = stars.size();

    std::vector<Vec3> directions(stellariumCount);
    for (size_t n = 0; n < stellariumCount; ++n) directions[n] = stars[n].direction;
    const SkyGrid grid(directions, 2 * kDuplicateSlack);

    // Pass 1: Tycho-2 stars that coincide with a Stellarium star.
    std::vector<long> partner(tycho.size(), -1);
    std::vector<bool> hasPartner(stellariumCount, false);
    std::vector<double> offsets;
    for (size_t t = 0; t < tycho.size(); ++t) {
        const long s = grid.Nearest(tycho[t].direction, kMatchRadius);
        if (s < 0) continue;
        partner[t] = s;
        ++stats.matched;
        if (!hasPartner[s]) {
            hasPartner[s] = true;
            stars[s].tycho = static_cast<long>(t);
            offsets.push_back(tycho[t].vt - stars[s].mag10 * 0.1);
        }
    }
    stats.vtOffset = Median(offsets);

    // Pass 2: the same stars seen at other places (motion, poor doubles).
    std::vector<uint32_t> fast;
    std::vector<Vec3> fastDirections;
    double fastestPm = 0;
    for (size_t n = 0; n < stellariumCount; ++n) {
        if (!hasPartner[n] && TotalProperMotion(stars[n]) > kFastStarPm) {
            fast.push_back(static_cast<uint32_t>(n));
            fastDirections.push_back(stars[n].direction);
            fastestPm = std::max(fastestPm, TotalProperMotion(stars[n]));
        }
    }
    const double fastRadius = kDuplicateSlack + fastestPm * kEpochSpanYears * 1e-3 * kArcsecond;
    const SkyGrid fastGrid(fastDirections, 2 * fastRadius);
    auto sameStar = [&](size_t t, size_t s) {
        const double vt = tycho[t].vt - stats.vtOffset;
        if (hasPartner[s] || std::fabs(vt - stars[s].mag10 * 0.1) > kDuplicateMagnitudeDifference) {
            return false;
        }
        const double reach =
            kDuplicateSlack + TotalProperMotion(stars[s]) * kEpochSpanYears * 1e-3 * kArcsecond;
        return Separation(tycho[t].direction, stars[s].direction) <= reach;
    };
    std::vector<uint32_t> candidates;
    for (size_t t = 0; t < tycho.size(); ++t) {
        if (partner[t] >= 0) continue;
        long found = -1;
        grid.ForEachWithin(tycho[t].direction, kDuplicateSlack, [&](uint32_t s) {
            if (found < 0 && sameStar(t, s)) found = s;
        });
        if (found < 0) {
            fastGrid.ForEachWithin(tycho[t].direction, fastRadius, [&](uint32_t f) {
                if (found < 0 && sameStar(t, fast[f])) found = fast[f];
            });
        }
        if (found >= 0) {
            partner[t] = found;
            ++stats.duplicates;
        } else {
            candidates.push_back(static_cast<uint32_t>(t));
        }
    }
    stats.candidates = candidates.size();

    // The brightest of the rest fill the catalogue up to its target size.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](uint32_t a, uint32_t b) { return tycho[a].vt < tycho[b].vt; });
    const size_t room = targetSize > stellariumCount ? targetSize - stellariumCount : 0;
    candidates.resize(std::min(room, candidates.size()));
    stats.added = candidates.size();
    for (uint32_t t : candidates) {
        CatalogueStar c;
        c.direction = tycho[t].direction;
        c.mag10 = static_cast<int16_t>(std::lround((tycho[t].vt - stats.vtOffset) * 10.0));
        c.tycho = t;
        stars.push_back(c);
        stats.faintestAddedVt = tycho[t].vt;
    }

    // Stable sort by magnitude: among equals, Stellarium's order first.
    std::vector<uint32_t> order(stars.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return stars[a].mag10 < stars[b].mag10; });
    std::vector<catalog::StarNumber> numberOf(stars.size());
    result.stars.reserve(stars.size());
    for (size_t n = 0; n < order.size(); ++n) {
        numberOf[order[n]] = static_cast<catalog::StarNumber>(n + 1);
        result.stars.push_back(stars[order[n]]);
    }

    for (const auto& s : result.stars) {
        if (s.hip > 0)
            result.byHip.emplace(s.hip,
                                 static_cast<catalog::StarNumber>(&s - result.stars.data() + 1));
    }
    result.tychoToStar.assign(tycho.size(), 0);
    for (size_t t = 0; t < tycho.size(); ++t) {
        if (partner[t] >= 0) result.tychoToStar[t] = numberOf[partner[t]];
    }
    for (size_t n = stellariumCount; n < stars.size(); ++n) {
        result.tychoToStar[stars[n].tycho] = numberOf[n];
    }
    return result;
}

}  // namespace vantor::datagen
