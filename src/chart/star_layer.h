// The star layer: the stars of the main catalogue as dots and discs sized
// and shaded by their magnitude relative to m0, from the magnitude-sorted
// catalogue for wide fields and from the zone files for fields of 20° or
// less; their chart positions go to the star position cache for labels,
// constellation figures and hit-testing. Also the star labels.
#pragma once

#include <cstddef>
#include <vector>

#include "astro/vector.h"
#include "catalog/star_record.h"
#include "chart/context.h"
#include "chart/projection.h"

namespace vantor::chart {

// The field at and below which the zone files are read.
inline constexpr double kZoneFileField = 0.3490658503988659;  // 20°
// Below this field every star takes the full reduction.
inline constexpr double kPrecisePathField = 0.017453292519943295;  // 1°

// The faintest magnitude the star layer draws in this chart: the
// wide-field limit above 20° and the narrow-field one below, or in the
// graded style a limit that moves gradually from the wide-field limit at
// 60° to the narrow-field one at 5°; never fainter than the sky lets
// through.
double StarMagnitudeLimit(const ChartContext& ctx);
// The faintest magnitude any star layer draws in this chart: the limit
// above, or in fields the extended catalogues cover their limit when it is
// fainter; never fainter than the sky lets through. Point-like bodies
// (satellites, asteroids, comets) are drawn as far as the stars around them.
double FieldMagnitudeLimit(const ChartContext& ctx);
// The same limit in tenths, as catalogue magnitudes are compared.
int MagnitudeLimit10(double limit);

// Whether stars take the full reduction (narrow fields, the refracted
// horizontal chart, the solar-system view) rather than the star frame.
bool UsesPrecisePath(const ChartContext& ctx);

// The chart position of a catalogue star, with its magnitude after
// extinction.
struct StarPlacement {
    Projection at;
    double magnitude = 0.0;
};
StarPlacement PlaceStar(const ChartContext& ctx, const catalog::StarRecord& star, bool precise);

// The catalogue direction of a star at the chart's instant: moved by its
// proper motion when that is applied (observers on the Earth only); not
// of unit length.
astro::Vector3 MovedDirection(const ChartContext& ctx, const catalog::StarRecord& star);

// Draws the layer (only when stars are on); false when the redraw is to
// stop or the catalogue cannot be read.
bool DrawStarLayer(const ChartContext& ctx);

// The extended catalogues (on-line guide stars, GSC, UCAC, Tycho-2), each
// when it is on and the field is at most the extended field; false when the
// redraw is to stop.
bool DrawExtendedCatalogues(const ChartContext& ctx);

// Whether a right-ascension sector [a, b] overlaps the window of half-width
// w around (α, δ); a window that reaches a pole overlaps every sector.
bool SectorOverlaps(double rightAscension, double declination, double halfWidth, double a,
                    double b);

// The half-width of the sky window the zone walk reads: 0.75 F, or more
// when the chart's corners lie farther from the centre (wide charts).
double ZoneWindowHalfWidth(const ChartContext& ctx, double factor);

// The faintest star whose proper name is labelled when only the names in
// common use are: magnitude 3.5 down to fields of 40°, then fainter as
// the field narrows (half the reference magnitude's gain): 4.4 at 20°, 7
// at 2°.
double CommonNameLimit(const ChartContext& ctx);

// The star labels: proper names, Bayer letters or Flamsteed numbers beside
// the named stars that were drawn.
void DrawStarLabels(const ChartContext& ctx);

}  // namespace vantor::chart
