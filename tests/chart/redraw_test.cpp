// The redraw sequence with a small catalogue of the test's own: the order of
// the layers, the stop requests, the star scan and the zone walk, the
// constellation figures, the status line and the solar-system bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>

#include "astro/angles.h"
#include "catalog/catalogue.h"
#include "catalog/catalogue_fixtures.h"
#include "catalog/star_file.h"
#include "catalog/zone_format.h"
#include "chart/colours.h"
#include "chart/positions.h"
#include "chart/redraw.h"
#include "chart/star_layer.h"
#include "chart/status_line.h"
#include "chart_fixture.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "solar/instant_context.h"
#include "solar/positions.h"
#include "solar/state.h"
#include "support/temp_dir.h"

namespace vantor::chart::test {
namespace {

using vantor::test::Bytes;
using vantor::test::StarRecordBytes;
using vantor::test::TempDir;

constexpr double kDeg = astro::kDegreesToRadians;

struct FixtureStar {
    double ra, dec;  // degrees
    int mag10;
};

// A monitor that counts the polls and asks to stop at poll `stopAt`.
class CountingMonitor final : public RedrawMonitor {
  public:
    explicit CountingMonitor(int stopAt = 0) : stopAt_(stopAt) {}
    bool StopRequested() override { return ++polls == stopAt_; }
    int polls = 0;

  private:
    int stopAt_;
};

class RedrawTest : public ChartTest {
  protected:
    void SetUp() override {
        shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
        if (solar::LoadSeriesFiles()) {
            GTEST_SKIP() << "no generated Data/DE404 in " << VANTOR_BUILD_PROGDIR;
        }
        saved_ = std::exchange(catalog::Catalogue(), catalog::CatalogueTables{});
        // The program directory of the fixture: zone files, when a test
        // writes them, live below it.
        shell::SetProgramDirectory(dir_.Path());
        gStars.style = 0;
        gGrids.grid = GridType::None;
        // Bodies only where a test asks for them.
        gSolarSystem.layerOn = false;
    }
    void TearDown() override {
        catalog::Catalogue() = std::move(saved_);
        shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
    }

    // Stars in catalogue order (their star numbers are 1, 2, ...).
    void UseStars(const std::vector<FixtureStar>& stars) {
        Bytes bytes;
        for (const FixtureStar& s : stars) {
            bytes.Append(StarRecordBytes(s.ra, s.dec, static_cast<int16_t>(s.mag10)));
        }
        const auto path = dir_.Write("Data/stars.data", bytes.data);
        auto opened = catalog::StarFile::Open(path);
        ASSERT_TRUE(opened.file) << opened.error;
        catalog::Catalogue().stars = std::move(opened.file);
        catalog::Catalogue().loaded = true;
    }

    // A zone file of the main family holding `records` in sector `sector`.
    void WriteZoneFile(int zone, int sector,
                       const std::vector<std::pair<FixtureStar, uint32_t>>& records) {
        Bytes body;
        body.Raw("ZSTD");
        for (int s = 0; s < catalog::kSectorCount; ++s) {
            Bytes chunk;
            if (s == sector) {
                for (const auto& [star, index] : records) {
                    chunk.Append(StarRecordBytes(star.ra, star.dec, int16_t(star.mag10)))
                        .U32(index);
                }
            }
            body.Raw("SECT").U32(uint32_t(chunk.Size())).Append(chunk);
        }
        Bytes file;
        file.Raw("FORM").U32(uint32_t(body.Size())).Append(body);
        dir_.Write(
            "Data/Stars/" + std::string(zone < 10 ? "0" : "") + std::to_string(zone) + ".std",
            file.data);
    }

    // A Tycho-2 zone file holding `records` in sector `sector`.
    void WriteTychoFile(int zone, int sector, const std::vector<catalog::TychoRecord>& records) {
        Bytes body;
        body.Raw("TYC2");
        for (int s = 0; s < catalog::kSectorCount; ++s) {
            std::vector<uint8_t> chunk(s == sector ? records.size() * catalog::kTychoRecordSize
                                                   : 0);
            for (size_t i = 0; s == sector && i < records.size(); ++i) {
                catalog::EncodeTychoRecord(records[i],
                                           std::span(chunk).subspan(i * catalog::kTychoRecordSize,
                                                                    catalog::kTychoRecordSize));
            }
            body.Raw("SECT").U32(uint32_t(chunk.size()));
            body.data.insert(body.data.end(), chunk.begin(), chunk.end());
        }
        Bytes file;
        file.Raw("FORM").U32(uint32_t(body.Size())).Append(body);
        dir_.Write(
            "Data/Tycho/" + std::string(zone < 10 ? "0" : "") + std::to_string(zone) + ".tyc2",
            file.data);
    }

    RedrawResult Redraw(int width, int height, RedrawMonitor& monitor) {
        raster_ = std::make_unique<RecordingRaster>(width, height);
        const ChartTarget target{raster_.get(), {0, 0, width, height}, 1.0, 1920, 1080};
        return RedrawChart(target, time_, site_, monitor);
    }
    RedrawResult Redraw(int width = 800, int height = 600) {
        NeverStop never;
        return Redraw(width, height, never);
    }

    void Equatorial(double raDeg, double decDeg, double fieldDeg) {
        gChartMode = ChartMode::Equatorial;
        gChartView.equatorialLongitude = raDeg * kDeg;
        gChartView.equatorialLatitude = decDeg * kDeg;
        gChartView.equatorialField = fieldDeg * kDeg;
    }

    size_t Count(char kind, const std::function<bool(int)>& pen) const {
        return size_t(std::count_if(raster_->log.begin(), raster_->log.end(),
                                    [&](const auto& e) { return e.kind == kind && pen(e.pen); }));
    }
    static bool Ramp(int pen) { return pen >= kRampFirstPen && pen <= kRampLastPen; }
    static bool Body(int pen) {
        return pen >= kBodyFirstPen && pen < kBodyFirstPen + kBodyPenCount;
    }

    TempDir dir_;
    catalog::CatalogueTables saved_;
};

// Stars spread over the sky, all of magnitude `mag10` or brighter.
std::vector<FixtureStar> SpreadStars(int n, int faintest10) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<FixtureStar> stars;
    for (int i = 0; i < n; ++i) {
        stars.push_back({unit(rng) * 360, std::asin(2 * unit(rng) - 1) / kDeg,
                         -10 + (faintest10 + 10) * i / n});
    }
    return stars;
}

TEST_F(RedrawTest, LayersComeInTheirFixedOrder) {
    UseStars(SpreadStars(200, 40));
    catalog::CatalogueTables& c = catalog::Catalogue();
    // A Milky Way of 489 points along the equator, a figure through the
    // three brightest stars, star names for them.
    for (int i = 0; i < 489; ++i)
        c.milkyWay.push_back({(i < 245 ? 5 : -5) * kDeg, i * 0.74 * kDeg});
    c.figures = {{{1, 0}, {2, 0}, {3, 0}}};
    static const std::string names[] = {"One", "Two", "Three"};
    for (uint32_t n = 1; n <= 3; ++n) {
        catalog::NamedStar star;
        star.starNumber = n;
        star.properName = names[n - 1];
        c.named.namedStars.push_back(star);
    }
    gGrids.grid = GridType::Equatorial;
    gConstellations.labels = ConstellationLabels::None;
    gSolarSystem.layerOn = true;
    Equatorial(0, 0, 180);  // the whole sky around the equinox: the Sun and planets near it
    ASSERT_EQ(Redraw(1000, 1000).outcome, RedrawOutcome::Completed);

    const auto first = [&](char kind, const std::function<bool(int)>& pen) {
        const auto it = std::find_if(raster_->log.begin(), raster_->log.end(),
                                     [&](const auto& e) { return e.kind == kind && pen(e.pen); });
        return it == raster_->log.end() ? -1 : int(it - raster_->log.begin());
    };
    const auto is = [](int slot) { return [slot](int pen) { return pen == PalettePen(slot); }; };
    const int milkyWay = first('G', is(kSlotMilkyWay));
    const int pixelStar = first('P', Ramp), discStar = first('D', Ramp);
    const int stars = pixelStar < 0  ? discStar
                      : discStar < 0 ? pixelStar
                                     : std::min(pixelStar, discStar);
    const int figures = first('L', is(kSlotFigures));
    const int starNames = first('T', is(kSlotStarNames));
    const int planetNames = first('T', Body);
    const int grid = first('L', is(kSlotEquatorialGrid));
    const int status = first('T', [](int pen) { return pen == kTextPen; });
    for (const int i : {milkyWay, stars, figures, starNames, planetNames, grid, status}) {
        ASSERT_GE(i, 0) << milkyWay << ' ' << stars << ' ' << figures << ' ' << starNames << ' '
                        << planetNames << ' ' << grid << ' ' << status;
    }
    EXPECT_LT(milkyWay, stars);
    EXPECT_LT(stars, figures);
    EXPECT_LT(figures, starNames);
    EXPECT_LT(starNames, planetNames);
    EXPECT_LT(planetNames, grid);
    EXPECT_LT(grid, status);
    EXPECT_EQ(raster_->clears, 1);
}

// At noon the sky is blue and hides every star; with the daylight setting
// off the same chart is the night chart.
TEST_F(RedrawTest, TheDaySkyIsBlueAndHidesTheStars) {
    UseStars(SpreadStars(200, 40));             // magnitudes −1.0 to 4.0
    time_.SetDateTime(15, 3, 2024, 11, 15, 0);  // the Sun some 40° up at 11° E
    gChartMode = ChartMode::Horizontal;
    gChartView = {};
    ASSERT_EQ(Redraw().outcome, RedrawOutcome::Completed);
    EXPECT_EQ(Count('P', Ramp), 0u);
    EXPECT_EQ(raster_->clears, 2);  // black first, then the day's colour
    const Rgb sky = raster_->ReadPixel(2, 300);
    ASSERT_EQ(raster_->PenAt(2, 300), kBackgroundPen);
    EXPECT_GT(sky.b, 150);
    EXPECT_GT(sky.b, sky.r);

    gSky.daylight = false;
    ASSERT_EQ(Redraw().outcome, RedrawOutcome::Completed);
    EXPECT_GT(Count('P', Ramp), 20u);
    EXPECT_EQ(raster_->clears, 1);
    EXPECT_EQ(raster_->ReadPixel(2, 300), (Rgb{0, 0, 0}));
}

// The Sun, the Moon and the planets name themselves before the stars: a
// star whose name would cover a planet's loses its place, whatever order
// the layers draw in.
TEST_F(RedrawTest, PlanetNamesGoBeforeStarNames) {
    shell::SetProgramDirectory(VANTOR_SOURCE_DIR);
    ASSERT_TRUE(shell::OpenMessageCatalogue());
    shell::SetProgramDirectory(dir_.Path());
    astro::InstantContext instant;
    solar::BuildInstantContext(instant, time_, site_);
    solar::BodyState jupiter;
    ASSERT_TRUE(solar::ComputePlanet(jupiter, solar::PlanetIndex::Jupiter, instant));
    // A bright named star just below Jupiter (0.4° is 8 pixels).
    const double ra = jupiter.rightAscension / kDeg, dec = jupiter.declination / kDeg;
    UseStars({{ra, dec - 0.4, 10}});
    catalog::NamedStar star;
    star.starNumber = 1;
    star.properName = "Blocker";
    catalog::Catalogue().named.namedStars.push_back(star);
    gSolarSystem.layerOn = true;
    gConstellations.labels = ConstellationLabels::None;
    gChartOptions.statusLine = false;
    Equatorial(ra, dec, 30);
    ASSERT_EQ(Redraw().outcome, RedrawOutcome::Completed);
    const auto text = [&](const std::string& name) -> const RecordingRaster::Text* {
        for (const auto& t : raster_->texts)
            if (t.text == name) return &t;
        return nullptr;
    };
    const RecordingRaster::Text* planet = text("Jupiter");
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->pen, kBodyFirstPen + 2 + 4);  // Jupiter's own colour
    // Jupiter takes its first place, below right of its disc ...
    const ChartPosition j = gPositions.planets[4];
    EXPECT_GT(planet->x, j.x);
    EXPECT_GT(planet->top, j.y);
    // ... where the star's name would have gone: the star's name stays off.
    const ChartPosition s = gPositions.stars[0];
    ASSERT_NE(s, kOffChart);
    const int starX = s.x + gPositions.starRadii[0] + 2, starTop = s.y - 5;
    const bool wouldOverlap = starX < planet->x + 42 && planet->x < starX + 42 &&
                              starTop < planet->top + 10 && planet->top < starTop + 10;
    ASSERT_TRUE(wouldOverlap);
    if (const auto* blocker = text("Blocker")) {
        EXPECT_FALSE(blocker->x < planet->x + 42 && planet->x < blocker->x + 42 &&
                     blocker->top < planet->top + 10 && planet->top < blocker->top + 10);
    }
}

// From afar: the bodies and their orbits, no stars; every body a disc, the
// Moon named beside the Earth.
TEST_F(RedrawTest, TheSolarSystemViewShowsTheBodiesAlone) {
    shell::SetProgramDirectory(VANTOR_SOURCE_DIR);
    ASSERT_TRUE(shell::OpenMessageCatalogue());
    shell::SetProgramDirectory(dir_.Path());
    UseStars(SpreadStars(200, 40));
    gSolarSystem.layerOn = true;
    gChartMode = ChartMode::SolarSystem;
    gChartView = {};
    gChartView.spaceField = 170 * kDeg;  // every planet
    // A deep-sky object of an earlier chart is not there to be picked.
    gPositions.ResetDeepSky(4);
    gPositions.SetDeepSky(2, ChartPosition{500, 400});
    ASSERT_EQ(Redraw(1000, 800).outcome, RedrawOutcome::Completed);
    for (const ChartPosition& p : gPositions.stars) EXPECT_FALSE(p.Drawn());
    for (const ChartPosition& p : gPositions.deepSky) EXPECT_FALSE(p.Drawn());
    EXPECT_EQ(Count('P', Ramp), 0u);
    int onChart = 0;
    for (const ChartPosition& p : gPositions.planets) {
        onChart += p.Drawn() && p.x >= 0 && p.y >= 0 && p.x < 1000 && p.y < 800;
    }
    EXPECT_GE(onChart, 8);
    EXPECT_GE(Count('D', [](int pen) { return pen == PalettePen(kSlotPlanets); }),
              static_cast<size_t>(onChart));
    const RecordingRaster::Text* earth = nullptr;
    const RecordingRaster::Text* moon = nullptr;
    for (const auto& t : raster_->texts) {
        if (t.text == "Earth") earth = &t;
        if (t.text == "Moon") moon = &t;
    }
    ASSERT_NE(earth, nullptr);
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(moon->top, earth->top);
    EXPECT_EQ(moon->x, earth->x + 6 * 5 + 6);  // "Earth" is 30 pixels wide here
}

TEST_F(RedrawTest, PollsEvery5000StarsAndBetweenLayers) {
    UseStars(SpreadStars(12000, 50));
    Equatorial(0, 0, 180);
    CountingMonitor count;
    Redraw(400, 300, count);
    // Between layers (after the Milky Way, the deep-sky objects, the stars,
    // the constellations, the bodies and the lines) and after 5,000 and
    // 10,000 star records.
    EXPECT_EQ(count.polls, 8);
}

TEST_F(RedrawTest, AStopRequestAbandonsTheRedrawAtOnce) {
    UseStars(SpreadStars(12000, 50));
    Equatorial(0, 0, 180);
    gGrids.grid = GridType::Equatorial;
    CountingMonitor stopInStars(3);  // at the 5,000th star record
    const RedrawResult r = Redraw(400, 300, stopInStars);
    EXPECT_EQ(r.outcome, RedrawOutcome::Stopped);
    EXPECT_EQ(stopInStars.polls, 3);
    const size_t marks = Count('P', Ramp) + Count('D', Ramp);
    EXPECT_GT(marks, 0u);
    EXPECT_LT(marks, 5000u);
    EXPECT_EQ(Count('L', [](int) { return true; }), 0u);  // no grid
    EXPECT_EQ(Count('T', [](int) { return true; }), 0u);  // no status line
}

TEST_F(RedrawTest, TheScanStopsAtTheFirstStarBeyondTheLimit) {
    gStars.wideFieldLimit = 5;
    UseStars({{1, 1, 49}, {2, 2, 50}, {3, 3, 51}, {4, 4, 30}});
    Equatorial(2, 2, 60);
    Redraw();
    EXPECT_TRUE(gPositions.stars[0].Drawn());
    EXPECT_TRUE(gPositions.stars[1].Drawn());   // 5.0 with the limit 5
    EXPECT_FALSE(gPositions.stars[2].Drawn());  // 5.1 ends the scan
    EXPECT_FALSE(gPositions.stars[3].Drawn());  // so the 3.0 after it is not reached
}

TEST_F(RedrawTest, TwentyDegreesAndLessReadTheZoneFiles) {
    UseStars({{2, 2, 30}});
    Equatorial(2, 2, 20.001);
    Redraw();
    EXPECT_TRUE(gPositions.stars[0].Drawn());  // the catalogue scan
    Equatorial(2, 2, 20);
    Redraw();
    EXPECT_FALSE(gPositions.stars[0].Drawn());  // no zone files: no stars

    // Zone 18 (0° to 5°), sector 0 (0° to 5° in right ascension): the
    // records carry their catalogue index; the sector stops at the first
    // record beyond the narrow-field limit.
    gStars.narrowFieldLimit = 9;
    WriteZoneFile(18, 0, {{{2, 2, 30}, 0}, {{3, 1, 90}, 7}, {{1, 3, 91}, 8}, {{4, 4, 50}, 9}});
    Redraw();
    EXPECT_TRUE(gPositions.stars[0].Drawn());
    ASSERT_GE(gPositions.stars.size(), 1u);
    // Indexes beyond the catalogue's length draw but keep no position.
    EXPECT_EQ(Count('P', Ramp), 2u);
}

TEST_F(RedrawTest, ZoneWalkCoversTheCornersOfAWideChart) {
    // A 16:9 chart of 20°: its corners lie 20.4° from the centre, beyond
    // the 15° window of 0.75 F.
    gStars.narrowFieldLimit = 9;
    UseStars({{0, 0, 30}});
    WriteZoneFile(18, 3, {{{17.2, 4.6, 30}, 0}});  // 17.8° from (0°, 0°), in a corner
    Equatorial(0, 0, 20);
    Redraw(1920, 1080);
    EXPECT_TRUE(gPositions.stars[0].Drawn());
}

TEST_F(RedrawTest, TychoStarsForNarrowFields) {
    UseStars({{2, 2, 30}});
    gStars.tychoCatalogue = true;
    gStars.style = 2;  // spectral pens for stars with a colour
    const auto tycho = [](double ra, double dec, int mag10, int colour10, bool measured,
                          catalog::StarNumber mainStar) {
        catalog::TychoRecord r;
        r.rightAscension = float(ra * kDeg);
        r.declination = float(dec * kDeg);
        r.mag10 = int16_t(mag10);
        r.colourIndex10 = int16_t(colour10);
        r.colourMeasured = measured;
        r.mainStar = mainStar;
        return r;
    };
    WriteTychoFile(18, 0,
                   {tycho(2, 2, 30, 0, false, 1),         // the main catalogue's star: drawn there
                    tycho(1, 1, 100, 12, true, 0),        // B−V 1.2: class K
                    tycho(3, 3, 110, 0, false, 0),        // no colour: the ramp
                    tycho(4, 4, 161, -5, true, 0),        // beyond the extended limit 16
                    tycho(4.5, 4.5, 120, -5, true, 0)});  // after it: not reached
    Equatorial(2, 2, 30);
    Redraw();
    EXPECT_EQ(Count('P', [](int pen) { return pen == kSpectralFirstPen + 5; }), 1u);
    EXPECT_EQ(Count('P', Ramp), 2u);  // the main star (scan) and the colourless one
    EXPECT_EQ(Count('P', [](int pen) { return pen == kSpectralFirstPen; }), 0u);
    // Wider than the extended field: no Tycho-2 stars.
    Equatorial(2, 2, 31);
    Redraw();
    EXPECT_EQ(Count('P', Ramp), 1u);
    EXPECT_EQ(Count('P', [](int pen) { return pen == kSpectralFirstPen + 5; }), 0u);
}

TEST_F(RedrawTest, FiguresBreakWhereAVertexStarIsNotDrawn) {
    gStars.wideFieldLimit = 5;
    UseStars({{10, 10, 20}, {12, 11, 30}, {11, 14, 60}});  // star 3 is beyond the limit
    catalog::CatalogueTables& c = catalog::Catalogue();
    c.figures = {{{1, 0}, {3, 0}, {2, 0}}, {{1, 0}, {2, 0}}};
    Equatorial(11, 11, 30);
    Redraw();
    EXPECT_FALSE(gPositions.stars[2].Drawn());
    EXPECT_EQ(Count('L', [](int pen) { return pen == PalettePen(kSlotFigures); }), 1u);
    // A constellation whose figure setting is off draws no segment.
    gConstellations.figureOn[0] = false;
    Redraw();
    EXPECT_EQ(Count('L', [](int pen) { return pen == PalettePen(kSlotFigures); }), 0u);
}

TEST_F(RedrawTest, FigureLinesStopShortOfTheStars) {
    gStars.style = 1;  // discs
    UseStars({{10, 10, 0}, {14, 10, 0}});
    catalog::Catalogue().figures = {{{1, 0}, {2, 0}}};
    Equatorial(12, 10, 30);
    Redraw();
    const auto& lines = raster_->lines;
    const auto figure = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
        return l.pen == PalettePen(kSlotFigures);
    });
    ASSERT_NE(figure, lines.end());
    const ChartPosition a = gPositions.stars[0], b = gPositions.stars[1];
    const int radius = gPositions.starRadii[0];
    EXPECT_GT(radius, 0);
    EXPECT_GT(std::hypot(figure->x0 - a.x, figure->y0 - a.y), radius);
    EXPECT_GT(std::hypot(figure->x1 - b.x, figure->y1 - b.y), radius);
}

TEST_F(RedrawTest, StatusLineShowsTheInstant) {
    shell::SetProgramDirectory(VANTOR_SOURCE_DIR);
    ASSERT_TRUE(shell::OpenMessageCatalogue());
    astro::CivilTime t;
    t.SetZone(1.0);
    t.SetDateTime(15, 3, 2024, 21, 30, 5);
    EXPECT_EQ(StatusLineText(t, std::nullopt),
              "Friday 15.03.2024  UT 20:30:05  Local time 21:30:05");
    EXPECT_EQ(StatusLineText(t, 2.5 * astro::kPi / 12),
              "Friday 15.03.2024  UT 20:30:05  Local time 21:30:05  LST 02:30:00.0\"");
    shell::CloseMessageCatalogue();
}

TEST_F(RedrawTest, NothingToDrawStillGivesAStatusLine) {
    Equatorial(0, 0, 180);
    gSolarSystem.layerOn = false;
    gGrids.equatorLine = gGrids.eclipticLine = gGrids.horizonLine = false;
    ASSERT_EQ(Redraw().outcome, RedrawOutcome::Completed);
    ASSERT_EQ(raster_->texts.size(), 1u);
    EXPECT_EQ(raster_->texts[0].pen, kTextPen);
    EXPECT_EQ(FindNearestObject(gPositions, {}, 10, 10).index, -1);
}

TEST_F(RedrawTest, InvertedChartIsInvertedOnce) {
    Equatorial(0, 0, 180);
    gColours.inverted = true;
    Redraw();
    EXPECT_EQ(raster_->inversions, 1);
}

TEST_F(RedrawTest, MagnitudeLimitDropsFaintPlanetsButNeverTheSun) {
    gSolarSystem.layerOn = true;
    // 2024-03-15: the Sun, Uranus and Neptune within 60° of the equinox.
    Equatorial(0, 0, 180);
    gSolarSystem.magnitudeLimit = 3;
    Redraw();
    EXPECT_EQ(gPositions.planets[6], kOffChart);  // Uranus
    EXPECT_EQ(gPositions.planets[7], kOffChart);  // Neptune
    EXPECT_NE(gPositions.sun, kOffChart);
    EXPECT_NE(gPositions.planets[4], kOffChart);  // Jupiter, magnitude −2
    gSolarSystem.magnitudeLimit = 30;
    Redraw();
    EXPECT_NE(gPositions.planets[6], kOffChart);
    EXPECT_NE(gPositions.planets[7], kOffChart);
}

TEST_F(RedrawTest, AnObserverOnJupiterDoesNotSeeJupiter) {
    gSolarSystem.layerOn = true;
    solar::gObserverBody = {solar::ObjectKind::Planet, 4};
    Equatorial(0, 0, 180);
    Redraw();
    solar::gObserverBody = solar::kObserverOnEarth;
    EXPECT_EQ(gPositions.planets[4], kOffChart);
    int seen = 0;
    for (const ChartPosition& p : gPositions.planets) seen += p != kOffChart;
    EXPECT_GT(seen, 2);
}

TEST_F(RedrawTest, ForAnObserverOnMarsBothSkyModesAreTheEclipticChart) {
    gSolarSystem.layerOn = true;
    solar::gObserverBody = {solar::ObjectKind::Planet, 3};
    gChartMode = ChartMode::Equatorial;
    gChartView.eclipticField = astro::kPi;
    Redraw();
    const ChartPosition equatorialJupiter = gPositions.planets[4];
    gChartMode = ChartMode::Horizontal;
    Redraw();
    solar::gObserverBody = solar::kObserverOnEarth;
    EXPECT_NE(equatorialJupiter, kOffChart);
    EXPECT_EQ(gPositions.planets[4], equatorialJupiter);
}

TEST_F(RedrawTest, TheMoonIsDrawnAfterThePlanetsItIsNearer) {
    gSolarSystem.layerOn = true;
    gSolarSystem.labels = false;
    Equatorial(0, 0, 180);
    Redraw();
    ASSERT_NE(gPositions.moon, kOffChart);
    const auto& log = raster_->log;
    const auto moon = std::find_if(log.begin(), log.end(), [](const auto& e) {
        return e.pen == PalettePen(kSlotMoon) && (e.kind == 'D' || e.kind == 'P');
    });
    ASSERT_NE(moon, log.end());
    const auto lastBody = std::find_if(log.rbegin(), log.rend(), [](const auto& e) {
        return Body(e.pen) && (e.kind == 'D' || e.kind == 'P');
    });
    ASSERT_NE(lastBody, log.rend());
    EXPECT_LT(lastBody.base() - log.begin() - 1, moon - log.begin());
}

TEST_F(RedrawTest, APlanetBecomesADiscAboveFivePixels) {
    gSolarSystem.layerOn = true;
    gSolarSystem.labels = false;
    // Jupiter's apparent place and diameter for the fixture's instant.
    astro::InstantContext instant;
    solar::BuildInstantContext(instant, time_, site_);
    solar::BodyState jupiter;
    ASSERT_TRUE(solar::ComputePlanet(jupiter, solar::PlanetIndex::Jupiter, instant));
    ASSERT_GT(jupiter.equatorialDiameter, 0);
    const auto discs = [&] {
        return Count('D', [](int pen) { return pen == PalettePen(kSlotPlanets); });
    };
    for (const double radius : {4.0, 6.0}) {
        // A disc of radius D·S pixels on a chart 600 high: F = D · 300 / r.
        Equatorial(jupiter.rightAscension / kDeg, jupiter.declination / kDeg,
                   jupiter.equatorialDiameter * 300 / radius / kDeg);
        Redraw(800, 600);
        EXPECT_EQ(discs(), radius > 5 ? 1u : 0u) << radius;
        EXPECT_EQ(gPositions.planets[4], (ChartPosition{400, 300})) << radius;
    }
}

}  // namespace
}  // namespace vantor::chart::test

namespace vantor::chart::test {
namespace {

constexpr double kD = astro::kDegreesToRadians;

TEST(SectorOverlaps, WindowAndSectors) {
    // The window of ±7.5° around RA 2.5°: sectors 0 and 1 and the last one
    // across 0h, but not sector 3.
    const auto overlaps = [](double ra, double dec, double w, int sector) {
        return SectorOverlaps(ra * kD, dec * kD, w * kD, sector * 5 * kD, (sector + 1) * 5 * kD);
    };
    EXPECT_TRUE(overlaps(2.5, 0, 7.5, 0));
    EXPECT_TRUE(overlaps(2.5, 0, 7.5, 1));
    EXPECT_TRUE(overlaps(2.5, 0, 7.5, 71));
    EXPECT_FALSE(overlaps(2.5, 0, 7.5, 3));
    EXPECT_FALSE(overlaps(2.5, 0, 7.5, 36));
    // A wide window covers a sector from both sides.
    EXPECT_TRUE(overlaps(100, 0, 20, 20));
    // At high declination the sectors are narrow on the sky.
    EXPECT_TRUE(overlaps(0, 80, 5, 5));
    EXPECT_FALSE(overlaps(0, 80, 5, 36));
    // A window that reaches the pole takes every sector.
    EXPECT_TRUE(overlaps(0, 86, 5, 36));
    EXPECT_TRUE(overlaps(0, -88, 3, 50));
}

}  // namespace
}  // namespace vantor::chart::test
