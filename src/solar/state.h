// The solar module's global records, in one place: the series tables,
// loaded once at start-up and read-only afterwards, and the body the
// observer stands on. Everything else of the module is computed from its
// arguments.
#pragma once

#include <array>
#include <optional>

#include "astro/vector.h"
#include "shell/data_error.h"
#include "solar/body_state.h"
#include "solar/physical.h"
#include "solar/series_format.h"

namespace vantor::solar {

struct LoadedSeries {
    std::array<PlanetSeries, kPlanetCount> planets;
    LunarSeries moon;
    bool planetsLoaded = false;
    bool moonLoaded = false;
};

inline LoadedSeries gSeries;

// The body the observer stands on; normally the Earth. Positions for any
// other body are purely geometric (light time only), see solar/positions.h.
inline constinit ObserverBody gObserverBody{ObjectKind::Planet, Index(PlanetIndex::Earth)};

// The body the pipelines stand the observer on for the calling thread:
// gObserverBody unless a computation has put its own in place with
// ObserverBodyForThisThread (see astro::CorrectionsForThisThread).
inline thread_local const ObserverBody* tThreadObserverBody = nullptr;
inline const ObserverBody& ActiveObserverBody() {
    return tThreadObserverBody ? *tThreadObserverBody : gObserverBody;
}
class ObserverBodyForThisThread {
  public:
    explicit ObserverBodyForThisThread(const ObserverBody& body)
        : body_(body), saved_(tThreadObserverBody) {
        tThreadObserverBody = &body_;
    }
    ~ObserverBodyForThisThread() { tThreadObserverBody = saved_; }
    ObserverBodyForThisThread(const ObserverBodyForThisThread&) = delete;
    ObserverBodyForThisThread& operator=(const ObserverBodyForThisThread&) = delete;

  private:
    ObserverBody body_;
    const ObserverBody* saved_;
};

// The chart frame in which the pipelines also give the position angles of
// a body's axis and bright limb (chartPoleAngle, chartBrightLimbAngle).
inline constinit ChartFrame gOrientationFrame = ChartFrame::Equatorial;

// Locators of observer bodies whose modules sit above this one (minor
// bodies) or come later (satellites), indexed by ObjectKind; see
// SetObserverLocator in solar/positions.h.
using ObserverLocatorFunction = std::optional<astro::Vector3> (*)(int index, double centuriesTT);
inline constexpr size_t kObjectKindSlots = 31;
inline std::array<ObserverLocatorFunction, kObjectKindSlots> gObserverLocators{};

// Reads the nine planet files "PROGDIR:Data/DE404/<planet>.de404" in
// PlanetIndex order. The first file that cannot be used is reported and the
// tables stay unloaded.
std::optional<shell::DataFileError> LoadPlanetSeriesFiles();
// Reads "PROGDIR:Data/DE404/moon.de404".
std::optional<shell::DataFileError> LoadLunarSeriesFile();
void FreeLunarSeries();

// Loads whichever of the two is not loaded yet; the usual entry for programs
// that compute positions.
std::optional<shell::DataFileError> LoadSeriesFiles();

}  // namespace vantor::solar
