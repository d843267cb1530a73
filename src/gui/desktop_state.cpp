/*
 * Resets the global observer and place name to DefaultPlace, converting its degrees to radians;
 * other observer fields keep a newly constructed Observer's values.
 */
#include "gui/desktop_state.h"

#include "astro/angles.h"

namespace vantor::gui {

void ResetObserverToDefaultPlace() {
    astro::Observer site;
    astro::SetObserverLatitude(site, DefaultPlace::kLatitudeDegrees * astro::kDegreesToRadians);
    astro::SetObserverLongitude(site, DefaultPlace::kLongitudeDegrees * astro::kDegreesToRadians);
    astro::SetObserverHeight(site, DefaultPlace::kHeightMetres);
    gMainObserver = site;
    gPlaceName = DefaultPlace::kName;
}

}  // namespace vantor::gui
