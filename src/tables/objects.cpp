/*
 * Turns an ObjectRef into a SkyObject subclass that keeps what each later computation needs, so a
 * table can compute the same object at many instants without reading the catalogues again.
 * PrepareObject finds the row of kKinds for the reference's kind and calls its prepare function,
 * which checks the index, reads or copies the record and builds the subclass, or returns null.
 * Each Compute then fills a BodyState for a given InstantContext: the Sun, Moon, planets and
 * satellites go through the solar computations, minor bodies through the orbit pipeline, and stars
 * and deep-sky objects straight from their held record. Stars and deep-sky objects also hand their
 * record to the rise and set search, while other kinds go through EventObject.
 * SolarSystemBodyNamed maps a typed name back to a reference.
 */
#include "tables/objects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "astro/constants.h"
#include "astro/instant_context.h"
#include "catalog/catalogue.h"
#include "catalog/deep_sky.h"
#include "catalog/named_stars.h"
#include "catalog/star_position.h"
#include "events/riseset.h"
#include "minor/pipeline.h"
#include "minor/state.h"
#include "shell/message_catalogue.h"
#include "solar/positions.h"
#include "solar/satellites.h"
#include "solar/series_format.h"
#include "solar/state.h"
#include "tables/day_events.h"

namespace vantor::tables {
namespace {

using solar::ObjectKind;

// "Star 12345" for a star of the catalogue without a name.
std::string StarNumberName(catalog::StarNumber number) {
    return shell::CatalogueText(shell::kMsgStarName) + " " + std::to_string(number);
}

class SunObject final : public SkyObject {
  public:
    using SkyObject::SkyObject;
    std::string Name() const override { return shell::CatalogueText(shell::kMsgSunName); }
    bool Compute(solar::BodyState& state, astro::InstantContext& context) const override {
        return solar::ComputeSun(state, context);
    }
};

class MoonObject final : public SkyObject {
  public:
    using SkyObject::SkyObject;
    std::string Name() const override { return shell::CatalogueText(shell::kMsgMoonName); }
    bool Compute(solar::BodyState& state, astro::InstantContext& context) const override {
        return solar::ComputeMoon(state, context);
    }
};

class PlanetObject final : public SkyObject {
  public:
    using SkyObject::SkyObject;
    std::string Name() const override {
        // PreparePlanet has already bounded the index to 0 up to kPlanetCount, so the same value
        // serves here as the message selector and in Compute as the PlanetIndex.
        return shell::CatalogueText(shell::PlanetNameMessage(static_cast<unsigned>(Ref().index)));
    }
    bool Compute(solar::BodyState& state, astro::InstantContext& context) const override {
        return solar::ComputePlanet(state, static_cast<solar::PlanetIndex>(Ref().index), context);
    }
};

// A star of the main catalogue, its record read once.
class StarObject final : public SkyObject {
  public:
    StarObject(const solar::ObjectRef& ref, catalog::StarNumber number,
               const catalog::StarRecord& record, std::string catalogueName)
        : SkyObject(ref), number_(number), record_(record), name_(std::move(catalogueName)) {}

    std::string Name() const override { return catalog::CatalogueTextToUtf8(name_); }
    // SpellGreekLetters runs on the catalogue text, before the UTF-8 conversion that Name also
    // applies.
    std::string PlainName() const override {
        return catalog::CatalogueTextToUtf8(catalog::SpellGreekLetters(name_));
    }
    bool Compute(solar::BodyState& state, astro::InstantContext& context) const override {
        // The state is cleared first, so no field from an earlier row survives; only the context
        // pointer and what StarToBodyState writes from the held record are set, and the result is
        // true at any instant.
        state = solar::BodyState{};
        state.context = &context;
        catalog::StarToBodyState(state, record_);
        return true;
    }
    std::optional<solar::ObjectRef> EventObject() const override {
        // Built from the catalogue number, so a star prepared from a NamedStar reference searches
        // its events as the same Star as one prepared by number.
        return solar::ObjectRef{ObjectKind::Star, static_cast<int>(number_)};
    }
    // With the record read once, so that the search reads no catalogue.
    std::unique_ptr<events::RiseSet> MakeEventSearch(const events::SkyModel& sky) const override {
        return std::make_unique<events::RiseSetStern>(sky, record_);
    }

  private:
    catalog::StarNumber number_;
    catalog::StarRecord record_;
    std::string name_;  // catalogue text: ISO 8859-1 with Greek letter bytes
};

// An asteroid or comet of the orbit database, its record and orbit taken
// once.
class MinorBodyObject final : public SkyObject {
  public:
    MinorBodyObject(const solar::ObjectRef& ref, const minor::OrbitDataDisk& record,
                    const minor::PreparedOrbit& orbit)
        : SkyObject(ref), record_(record), orbit_(orbit) {}

    std::string Name() const override {
        const std::string_view name = record_.Name();
        // An unnamed body shows its one-based index: index 0 gives "#1", index 41 gives "#42".
        return name.empty() ? "#" + std::to_string(Ref().index + 1) : std::string(name);
    }
    bool Compute(solar::BodyState& state, astro::InstantContext& context) const override {
        return minor::ComputeOrbitBody(state, record_, orbit_, context);
    }

  private:
    minor::OrbitDataDisk record_;
    minor::PreparedOrbit orbit_;
};

std::unique_ptr<SkyObject> PrepareMinorBody(const solar::ObjectRef& ref) {
    const auto& records = minor::gOrbitDatabase.records;
    // The negative check comes before the cast, which would otherwise turn a negative index into a
    // huge size_t.
    if (ref.index < 0 || static_cast<size_t>(ref.index) >= records.size()) return nullptr;
    const minor::OrbitDataDisk& record = records[static_cast<size_t>(ref.index)];
    const auto orbit = minor::PreparedOrbit::Prepare(record);
    // An orbit that cannot be prepared gives no object, so Compute never sees an unprepared orbit.
    if (!orbit) return nullptr;
    return std::make_unique<MinorBodyObject>(ref, record, *orbit);
}

// A satellite of Mars to Pluto, placed with its planet, whose record gives
// the light time.
class SatelliteObject final : public SkyObject {
  public:
    SatelliteObject(const solar::ObjectRef& ref, const solar::SatelliteRef& satellite)
        : SkyObject(ref), satellite_(satellite) {}

    std::string Name() const override {
        return std::string(solar::SatelliteName(satellite_.planet, satellite_.index));
    }
    bool Compute(solar::BodyState& state, astro::InstantContext& context) const override {
        // The planet is placed first into a local state and passed to the satellite computation;
        // the && skips the satellite when the planet cannot be placed.
        solar::BodyState parent;
        return solar::ComputePlanet(parent, static_cast<solar::PlanetIndex>(satellite_.planet),
                                    context) &&
               solar::ComputeSatellite(state, satellite_.planet, satellite_.index, parent, context);
    }

  private:
    solar::SatelliteRef satellite_;
};

std::unique_ptr<SkyObject> PrepareSatellite(const solar::ObjectRef& ref) {
    const auto satellite = solar::SatelliteOfObject(ref);
    // No satellite, or an index outside the planet's satellite count, gives no object.
    if (!satellite || satellite->index < 0 ||
        satellite->index >= solar::PlanetSatelliteCount(satellite->planet)) {
        return nullptr;
    }
    return std::make_unique<SatelliteObject>(ref, *satellite);
}

// A deep-sky object of the catalogue, its record copied once.
class DeepSkyObject final : public SkyObject {
  public:
    DeepSkyObject(const solar::ObjectRef& ref, const catalog::DeepSkyRecord& record)
        : SkyObject(ref), record_(record) {}

    std::string Name() const override {
        return catalog::DeepSkyDisplayName(catalog::DeepSky(), static_cast<uint32_t>(Ref().index));
    }
    bool Compute(solar::BodyState& state, astro::InstantContext& context) const override {
        // Cleared for the same reason as for a star: no field of an earlier computation may
        // remain.
        state = solar::BodyState{};
        state.context = &context;
        // The catalogue's mean J2000 place, carried to the place of date with
        // the settings of the thread computing.
        state.rightAscension = record_.ra;
        state.declination = record_.dec;
        if (solar::IsOnEarth(solar::ActiveObserverBody())) {
            const astro::EquatorialAngles place =
                astro::ApparentPlaceOfFixedObject(context, record_.ra, record_.dec);
            state.rightAscension = place.rightAscension;
            state.declination = place.declination;
        }
        // A record without a magnitude leaves NaN rather than a number.
        state.magnitude = record_.HasMagnitude() ? record_.Magnitude() : std::nan("");
        // The axes are held in arcseconds: 3600" divided by about 206264.8" per radian gives about
        // 0.01745 rad, one degree.
        state.equatorialDiameter = record_.majorAxis / astro::kArcsecondsPerRadian;
        state.polarDiameter = record_.minorAxis / astro::kArcsecondsPerRadian;
        return true;
    }
    std::unique_ptr<events::RiseSet> MakeEventSearch(const events::SkyModel& sky) const override {
        // The search gets the copied record, so it reads no catalogue.
        return std::make_unique<events::RiseSetObjekt>(sky, record_);
    }

  private:
    catalog::DeepSkyRecord record_;
};

std::unique_ptr<SkyObject> PrepareDeepSky(const solar::ObjectRef& ref) {
    const catalog::DeepSkyRecord* record = catalog::DeepSkyRecordAt(ref.index);
    // An index with no deep-sky record gives no object.
    if (!record) return nullptr;
    return std::make_unique<DeepSkyObject>(ref, *record);
}

std::unique_ptr<SkyObject> PrepareSun(const solar::ObjectRef& ref) {
    return std::make_unique<SunObject>(ref);
}

std::unique_ptr<SkyObject> PrepareMoon(const solar::ObjectRef& ref) {
    return std::make_unique<MoonObject>(ref);
}

std::unique_ptr<SkyObject> PreparePlanet(const solar::ObjectRef& ref) {
    // Bounds the index once here, so the planet class can use it without checks.
    if (ref.index < 0 || ref.index >= solar::kPlanetCount) return nullptr;
    return std::make_unique<PlanetObject>(ref);
}

std::unique_ptr<SkyObject> PrepareStarNumber(const solar::ObjectRef& ref,
                                             catalog::StarNumber number,
                                             std::optional<size_t> namedStar) {
    const auto record = catalog::ReadStarRecord(number);
    if (!record) return nullptr;
    // PrepareNamedStar passes the index it already has; only a lookup by number searches the named
    // stars.
    if (!namedStar) namedStar = catalog::FindNamedStar(number);
    // Both names are kept as catalogue text, so Name and PlainName convert every star the same
    // way.
    std::string name = namedStar ? catalog::Catalogue().named.namedStars[*namedStar].displayName
                                 : catalog::Utf8ToCatalogueText(StarNumberName(number));
    return std::make_unique<StarObject>(ref, number, *record, std::move(name));
}

std::unique_ptr<SkyObject> PrepareStar(const solar::ObjectRef& ref) {
    // Zero and negative indices give no star.
    if (ref.index <= 0) return nullptr;
    return PrepareStarNumber(ref, static_cast<catalog::StarNumber>(ref.index), std::nullopt);
}

std::unique_ptr<SkyObject> PrepareNamedStar(const solar::ObjectRef& ref) {
    const auto& named = catalog::Catalogue().named.namedStars;
    if (ref.index < 0 || static_cast<size_t>(ref.index) >= named.size()) return nullptr;
    const auto index = static_cast<size_t>(ref.index);
    return PrepareStarNumber(ref, named[index].starNumber, index);
}

struct KindEntry {
    ObjectKind kind;
    // Builds the object for one reference, or returns null when the reference cannot be prepared.
    std::unique_ptr<SkyObject> (*prepare)(const solar::ObjectRef&);
};

// One row per kind of object that the tables and texts know.
constexpr KindEntry kKinds[] = {
    {ObjectKind::Sun, PrepareSun},
    {ObjectKind::Planet, PreparePlanet},
    {ObjectKind::Moon, PrepareMoon},
    {ObjectKind::NamedStar, PrepareNamedStar},
    {ObjectKind::Star, PrepareStar},
    {ObjectKind::MinorBody, PrepareMinorBody},
    {ObjectKind::MarsSatellite, PrepareSatellite},
    {ObjectKind::JupiterSatellite, PrepareSatellite},
    {ObjectKind::SaturnSatellite, PrepareSatellite},
    {ObjectKind::UranusSatellite, PrepareSatellite},
    {ObjectKind::NeptuneSatellite, PrepareSatellite},
    {ObjectKind::PlutoSatellite, PrepareSatellite},
    {ObjectKind::DeepSky, PrepareDeepSky},
};

// The unsigned char parameter keeps bytes above 127 from reaching std::tolower as negative values;
// each byte is lowered on its own under the current C locale.
std::string Lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

// Default for the kinds that do not override it; StarObject returns its own catalogue number
// instead.
std::optional<solar::ObjectRef> SkyObject::EventObject() const {
    return EventObjectOf(ref_);
}

// StarObject and DeepSkyObject override this with searches over their held records; here the
// search is built from EventObject, and an object without one gets null.
std::unique_ptr<events::RiseSet> SkyObject::MakeEventSearch(const events::SkyModel& sky) const {
    const auto object = EventObject();
    return object ? events::MakeRiseSet(sky, *object) : nullptr;
}

std::unique_ptr<SkyObject> PrepareObject(const solar::ObjectRef& object) {
    // Linear scan of the small table of kinds; a kind not in the table falls through to null.
    for (const KindEntry& entry : kKinds) {
        if (entry.kind == object.kind) return entry.prepare(object);
    }
    return nullptr;
}

std::optional<solar::ObjectRef> SolarSystemBodyNamed(std::string_view name) {
    // Entry 0 is the Sun, planet p is compared with entry p + 1 (p = 0 with "mercury"), and entry
    // 10 is the Moon.
    static constexpr std::string_view kEnglish[] = {"sun",     "mercury", "venus",  "earth",
                                                    "mars",    "jupiter", "saturn", "uranus",
                                                    "neptune", "pluto",   "moon"};
    // The input is lowered once; each message text is lowered when it is compared.
    const std::string wanted = Lowercase(name);
    const auto match = [&](size_t k, shell::MessageNumber message) {
        return wanted == kEnglish[k] || wanted == Lowercase(shell::CatalogueText(message));
    };
    // The Sun and the Moon are tried before the planets, and the first name that matches decides.
    if (match(0, shell::kMsgSunName)) return solar::ObjectRef{ObjectKind::Sun, 0};
    if (match(10, shell::kMsgMoonName)) return solar::ObjectRef{ObjectKind::Moon, 0};
    for (int p = 0; p < solar::kPlanetCount; ++p) {
        if (match(static_cast<size_t>(p) + 1, shell::PlanetNameMessage(static_cast<unsigned>(p))))
            return solar::ObjectRef{ObjectKind::Planet, p};
    }
    return std::nullopt;
}

}  // namespace vantor::tables
