/*
 * Saves and loads the program's settings as a JSON project text. Writing collects a ProjectState
 * into an ordered JSON object, with angles turned from radians to degrees, and dumps it. Reading
 * first limits the text's size, nesting and parser events, then checks the format name and
 * version. It starts from DefaultProject and lets one Reader overwrite each value that is present
 * and in range. The Reader stops at the first error, so a single message names the faulty key
 * path. CaptureProject and ApplyProject copy the same fields between a ProjectState and the global
 * settings. File helpers read, save, set aside an unreadable file and choose the default path.
 */
#include "gui/project.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "astro/angles.h"
#include "gui/places_state.h"
#include "gui/time_steps.h"
#include "shell/buffered_file.h"
#include "shell/data_file.h"
#include "shell/locale.h"

namespace vantor::gui {
namespace {

// Written in a fixed key order for people reading the file; read into
// sorted maps, whose look-ups stay fast on a hostile file with many keys.
using Json = nlohmann::ordered_json;
using JsonIn = nlohmann::json;

// Angles live in radians in memory and are written in degrees; every angle written through kDeg is
// read back by Real with scale kRad, so a round trip restores the radian value up to rounding.
constexpr double kDeg = astro::kRadiansToDegrees;
// A project is a few kilobytes: two levels of objects, some hundred values.
constexpr size_t kLargestProject = 1 << 20;
// Used by the parse callback in ReadProjectJson. The value counter there rises on every parser
// event, including keys and the start and end of each object and array, so it bounds events rather
// than plain values.
constexpr int kDeepestProject = 8;
constexpr size_t kMostProjectValues = 20000;
constexpr double kRad = astro::kDegreesToRadians;

// ---- writing ----

Json Rgb(const chart::Rgb& c) {
    // Writes a colour as a three-element list [r, g, b]; Reader::Colour accepts only this shape,
    // with each element a whole number from 0 to 255.
    return Json::array({c.r, c.g, c.b});
}

// Writes a fixed-size flag array as a JSON list of N booleans; FlagArray reads it back only when
// the list has exactly N entries, so a file written with another N is refused.
template <size_t N>
Json Flags(const std::array<bool, N>& flags) {
    Json a = Json::array();
    for (bool f : flags) a.push_back(f);
    return a;
}

// Each of the four frames keeps its own centre and field of view. The space frame adds a first
// angle, elevation, rotation and a target point written as [x, y, z]; ReadView reads that point
// back as three finite numbers in AU.
Json ViewJson(const chart::ChartView& v) {
    return {
        {"equatorial",
         {{"rightAscension", v.equatorialLongitude * kDeg},
          {"declination", v.equatorialLatitude * kDeg},
          {"field", v.equatorialField * kDeg}}},
        {"horizontal",
         {{"azimuth", v.horizontalLongitude * kDeg},
          {"altitude", v.horizontalLatitude * kDeg},
          {"field", v.horizontalField * kDeg}}},
        {"ecliptic",
         {{"longitude", v.eclipticLongitude * kDeg},
          {"latitude", v.eclipticLatitude * kDeg},
          {"field", v.eclipticField * kDeg}}},
        {"space",
         {{"field", v.spaceField * kDeg},
          {"first", v.spaceFirst * kDeg},
          {"elevation", v.spaceElevation * kDeg},
          {"rotation", v.spaceRotation * kDeg},
          {"target", Json::array({v.spaceTarget.x, v.spaceTarget.y, v.spaceTarget.z})}}},
    };
}

// Enumerations (mode, grid, constellation labels, ground) are written as plain integers, and
// ReadChart range-checks each integer before casting it back. The palette and the font list are
// written whole; reading demands exactly as many entries as the state holds.
Json ChartJson(const ProjectState& s) {
    Json palette = Json::array();
    for (const chart::Rgb& c : s.colours.palette) palette.push_back(Rgb(c));
    Json fonts = Json::array();
    for (const chart::FontSpec& f : s.labels.fonts) {
        fonts.push_back({{"family", f.family}, {"pixelSize", f.pixelSize}, {"bold", f.bold}});
    }
    return {
        {"mode", static_cast<int>(s.mode)},
        {"view", ViewJson(s.view)},
        {"orientation",
         {{"mirrorLeftRight", s.orientation.mirrorLeftRight},
          {"mirrorTopBottom", s.orientation.mirrorTopBottom}}},
        {"colours",
         {{"palette", palette},
          {"nightMode", s.colours.nightMode},
          {"inverted", s.colours.inverted}}},
        {"stars",
         {{"on", s.stars.starsOn},
          {"wideFieldLimit", s.stars.wideFieldLimit},
          {"narrowFieldLimit", s.stars.narrowFieldLimit},
          {"extendedLimit", s.stars.extendedLimit},
          {"extendedField", s.stars.extendedField * kDeg},
          {"brightnessOffset", s.stars.brightnessOffset},
          {"faintestShade", s.stars.faintestShade},
          {"style", s.stars.style},
          {"occupancy", s.stars.occupancy},
          {"starShapeSheet", s.stars.starShapeSheet},
          {"guideStarCatalogue", s.stars.guideStarCatalogue},
          {"ucacCatalogue", s.stars.ucacCatalogue},
          {"tychoCatalogue", s.stars.tychoCatalogue},
          {"onlineGuideStars", s.stars.onlineGuideStars},
          {"guideStarService", s.stars.guideStarService},
          {"properNames", s.stars.properNames},
          {"bayerLetters", s.stars.bayerLetters},
          {"flamsteedNumbers", s.stars.flamsteedNumbers},
          {"allNames", s.stars.allNames}}},
        {"deepSky",
         {{"on", s.deepSky.objectsOn},
          {"labels", s.deepSky.labels},
          {"magnitudeLimit", s.deepSky.magnitudeLimit},
          {"count", s.deepSky.countSetting},
          {"style", s.deepSky.style},
          {"showType", Flags(s.deepSky.showType)},
          {"showUntyped", s.deepSky.showUntyped}}},
        {"grids",
         {{"grid", static_cast<int>(s.grids.grid)},
          {"equatorLine", s.grids.equatorLine},
          {"eclipticLine", s.grids.eclipticLine},
          {"horizonLine", s.grids.horizonLine},
          {"milkyWay", s.grids.milkyWay},
          {"spacing", s.grids.spacing},
          {"step", s.grids.step},
          {"smoothLines", s.grids.smoothLines}}},
        {"constellations",
         {{"figures", s.constellations.figures},
          {"figureOn", Flags(s.constellations.figureOn)},
          {"boundaries", s.constellations.boundaries},
          {"labels", static_cast<int>(s.constellations.labels)}}},
        {"solarSystem",
         {{"on", s.solarSystem.layerOn},
          {"moonAndSatellites", s.solarSystem.moonAndSatellites},
          {"labels", s.solarSystem.labels},
          {"textures", s.solarSystem.textures},
          {"magnitudeLimit", s.solarSystem.magnitudeLimit},
          {"showPlanet", Flags(s.solarSystem.showPlanet)},
          {"labelPlanet", Flags(s.solarSystem.labelPlanet)},
          {"ringsPlanet", Flags(s.solarSystem.ringsPlanet)},
          {"showSun", s.solarSystem.showSun},
          {"labelSun", s.solarSystem.labelSun},
          {"showMoon", s.solarSystem.showMoon},
          {"labelMoon", s.solarSystem.labelMoon}}},
        {"minorBodies",
         {{"on", s.minorBodies.show},
          {"labels", s.minorBodies.labels},
          {"magnitudeLimit", s.minorBodies.magnitudeLimit},
          {"labelledBodies", s.minorBodies.labelledBodies},
          {"orbits", s.minorBodies.orbits}}},
        {"sky", {{"ground", static_cast<int>(s.sky.ground)}, {"daylight", s.sky.daylight}}},
        {"labelFonts", fonts},
        {"options",
         {{"statusLine", s.options.statusLine},
          {"finderCircles", s.options.finderCircles},
          {"zoomToObject", s.options.zoomToObject}}},
    };
}

// ---- reading ----

// Reads typed values below a path of keys, keeping the first error.
class Reader {
  public:
    // Once error_ holds text, every later read becomes a no-op: Object and Value return null. The
    // first error is kept, and fields after it keep whatever they held.
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // The object at key, or null when it is absent (its values keep their
    // defaults); an error when it is there but not an object.
    const JsonIn* Object(const JsonIn& parent, const std::string& key, const std::string& path) {
        // A null return covers both an absent key and an earlier failure, so the callers' reads
        // below it do nothing in either case.
        if (Failed() || !parent.contains(key)) return nullptr;
        const JsonIn& v = parent.at(key);
        // Fail returns void, so the comma operator records the error and still yields nullptr as
        // the result.
        if (!v.is_object()) return Fail(Join(path, key), "an object"), nullptr;
        return &v;
    }

    // A null obj (absent section) or an absent key leaves out unchanged; only a real boolean is
    // accepted, so 0, 1 and "true" are errors.
    void Bool(const JsonIn* obj, const char* key, const std::string& path, bool& out) {
        const JsonIn* v = Value(obj, key);
        if (v == nullptr) return;
        if (!v->is_boolean()) return Fail(Join(path, key), "true or false");
        out = v->get<bool>();
    }

    // Accepts a whole number in the closed range [low, high] and writes out only on success.
    void Int(const JsonIn* obj, const char* key, const std::string& path, int& out, int low,
             int high) {
        const JsonIn* v = Value(obj, key);
        if (v == nullptr) return;
        const std::string expected =
            "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        // is_number_integer is true for signed and unsigned integers alike, but false for 3.0, so
        // a float is refused even when its value is whole.
        if (!v->is_number_integer()) return Fail(Join(path, key), expected);
        // A number beyond the signed range is read as unsigned; it must not
        // wrap round into the range.
        if (v->is_number_unsigned() &&
            v->get<unsigned long long>() > static_cast<unsigned long long>(high))
            return Fail(Join(path, key), expected);
        // After the unsigned test, the value fits a long long exactly. Without that test,
        // 18446744073709551615 read as long long would be -1 and would pass a range such as -2 to
        // 30.
        const auto n = v->get<long long>();
        if (n < low || n > high) return Fail(Join(path, key), expected);
        out = static_cast<int>(n);
    }

    // A number in [low, high], scaled on reading (degrees to radians).
    void Real(const JsonIn* obj, const char* key, const std::string& path, double& out, double low,
              double high, double scale = 1.0, bool lowOpen = false) {
        const JsonIn* v = Value(obj, key);
        if (v == nullptr) return;
        std::ostringstream expected;
        // With lowOpen the message reads, for example, "a number above 0 to 180", matching the
        // test below that refuses x == low.
        expected << "a number " << (lowOpen ? "above " : "from ") << low << " to " << high;
        if (!v->is_number()) return Fail(Join(path, key), expected.str());
        const double x = v->get<double>();
        // The range test runs on the value as written in the file (degrees), before scaling. For
        // example, a field of 0 with lowOpen fails, while 0.5 is stored as 0.5 * kRad.
        if (!std::isfinite(x) || x < low || x > high || (lowOpen && x == low))
            return Fail(Join(path, key), expected.str());
        out = x * scale;
    }

    // longest counts bytes, not characters; a longer text is refused whole rather than cut, and
    // out is left unchanged.
    void Text(const JsonIn* obj, const char* key, const std::string& path, std::string& out,
              size_t longest) {
        const JsonIn* v = Value(obj, key);
        if (v == nullptr) return;
        if (!v->is_string() || v->get_ref<const std::string&>().size() > longest)
            return Fail(Join(path, key), "a text of at most " + std::to_string(longest) + " bytes");
        out = v->get<std::string>();
    }

    // Builds the flags in a local array, so out changes only when the value is a list of exactly N
    // booleans.
    template <size_t N>
    void FlagArray(const JsonIn* obj, const char* key, const std::string& path,
                   std::array<bool, N>& out) {
        const JsonIn* v = Value(obj, key);
        if (v == nullptr) return;
        const std::string expected = "a list of " + std::to_string(N) + " true or false values";
        if (!v->is_array() || v->size() != N) return Fail(Join(path, key), expected);
        std::array<bool, N> flags{};
        for (size_t i = 0; i < N; ++i) {
            if (!(*v)[i].is_boolean()) return Fail(Join(path, key), expected);
            flags[i] = (*v)[i].get<bool>();
        }
        out = flags;
    }

    // Takes the value itself rather than a key, because the caller builds the indexed path such as
    // "chart.colours.palette[3]".
    void Colour(const JsonIn& v, const std::string& where, chart::Rgb& out) {
        const char* expected = "a list of three whole numbers from 0 to 255";
        if (!v.is_array() || v.size() != 3) return Fail(where, expected);
        uint8_t c[3];
        for (size_t i = 0; i < 3; ++i) {
            // Three tests for each element. A negative value fails the signed test. An unsigned
            // value above 255 is caught separately, because its signed reading could wrap into
            // range.
            if (!v[i].is_number_integer() || v[i].get<long long>() < 0 ||
                v[i].get<long long>() > 255 ||
                (v[i].is_number_unsigned() && v[i].get<unsigned long long>() > 255))
                return Fail(where, expected);
            // get<int> is exact here, because the value has already been proven to lie between 0
            // and 255.
            c[i] = static_cast<uint8_t>(v[i].get<int>());
        }
        // out is written only after all three components pass; a bad colour leaves the palette
        // entry as it was.
        out = {c[0], c[1], c[2]};
    }

    // Only the first failure is kept. Messages read "path.key: expected ...".
    void Fail(const std::string& where, const std::string& expected) {
        if (!Failed()) error_ = where + ": expected " + expected;
    }
    // For whole-value messages that do not fit the "expected" form, such as an impossible calendar
    // day; it also keeps only the first error.
    void FailWith(std::string text) {
        if (!Failed()) error_ = std::move(text);
    }

    // Top-level objects are read with an empty path, so their name stands alone. For example,
    // "chart" and "stars" join to "chart.stars".
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

  private:
    // Returns null when a read has already failed, when the section object is absent (obj is
    // null), or when the key is absent. Each of these leaves the target field at its default.
    const JsonIn* Value(const JsonIn* obj, const char* key) const {
        if (Failed() || obj == nullptr || !obj->contains(key)) return nullptr;
        return &obj->at(key);
    }

    std::string error_;
};

// The time fields are read into locals seeded from the current s.time, so absent keys keep those
// values. A new CivilTime is built only when every field has passed its range check.
void ReadInstant(Reader& r, const JsonIn& root, ProjectState& s) {
    const JsonIn* o = r.Object(root, "instant", "");
    if (o == nullptr) return;
    const std::string p = "instant";
    int year = s.time.year(), month = int(s.time.month()), day = int(s.time.day());
    int hours = int(s.time.hours()), minutes = int(s.time.minutes()),
        seconds = int(s.time.seconds());
    double zone = s.time.zone();
    r.Int(o, "year", p, year, astro::kEarliestYear, astro::kLatestYear);
    r.Int(o, "month", p, month, 1, 12);
    r.Int(o, "day", p, day, 1, 31);
    r.Int(o, "hours", p, hours, 0, 23);
    r.Int(o, "minutes", p, minutes, 0, 59);
    r.Int(o, "seconds", p, seconds, 0, 59);
    r.Real(o, "zone", p, zone, -14.0, 14.0);
    r.Bool(o, "followClock", p, s.clock.followClock);
    r.Bool(o, "autoUpdate", p, s.clock.autoUpdate);
    r.Int(o, "autoUpdateMinutes", p, s.clock.autoUpdateMinutes, kMinAutoUpdateMinutes,
          kMaxAutoUpdateMinutes);
    r.Int(o, "stepCount", p, s.clock.stepCount, 1, 999);
    r.Int(o, "stepUnit", p, s.clock.stepUnit, 0, kStepUnitCount - 1);
    // Stops before building a CivilTime from half-read values; the error already recorded is the
    // one reported.
    if (r.Failed()) return;
    astro::CivilTime t;
    // Int checks each field alone, so day 31 passes for any month. Here the whole date is tested,
    // and, for example, day 30 of month 2 fails with the "is not a day of the calendar" message.
    if (!t.SetZone(zone) || !t.SetDateTime(day, month, year, hours, minutes, seconds)) {
        return r.FailWith("instant: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                          std::to_string(day) + " is not a day of the calendar");
    }
    // s.time is replaced only when the zone and the date are both accepted. The clock fields above
    // are written straight into s.clock.
    s.time = t;
}

// Latitude and longitude are read in degrees, scaled to radians and range-checked. The observer is
// rebuilt from all five values at once, so its setters see a complete set.
void ReadPlace(Reader& r, const JsonIn& root, ProjectState& s) {
    const JsonIn* o = r.Object(root, "place", "");
    if (o == nullptr) return;
    const std::string p = "place";
    double latitude = s.observer.latitude(), longitude = s.observer.longitude();
    double temperature = s.observer.temperature(), pressure = s.observer.pressure();
    int height = s.observer.height();
    r.Text(o, "name", p, s.placeName, 200);
    r.Text(o, "timeZone", p, s.placeTimeZone, 100);
    r.Real(o, "latitude", p, latitude, -90.0, 90.0, kRad);
    r.Real(o, "longitude", p, longitude, -360.0, 360.0, kRad);
    r.Int(o, "height", p, height, -1000, 100000);
    r.Real(o, "temperature", p, temperature, -100.0, 100.0);
    r.Real(o, "pressure", p, pressure, 0.0, 1200.0);
    if (r.Failed()) return;
    astro::Observer site;
    astro::SetObserverLatitude(site, latitude);
    astro::SetObserverLongitude(site, longitude);
    astro::SetObserverHeight(site, height);
    astro::SetObserverWeather(site, temperature, pressure);
    // Replaces the observer whole; name and time zone were already written directly by Text.
    s.observer = site;
}

// There is no null check on o, because Bool does nothing for a null object and an absent
// "corrections" keeps every default. The top-level "display" object is read here too.
void ReadCorrections(Reader& r, const JsonIn& root, ProjectState& s) {
    const JsonIn* o = r.Object(root, "corrections", "");
    const std::string p = "corrections";
    astro::CorrectionSettings& c = s.corrections;
    r.Bool(o, "topocentric", p, c.ApplyTopocentric);
    r.Bool(o, "refraction", p, c.ApplyRefraction);
    r.Bool(o, "extinction", p, c.ApplyExtinction);
    r.Bool(o, "precession", p, c.ApplyPrecession);
    r.Bool(o, "nutation", p, c.ApplyNutation);
    r.Bool(o, "properMotion", p, c.ApplyProperMotion);
    r.Bool(o, "lightTime", p, c.ApplyLightTime);
    r.Bool(o, "annualAberration", p, c.ApplyAnnualAberration);
    r.Bool(o, "diurnalAberration", p, c.ApplyDiurnalAberration);
    const JsonIn* d = r.Object(root, "display", "");
    r.Bool(d, "azimuthFromNorth", "display", s.display.AzimuthFromNorth);
}

// An absent "view" keeps all frames. Within each frame, an absent sub-object gives a null f, so
// its reads are no-ops.
void ReadView(Reader& r, const JsonIn& chartObject, chart::ChartView& v) {
    const JsonIn* view = r.Object(chartObject, "view", "chart");
    if (view == nullptr) return;
    const std::string base = "chart.view";
    const auto frame = [&](const char* name, const char* lonKey, const char* latKey, double& lon,
                           double& lat, double& field) {
        const JsonIn* f = r.Object(*view, name, base);
        const std::string p = base + "." + name;
        r.Real(f, lonKey, p, lon, -360.0, 360.0, kRad);
        r.Real(f, latKey, p, lat, -90.0, 90.0, kRad);
        // The field is open at 0, so a zero-width field is refused, while 180 degrees is allowed.
        r.Real(f, "field", p, field, 0.0, 180.0, kRad, true);
        // Runs whether or not the key was present or the read failed, so the stored value always
        // passes through NormalizeAngle.
        lon = astro::NormalizeAngle(lon);
    };
    frame("equatorial", "rightAscension", "declination", v.equatorialLongitude,
          v.equatorialLatitude, v.equatorialField);
    frame("horizontal", "azimuth", "altitude", v.horizontalLongitude, v.horizontalLatitude,
          v.horizontalField);
    frame("ecliptic", "longitude", "latitude", v.eclipticLongitude, v.eclipticLatitude,
          v.eclipticField);
    const JsonIn* space = r.Object(*view, "space", base);
    const std::string p = base + ".space";
    // The space frame allows a field only up to 170 degrees, narrower than the other frames. Its
    // angles are not normalised.
    r.Real(space, "field", p, v.spaceField, 0.0, 170.0, kRad, true);
    r.Real(space, "first", p, v.spaceFirst, -360.0, 360.0, kRad);
    r.Real(space, "elevation", p, v.spaceElevation, -90.0, 90.0, kRad);
    r.Real(space, "rotation", p, v.spaceRotation, -360.0, 360.0, kRad);
    // The target point is read by hand, because the Reader has no vector reader; it is skipped
    // once any error is recorded.
    if (space != nullptr && space->contains("target") && !r.Failed()) {
        const JsonIn& t = space->at("target");
        bool ok = t.is_array() && t.size() == 3;
        for (size_t i = 0; ok && i < 3; ++i)
            ok = t[i].is_number() && std::isfinite(t[i].get<double>());
        if (!ok) return r.Fail(p + ".target", "a list of three numbers (AU)");
        // Assigned only after all three elements are known to be finite numbers.
        v.spaceTarget = {t[0].get<double>(), t[1].get<double>(), t[2].get<double>()};
    }
}

// Each enumeration is read into an int seeded from the current value. It is cast back afterwards,
// and only values that passed the range check can change it.
void ReadChart(Reader& r, const JsonIn& root, ProjectState& s) {
    const JsonIn* c = r.Object(root, "chart", "");
    if (c == nullptr) return;
    const std::string p = "chart";
    int mode = static_cast<int>(s.mode);
    r.Int(c, "mode", p, mode, 0, 2);
    s.mode = static_cast<chart::ChartMode>(mode);
    ReadView(r, *c, s.view);

    const JsonIn* o = r.Object(*c, "orientation", p);
    r.Bool(o, "mirrorLeftRight", p + ".orientation", s.orientation.mirrorLeftRight);
    r.Bool(o, "mirrorTopBottom", p + ".orientation", s.orientation.mirrorTopBottom);

    const JsonIn* colours = r.Object(*c, "colours", p);
    const std::string cp = p + ".colours";
    // The palette must have exactly as many entries as the state's palette. A shorter or longer
    // list is one error, and no colour is read from it.
    if (colours != nullptr && colours->contains("palette") && !r.Failed()) {
        const JsonIn& palette = colours->at("palette");
        if (!palette.is_array() || palette.size() != s.colours.palette.size()) {
            r.Fail(cp + ".palette",
                   "a list of " + std::to_string(s.colours.palette.size()) + " colours");
        } else {
            for (size_t i = 0; i < palette.size(); ++i) {
                // Colour does not check Failed, so later entries are still examined. Fail keeps
                // only the first message, and any error makes ReadProjectJson discard the whole
                // state.
                r.Colour(palette[i], cp + ".palette[" + std::to_string(i) + "]",
                         s.colours.palette[i]);
            }
        }
    }
    r.Bool(colours, "nightMode", cp, s.colours.nightMode);
    r.Bool(colours, "inverted", cp, s.colours.inverted);

    const JsonIn* st = r.Object(*c, "stars", p);
    const std::string sp = p + ".stars";
    chart::StarSettings& stars = s.stars;
    r.Bool(st, "on", sp, stars.starsOn);
    r.Int(st, "wideFieldLimit", sp, stars.wideFieldLimit, -2, 30);
    r.Int(st, "narrowFieldLimit", sp, stars.narrowFieldLimit, -2, 30);
    r.Int(st, "extendedLimit", sp, stars.extendedLimit, -2, 30);
    // Read in degrees and stored in radians, like the view fields; the value must be above 0 and
    // at most 180.
    r.Real(st, "extendedField", sp, stars.extendedField, 0.0, 180.0, kRad, true);
    r.Int(st, "brightnessOffset", sp, stars.brightnessOffset, -20, 20);
    r.Int(st, "faintestShade", sp, stars.faintestShade, 0, 31);
    r.Int(st, "style", sp, stars.style, 0, chart::kStarStyleCount - 1);
    r.Bool(st, "allNames", sp, stars.allNames);
    r.Bool(st, "occupancy", sp, stars.occupancy);
    r.Text(st, "starShapeSheet", sp, stars.starShapeSheet, 100);
    // Runs on whatever the value now is, read or default. A name holding '/' or equal to "." or
    // ".." is refused, so only a plain name within the one folder is accepted.
    if (stars.starShapeSheet.find('/') != std::string::npos || stars.starShapeSheet == ".." ||
        stars.starShapeSheet == ".")
        r.Fail(sp + ".starShapeSheet", "a file name below Data/Starshape");
    r.Bool(st, "guideStarCatalogue", sp, stars.guideStarCatalogue);
    r.Bool(st, "ucacCatalogue", sp, stars.ucacCatalogue);
    r.Bool(st, "tychoCatalogue", sp, stars.tychoCatalogue);
    r.Bool(st, "onlineGuideStars", sp, stars.onlineGuideStars);
    r.Text(st, "guideStarService", sp, stars.guideStarService, 200);
    r.Bool(st, "properNames", sp, stars.properNames);
    r.Bool(st, "bayerLetters", sp, stars.bayerLetters);
    r.Bool(st, "flamsteedNumbers", sp, stars.flamsteedNumbers);

    const JsonIn* ds = r.Object(*c, "deepSky", p);
    const std::string dp = p + ".deepSky";
    r.Bool(ds, "on", dp, s.deepSky.objectsOn);
    r.Bool(ds, "labels", dp, s.deepSky.labels);
    r.Int(ds, "magnitudeLimit", dp, s.deepSky.magnitudeLimit, -2, 99);
    r.Int(ds, "count", dp, s.deepSky.countSetting, 1, 50);
    r.Int(ds, "style", dp, s.deepSky.style, 0, 3);
    // N comes from the std::array type of each field, so the list length the file must hold
    // follows the state's array size.
    r.FlagArray(ds, "showType", dp, s.deepSky.showType);
    r.Bool(ds, "showUntyped", dp, s.deepSky.showUntyped);

    const JsonIn* g = r.Object(*c, "grids", p);
    const std::string gp = p + ".grids";
    int grid = static_cast<int>(s.grids.grid);
    r.Int(g, "grid", gp, grid, 0, 4);
    s.grids.grid = static_cast<chart::GridType>(grid);
    r.Bool(g, "equatorLine", gp, s.grids.equatorLine);
    r.Bool(g, "eclipticLine", gp, s.grids.eclipticLine);
    r.Bool(g, "horizonLine", gp, s.grids.horizonLine);
    r.Bool(g, "milkyWay", gp, s.grids.milkyWay);
    r.Int(g, "spacing", gp, s.grids.spacing, 1, 90);
    r.Int(g, "step", gp, s.grids.step, 1, 30);
    r.Bool(g, "smoothLines", gp, s.grids.smoothLines);

    const JsonIn* k = r.Object(*c, "constellations", p);
    const std::string kp = p + ".constellations";
    r.Bool(k, "figures", kp, s.constellations.figures);
    r.FlagArray(k, "figureOn", kp, s.constellations.figureOn);
    r.Bool(k, "boundaries", kp, s.constellations.boundaries);
    int labels = static_cast<int>(s.constellations.labels);
    r.Int(k, "labels", kp, labels, 0, 3);
    s.constellations.labels = static_cast<chart::ConstellationLabels>(labels);

    const JsonIn* ss = r.Object(*c, "solarSystem", p);
    const std::string ssp = p + ".solarSystem";
    chart::SolarSystemSettings& sol = s.solarSystem;
    r.Bool(ss, "on", ssp, sol.layerOn);
    r.Bool(ss, "moonAndSatellites", ssp, sol.moonAndSatellites);
    r.Bool(ss, "labels", ssp, sol.labels);
    r.Bool(ss, "textures", ssp, sol.textures);
    r.Int(ss, "magnitudeLimit", ssp, sol.magnitudeLimit, -30, 30);
    r.FlagArray(ss, "showPlanet", ssp, sol.showPlanet);
    r.FlagArray(ss, "labelPlanet", ssp, sol.labelPlanet);
    r.FlagArray(ss, "ringsPlanet", ssp, sol.ringsPlanet);
    r.Bool(ss, "showSun", ssp, sol.showSun);
    r.Bool(ss, "labelSun", ssp, sol.labelSun);
    r.Bool(ss, "showMoon", ssp, sol.showMoon);
    r.Bool(ss, "labelMoon", ssp, sol.labelMoon);

    const JsonIn* mb = r.Object(*c, "minorBodies", p);
    const std::string mbp = p + ".minorBodies";
    r.Bool(mb, "on", mbp, s.minorBodies.show);
    r.Bool(mb, "labels", mbp, s.minorBodies.labels);
    // The only magnitude limit read as a real number; the others in this function are whole
    // numbers.
    r.Real(mb, "magnitudeLimit", mbp, s.minorBodies.magnitudeLimit, -30.0, 40.0);
    r.Int(mb, "labelledBodies", mbp, s.minorBodies.labelledBodies, 0, 100000);
    r.Int(mb, "orbits", mbp, s.minorBodies.orbits, 0, 10000);
    const JsonIn* sky = r.Object(*c, "sky", p);
    int ground = static_cast<int>(s.sky.ground);
    r.Int(sky, "ground", p + ".sky", ground, 0, 2);
    s.sky.ground = static_cast<chart::GroundStyle>(ground);
    r.Bool(sky, "daylight", p + ".sky", s.sky.daylight);

    // The font list is read by hand, like the palette: its length must match the state's, and each
    // entry must be an object.
    if (c->contains("labelFonts") && !r.Failed()) {
        const JsonIn& fonts = c->at("labelFonts");
        const std::string fp = p + ".labelFonts";
        if (!fonts.is_array() || fonts.size() != s.labels.fonts.size()) {
            r.Fail(fp, "a list of " + std::to_string(s.labels.fonts.size()) + " fonts");
        } else {
            for (size_t i = 0; i < fonts.size(); ++i) {
                const std::string ip = fp + "[" + std::to_string(i) + "]";
                if (!fonts[i].is_object()) {
                    r.Fail(ip, "an object");
                    // Stops at the first entry that is not an object. The fonts before it keep
                    // what was read; keys missing from an entry keep that font's defaults.
                    break;
                }
                chart::FontSpec& f = s.labels.fonts[i];
                r.Text(&fonts[i], "family", ip, f.family, 100);
                r.Int(&fonts[i], "pixelSize", ip, f.pixelSize, 4, 200);
                r.Bool(&fonts[i], "bold", ip, f.bold);
            }
        }
    }

    const JsonIn* opt = r.Object(*c, "options", p);
    r.Bool(opt, "statusLine", p + ".options", s.options.statusLine);
    r.Bool(opt, "finderCircles", p + ".options", s.options.finderCircles);
    r.Bool(opt, "zoomToObject", p + ".options", s.options.zoomToObject);
}

// A download address: http, https or ftp, without blanks or control
// characters.
bool UsableAddress(const std::string& url) {
    const bool scheme =
        url.starts_with("http://") || url.starts_with("https://") || url.starts_with("ftp://");
    // Space is the only character in the first test that is not below 32; tab, CR and LF fail both
    // tests.
    return scheme && url.find_first_of(" \t\r\n") == std::string::npos &&
           std::none_of(url.begin(), url.end(), [](char c) { return (unsigned char)c < 32; });
}

// Each address is copied, overwritten if present, then checked. The check runs on defaults too,
// and the field is assigned only when the address is usable.
void ReadDownloads(Reader& r, const JsonIn& root, ProjectState& s) {
    const JsonIn* o = r.Object(root, "downloads", "");
    const std::string p = "downloads";
    minor::DownloadSettings& d = s.downloads;
    for (const auto& [key, url] : {std::pair{"asteroidCatalogue", &d.asteroidCatalogueUrl},
                                   std::pair{"cometElements", &d.cometElementsUrl}}) {
        std::string text = *url;
        r.Text(o, key, p, text, 2000);
        // Stops the loop on an earlier failure or a bad text, so a failed read is not followed by
        // an address check on stale text.
        if (r.Failed()) return;
        if (!UsableAddress(text)) {
            return r.Fail(p + "." + key, "an http, https or ftp address without blanks");
        }
        *url = text;
    }
    // The timeout goes through an int so that Int can range-check it from 10 to 86400 seconds,
    // then it is stored back into its own type.
    int timeout = static_cast<int>(d.timeoutSeconds);
    r.Int(o, "timeoutSeconds", p, timeout, 10, 86400);
    d.timeoutSeconds = timeout;
}

}  // namespace

// The base for every load. Any key missing from a file falls back to these values, including the
// current local time. The place constants are given in degrees and stored in radians.
ProjectState DefaultProject() {
    ProjectState s;
    astro::Observer site;
    astro::SetObserverLatitude(site, DefaultPlace::kLatitudeDegrees * kRad);
    astro::SetObserverLongitude(site, DefaultPlace::kLongitudeDegrees * kRad);
    astro::SetObserverHeight(site, DefaultPlace::kHeightMetres);
    s.observer = site;
    s.placeName = DefaultPlace::kName;
    // The desktop shows azimuths as a compass does; the option stays.
    s.display.AzimuthFromNorth = true;
    // The zone comes from the shell's local time zone. SetNow follows it, so the default instant
    // is now in that zone.
    s.time.SetZone(shell::LocalTimeZoneHours());
    s.time.SetNow();
    return s;
}

// Copies every global setting into a state. ApplyProject assigns the same fields back, so a field
// added to one list and missing from the other would be lost on the way out or the way in.
ProjectState CaptureProject() {
    ProjectState s;
    s.time = gMainTime;
    s.clock = gClock;
    s.observer = gMainObserver;
    s.placeName = gPlaceName;
    s.placeTimeZone = gPlaceTimeZone;
    s.corrections = astro::gCorrections;
    s.display = astro::gDisplay;
    s.mode = chart::gChartMode;
    s.view = chart::gChartView;
    s.orientation = chart::gOrientation;
    s.colours = chart::gColours;
    s.stars = chart::gStars;
    s.deepSky = chart::gDeepSky;
    s.grids = chart::gGrids;
    s.constellations = chart::gConstellations;
    s.solarSystem = chart::gSolarSystem;
    s.labels = chart::gLabels;
    s.options = chart::gChartOptions;
    s.minorBodies = chart::gMinorBodies;
    s.downloads = minor::gDownloads;
    s.sky = chart::gSky;
    return s;
}

// Overwrites all the globals that CaptureProject reads. ReadProjectJson hands back a complete
// state, so applying it replaces every setting and does not merge with the current ones.
void ApplyProject(const ProjectState& s) {
    gMainTime = s.time;
    gClock = s.clock;
    gMainObserver = s.observer;
    gPlaceName = s.placeName;
    gPlaceTimeZone = s.placeTimeZone;
    astro::gCorrections = s.corrections;
    astro::gDisplay = s.display;
    chart::gChartMode = s.mode;
    chart::gChartView = s.view;
    chart::gOrientation = s.orientation;
    chart::gColours = s.colours;
    chart::gStars = s.stars;
    chart::gDeepSky = s.deepSky;
    chart::gGrids = s.grids;
    chart::gConstellations = s.constellations;
    chart::gSolarSystem = s.solarSystem;
    chart::gLabels = s.labels;
    chart::gChartOptions = s.options;
    chart::gMinorBodies = s.minorBodies;
    minor::gDownloads = s.downloads;
    chart::gSky = s.sky;
}

std::string WriteProjectJson(const ProjectState& s) {
    const astro::CorrectionSettings& c = s.corrections;
    // "format" and "version" come first, and ReadProjectJson checks them before reading anything
    // else. Every other key is optional on reading.
    const Json root = {
        {"format", kProjectFormatName},
        {"version", kProjectFormatVersion},
        {"instant",
         {{"year", s.time.year()},
          {"month", s.time.month()},
          {"day", s.time.day()},
          {"hours", s.time.hours()},
          {"minutes", s.time.minutes()},
          {"seconds", s.time.seconds()},
          {"zone", s.time.zone()},
          {"followClock", s.clock.followClock},
          {"autoUpdate", s.clock.autoUpdate},
          {"autoUpdateMinutes", s.clock.autoUpdateMinutes},
          {"stepCount", s.clock.stepCount},
          {"stepUnit", s.clock.stepUnit}}},
        {"place",
         {{"name", s.placeName},
          {"timeZone", s.placeTimeZone},
          {"latitude", s.observer.latitude() * kDeg},
          {"longitude", s.observer.longitude() * kDeg},
          {"height", s.observer.height()},
          {"temperature", s.observer.temperature()},
          {"pressure", s.observer.pressure()}}},
        {"corrections",
         {{"topocentric", c.ApplyTopocentric},
          {"refraction", c.ApplyRefraction},
          {"extinction", c.ApplyExtinction},
          {"precession", c.ApplyPrecession},
          {"nutation", c.ApplyNutation},
          {"properMotion", c.ApplyProperMotion},
          {"lightTime", c.ApplyLightTime},
          {"annualAberration", c.ApplyAnnualAberration},
          {"diurnalAberration", c.ApplyDiurnalAberration}}},
        {"display", {{"azimuthFromNorth", s.display.AzimuthFromNorth}}},
        {"chart", ChartJson(s)},
        {"downloads",
         {{"asteroidCatalogue", s.downloads.asteroidCatalogueUrl},
          {"cometElements", s.downloads.cometElementsUrl},
          {"timeoutSeconds", s.downloads.timeoutSeconds}}},
    };
    // Names typed by the user or read from files may hold invalid UTF-8;
    // JSON gets the replacement character instead.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Refuses, in order: oversized text, invalid or too deeply nested JSON, a wrong format name, and
// an unknown version. It then reads the sections onto the defaults. On any error, only
// result.error is set and the state is left empty.
ProjectReadResult ReadProjectJson(std::string_view text) {
    ProjectReadResult result;
    // Checked before parsing, so a huge text costs no parse time.
    if (text.size() > kLargestProject) {
        result.error = "too large for a project (" + std::to_string(text.size()) + " bytes)";
        return result;
    }
    JsonIn root;
    try {
        // Counted while it is parsed: a text far deeper or with far more
        // values than a project is refused before it costs time.
        size_t values = 0;
        // depth comes from the parser. Throwing length_error aborts the parse at once; it is
        // caught below, apart from the library's own exceptions.
        const JsonIn::parser_callback_t limits = [&values](int depth, JsonIn::parse_event_t,
                                                           JsonIn&) {
            if (depth > kDeepestProject || ++values > kMostProjectValues)
                throw std::length_error("nested too deeply or too many values for a project");
            return true;
        };
        root = JsonIn::parse(text.begin(), text.end(), limits);
    } catch (const JsonIn::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: ...",
        // or a number beyond a double ("out_of_range.406: number overflow").
        std::string what = e.what();
        // Keeps the text after the first "] ", dropping the library's bracketed exception tag.
        if (const size_t at = what.find("] "); at != std::string::npos) what.erase(0, at + 2);
        result.error = "not a valid JSON text: " + what;
        return result;
    } catch (const std::length_error& e) {
        result.error = e.what();
        return result;
    }
    // Comparing a JSON value with the name is false for any non-string, so a "format" that is a
    // number or an object also gives this message.
    if (!root.is_object() || !root.contains("format") || root.at("format") != kProjectFormatName) {
        result.error = "not a Vantor project (no \"format\": \"vantor-project\")";
        return result;
    }
    // A version of 1.0 is refused too, because only integer types pass.
    if (!root.contains("version") || !root.at("version").is_number_integer()) {
        result.error = "version: expected a whole number";
        return result;
    }
    const long long version = root.at("version").get<long long>();
    // Only versions from 1 up to this program's own version are accepted; 0 and any newer number
    // are refused with both numbers in the message.
    if (version < 1 || version > kProjectFormatVersion) {
        result.error = "format version " + std::to_string(version) +
                       " is not known to this program (it reads version " +
                       std::to_string(kProjectFormatVersion) + ")";
        return result;
    }
    ProjectState s = DefaultProject();
    Reader r;
    // The sections are read in this order, and the first error stops the rest, so the message
    // names the earliest faulty key in this order.
    ReadInstant(r, root, s);
    ReadPlace(r, root, s);
    ReadCorrections(r, root, s);
    ReadChart(r, root, s);
    ReadDownloads(r, root, s);
    if (r.Failed()) {
        result.error = r.Error();
        return result;
    }
    // Comes after reading, so the instant stored in the file is still checked but then replaced by
    // the present time.
    if (s.clock.followClock) s.time.SetNow();
    result.state = std::move(s);
    return result;
}

// shell::ReadTextFile is expected to leave errno describing its failure. ENOENT marks a missing
// file, distinct from an unreadable one, and EFBIG marks a file over kLargestProject.
ProjectReadResult LoadProjectFile(const std::filesystem::path& file) {
    ProjectReadResult result;
    std::string reason;
    const auto text = shell::ReadTextFile(file, kLargestProject, reason);
    if (!text) {
        result.fileMissing = errno == ENOENT;
        result.error = errno == EFBIG ? "too large for a project (it " + reason + ")" : reason;
        return result;
    }
    return ReadProjectJson(*text);
}

// Renames the file by appending ".unreadable" and returns the new path, or nullopt when the rename
// fails. As with POSIX rename, an earlier file of that name is replaced.
std::optional<std::filesystem::path> KeepUnreadableAside(const std::filesystem::path& file) {
    std::filesystem::path aside = file;
    aside += ".unreadable";
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) return std::nullopt;
    return aside;
}

// Builds the whole text before touching the disk, so a failed write leaves no half-built text.
// Returns false with a message in error for any failed step.
bool SaveProjectFile(const std::filesystem::path& file, const ProjectState& state,
                     std::string& error) {
    const std::string text = WriteProjectJson(state);
    std::error_code ec;
    // create_directories succeeds without error when the folder already exists; only a real
    // failure sets ec.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        // The directory's own failure, not the missing file it leads to.
        error = "cannot create the folder " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    auto out = shell::BufferedFile::Open(file, shell::FileMode::kReplace, 16384);
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    // A short write count counts as failure. The file is then abandoned rather than closed.
    if (out->WriteLine(text) != static_cast<std::int64_t>(text.size())) {
        error = std::strerror(errno);
        out->Abandon();
        return false;
    }
    // Close is checked as well, and its failure also fails the save.
    if (!out->Close()) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

// XDG_CONFIG_HOME is used only when it is an absolute path; otherwise the path falls back to
// HOME/.config. An empty path is returned when neither is usable, and callers must allow for it.
std::filesystem::path DefaultProjectPath() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return std::filesystem::path(config) / "vantor" / "default.vantor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "vantor" / "default.vantor";
    return {};
}

}  // namespace vantor::gui
