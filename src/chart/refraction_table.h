// Atmospheric refraction for the fast paths of a redraw: the apparent minus
// the true altitude, tabulated against the sine of the true altitude for the
// site's temperature and pressure and interpolated linearly, so that
// thousands of stars and line samples neither solve the refraction equation
// nor take an arcsine each. The table agrees with astro::ApparentAltitude
// to a fraction of an arcsecond (apart from the formula's own step where
// the apparent altitude crosses 15°).
#pragma once

#include <vector>

namespace vantor::chart {

class RefractionTable {
  public:
    RefractionTable(double temperature, double pressure);

    double temperature() const { return temperature_; }
    double pressure() const { return pressure_; }
    // The refraction to add to a true altitude (radians); 0 at and below −5°.
    double AtTrueAltitude(double altitude) const;
    // The same for the sine of the true altitude.
    double AtSineOfTrueAltitude(double sine) const;

  private:
    double temperature_;
    double pressure_;
    std::vector<double> values_;
};

// The table for a site's weather, kept between redraws while the weather
// stays the same.
const RefractionTable& RefractionTableFor(double temperature, double pressure);

}  // namespace vantor::chart
