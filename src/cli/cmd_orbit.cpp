// vantor-cli orbit: the heliocentric position and velocity of a body given by
// osculating elements (ecliptic and equinox J2000) at an instant in TT, by
// the same two-body motion that places asteroids and comets.
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "astro/angles.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "minor/orbital_motion.h"

namespace vantor::cli {
namespace {

// The elements come in one of two forms: asteroid form (--epoch, --mean-anomaly, --a) or comet
// form (--perihelion-jd, --q); --e, --i, --node, --peri and --at-tt are needed in both.
constexpr OptionSpec kOptions[] = {
    {"epoch", true, "JD  epoch of the elements (TT), with --mean-anomaly and --a"},
    {"mean-anomaly", true, "DEG  mean anomaly at the epoch"},
    {"a", true, "AU  semi-major axis (negative or positive for e > 1)"},
    {"perihelion-jd", true, "JD  time of perihelion passage (TT), with --q"},
    {"q", true, "AU  perihelion distance"},
    {"e", true, "E  eccentricity"},
    {"i", true, "DEG  inclination"},
    {"node", true, "DEG  longitude of the ascending node"},
    {"peri", true, "DEG  argument of perihelion"},
    {"at-tt", true, "JD  the instant (TT)"},
    {"json", false, "machine-readable output"},
};

// Number without a default yields an optional value; a missing option becomes a usage error that
// names it, for example "orbit: --e is required".
double Required(const ParsedArguments& args, std::string_view name) {
    const auto value = args.Number(name);
    if (!value) throw UsageError("orbit: --" + std::string(name) + " is required");
    return *value;
}

minor::OrbitalElements ElementsFromOptions(const ParsedArguments& args) {
    // The form is chosen by which options appear: any one of the asteroid options selects asteroid
    // form, any comet option selects comet form, and both or neither is an error, so --epoch
    // together with --q fails.
    const bool asteroidForm = args.Has("epoch") || args.Has("mean-anomaly") || args.Has("a");
    const bool cometForm = args.Has("perihelion-jd") || args.Has("q");
    if (asteroidForm == cometForm) {
        throw UsageError(
            "orbit: give either --epoch, --mean-anomaly and --a, or --perihelion-jd and --q");
    }
    minor::OrbitalElements el;
    // timeOrigin and distance are shared fields whose meaning depends on the form: epoch and
    // semi-major axis for asteroids, perihelion time and perihelion distance for comets.
    if (asteroidForm) {
        el.form = minor::OrbitForm::Asteroid;
        el.timeOrigin = Required(args, "epoch");
        // Angles are converted from degrees to radians here; distances stay in AU and times in
        // Julian days.
        el.meanAnomaly = Required(args, "mean-anomaly") * astro::kDegreesToRadians;
        el.distance = Required(args, "a");
    } else {
        el.form = minor::OrbitForm::Comet;
        el.timeOrigin = Required(args, "perihelion-jd");
        el.distance = Required(args, "q");
    }
    el.eccentricity = Required(args, "e");
    el.inclination = Required(args, "i") * astro::kDegreesToRadians;
    el.ascendingNode = Required(args, "node") * astro::kDegreesToRadians;
    el.argPerihelion = Required(args, "peri") * astro::kDegreesToRadians;
    // CheckElements rejects combinations that cannot describe an orbit, and its fault text goes
    // into the usage error.
    if (const auto fault = minor::CheckElements(el); fault != minor::ElementsFault::None) {
        throw UsageError(std::string("orbit: impossible elements: ") + minor::FaultText(fault));
    }
    return el;
}

int RunOrbit(const ParsedArguments& args) {
    // The command takes no positional words; the first unexpected one is named in the error.
    if (!args.Positionals().empty()) {
        throw UsageError("orbit: unexpected argument \"" + args.Positionals().front() + "\"");
    }
    const minor::OrbitalElements el = ElementsFromOptions(args);
    // The instant is read only after the elements are checked, so errors in the elements are
    // reported first.
    const double at = Required(args, "at-tt");
    const auto orbit = minor::PreparedOrbit::Prepare(el);
    // The state holds the heliocentric position in AU and the velocity in AU per day, as the JSON
    // keys below name them.
    const minor::OrbitState s = orbit->StateAt(at);
    // r is the length of the position vector, that is the distance from the Sun.
    const double r = astro::Length(s.position);
    if (args.Has("json")) {
        const nlohmann::json out = {
            {"jd_tt", at},
            {"x_au", s.position.x},
            {"y_au", s.position.y},
            {"z_au", s.position.z},
            {"vx_au_d", s.velocity.x},
            {"vy_au_d", s.velocity.y},
            {"vz_au_d", s.velocity.z},
            {"r_au", r},
        };
        PrintJson(out);
        return 0;
    }
    char text[256];
    // Signed fixed notation with twelve decimals keeps the three components aligned in columns.
    std::snprintf(text, sizeof text,
                  "Heliocentric, ecliptic and equinox J2000, JD %.6f TT\n"
                  "Position (AU)       %+.12f %+.12f %+.12f\n"
                  "Velocity (AU/day)   %+.12f %+.12f %+.12f\n"
                  "Distance (AU)       %.12f\n",
                  at, s.position.x, s.position.y, s.position.z, s.velocity.x, s.velocity.y,
                  s.velocity.z, r);
    std::cout << text;
    return 0;
}

}  // namespace

extern const Command kOrbitCommand{
    "orbit", "heliocentric position and velocity from osculating elements at a TT instant",
    kOptions, RunOrbit};

}  // namespace vantor::cli
