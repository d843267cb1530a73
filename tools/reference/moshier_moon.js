// Reference values of the lunar series, for tests/solar/series_evaluation_test.cpp.
//
// Runs S. Moshier's own evaluator of the DE404 lunar tables as the npm
// package "ephemeris" (3.2.1) carries it (gplan.moon: multiple-angle tables,
// its own code path) and prints the geocentric Moon, mean ecliptic and
// equinox of date: distance (AU), latitude and longitude (degrees).
//
// Run with the package unpacked by vantor-datagen (or by `npm pack ephemeris@3.2.1`):
//   node tools/reference/moshier_moon.js ~/.cache/vantor/sources/npm-ephemeris-3.2.1/package
const path = require('path')
const root = process.argv[2]
const gplan = require(path.join(root, 'src/astronomy/moshier/gplan.js'))

const days = [2451545.0, 2460000.5, 2415020.0, 2488070.0, 1721057.5, 625000.5, 2816787.5]
for (const julian of days) {
  const pol = {}
  gplan.moon({ julian }, {}, pol)
  let lon = pol.longitude * 180 / Math.PI
  while (lon < 0) lon += 360
  while (lon >= 360) lon -= 360
  console.log(`    {${julian.toFixed(1)}, ${pol.distance.toFixed(12)}, ${(pol.latitude * 180 / Math.PI).toFixed(10)}, ${lon.toFixed(10)}},`)
}
