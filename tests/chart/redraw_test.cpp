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
#include "astro/precession.h"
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
#include "solar/satellites.h"
#include "solar/state.h"
#include "support/data_tree.h"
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
        VANTOR_NEEDS_DATA_FILE("Data/DE404/moon.de404");
        shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
        // Series that are there must load: a reader fault is a failure.
        if (const auto error = solar::LoadSeriesFiles())
            FAIL() << error->Message() << ": " << error->detail;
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
    // A deep-sky object of magnitude 4 by the pole: hidden by day as well.
    catalog::Catalogue().deepSky.records = {vantor::test::DeepSkyFixture(30, 89, {"NGC 9998"}, 40)};
    gChartMode = ChartMode::Horizontal;
    gChartView = {};
    ASSERT_EQ(Redraw().outcome, RedrawOutcome::Completed);
    EXPECT_EQ(Count('P', Ramp), 0u);
    EXPECT_FALSE(gPositions.deepSky.at(0).Drawn());
    EXPECT_EQ(raster_->clears, 2);  // black first, then the day's colour
    const Rgb sky = raster_->ReadPixel(2, 300);
    ASSERT_EQ(raster_->PenAt(2, 300), kBackgroundPen);
    EXPECT_GT(sky.b, 150);
    EXPECT_GT(sky.b, sky.r);

    gSky.daylight = false;
    ASSERT_EQ(Redraw().outcome, RedrawOutcome::Completed);
    EXPECT_GT(Count('P', Ramp), 20u);
    EXPECT_TRUE(gPositions.deepSky.at(0).Drawn());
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

// A deep-sky object right beside Jupiter: the planet keeps its first place,
// below right of its disc, and the object's designation gives way.
TEST_F(RedrawTest, PlanetNamesGoBeforeDeepSkyDesignations) {
    shell::SetProgramDirectory(VANTOR_SOURCE_DIR);
    ASSERT_TRUE(shell::OpenMessageCatalogue());
    shell::SetProgramDirectory(dir_.Path());
    astro::InstantContext instant;
    solar::BuildInstantContext(instant, time_, site_);
    solar::BodyState jupiter;
    ASSERT_TRUE(solar::ComputePlanet(jupiter, solar::PlanetIndex::Jupiter, instant));
    const double ra = jupiter.rightAscension / kDeg, dec = jupiter.declination / kDeg;
    UseStars({{ra + 5, dec + 5, 60}});
    catalog::Catalogue().deepSky.records = {
        vantor::test::DeepSkyFixture(ra, dec - 0.05, {"NGC 9999"}, 80)};
    const DeepSkySettings deepSky = gDeepSky;
    gDeepSky = DeepSkySettings{};
    gSolarSystem.layerOn = true;
    gConstellations.labels = ConstellationLabels::None;
    gChartOptions.statusLine = false;
    Equatorial(ra, dec, 30);
    const RedrawOutcome outcome = Redraw().outcome;
    gDeepSky = deepSky;
    ASSERT_EQ(outcome, RedrawOutcome::Completed);
    ASSERT_TRUE(gPositions.deepSky.at(0).Drawn());
    const RecordingRaster::Text* planet = nullptr;
    const RecordingRaster::Text* object = nullptr;
    for (const auto& t : raster_->texts) {
        if (t.text == "Jupiter") planet = &t;
        if (t.text == "NGC 9999") object = &t;
    }
    ASSERT_NE(planet, nullptr);
    const ChartPosition j = gPositions.planets[4];
    EXPECT_GT(planet->x, j.x);
    EXPECT_GT(planet->top, j.y);
    if (object) {
        EXPECT_FALSE(object->x < planet->x + 42 && planet->x < object->x + 50 &&
                     object->top < planet->top + 10 && planet->top < object->top + 10);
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

// The satellite files of the build's data tree, loaded once; false when
// the tree has none.
bool LoadBuildSatellites() {
    if (solar::SatelliteFilesLoaded()) return true;
    if (!std::filesystem::exists(std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data/saturn.data"))
        return false;
    const std::filesystem::path fixture = shell::ProgramDirectory();
    shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
    const auto error = solar::LoadSatelliteFiles();
    shell::SetProgramDirectory(fixture);
    EXPECT_FALSE(error.has_value()) << "the build's satellite files do not load";
    return !error;
}

class SatelliteRedrawTest : public RedrawTest {
  protected:
    void SetUp() override {
        RedrawTest::SetUp();
        if (IsSkipped()) return;
        if (!LoadBuildSatellites()) VANTOR_SKIP_WITHOUT_DATA("no generated satellite files");
        gSolarSystem.layerOn = true;
        gSolarSystem.moonAndSatellites = true;
        gSolarSystem.labels = false;
        solar::BuildInstantContext(instant_, time_, site_);
    }
    void TearDown() override {
        solar::gObserverBody = solar::kObserverOnEarth;
        RedrawTest::TearDown();
    }
    void CentreOn(solar::PlanetIndex planet, double fieldDeg) {
        solar::BodyState state;
        ASSERT_TRUE(solar::ComputePlanet(state, planet, instant_));
        Equatorial(state.rightAscension / kDeg, state.declination / kDeg, fieldDeg);
    }
    ChartPosition Satellite(int planet, int index) const {
        return gPositions.satellites[size_t(planet - 3)][size_t(index)];
    }
};

// Jupiter's satellites are placed from Jupiter's state even when Jupiter
// itself is not drawn: switched off, or too faint for the layer's limit
// (only as a test: Jupiter is brighter than its satellites).
TEST_F(SatelliteRedrawTest, SatellitesDoNotNeedTheirPlanetDrawn) {
    CentreOn(solar::PlanetIndex::Jupiter, 0.3);
    Redraw();
    const ChartPosition io = Satellite(4, 0), callisto = Satellite(4, 3);
    ASSERT_NE(io, kOffChart);
    ASSERT_NE(callisto, kOffChart);
    gSolarSystem.showPlanet[4] = false;
    Redraw();
    EXPECT_EQ(gPositions.planets[4], kOffChart);
    EXPECT_EQ(Satellite(4, 0), io);
    EXPECT_EQ(Satellite(4, 3), callisto);
}

// Standing on Jupiter, Io is where its offset from Jupiter's centre points
// (the J2000 ecliptic chart); a planet record left empty would put it
// beside the Sun.
TEST_F(SatelliteRedrawTest, FromJupiterIoIsWhereItsOffsetPoints) {
    const auto offset = solar::SatelliteOffset(4, 0, instant_.julianDayTT);
    ASSERT_TRUE(offset.has_value());
    const astro::SphericalTriple ecliptic =
        astro::SphericalFromRectangular(astro::RotateAboutX(*offset, -astro::MeanObliquity(0.0)));
    solar::gObserverBody = {solar::ObjectKind::Planet, 4};
    gChartMode = ChartMode::Equatorial;
    gChartView.eclipticLongitude = ecliptic.longitude;
    gChartView.eclipticLatitude = ecliptic.latitude;
    gChartView.eclipticField = 10 * kDeg;
    Redraw(800, 600);
    EXPECT_EQ(gPositions.planets[4], kOffChart);
    const ChartPosition io = Satellite(4, 0);
    ASSERT_NE(io, kOffChart);
    EXPECT_NEAR(io.x, 400, 2);
    EXPECT_NEAR(io.y, 300, 2);
}

// At a field of 30′ the reference magnitude is 12.5: without a limit even
// Pan (magnitude 20) would be a clear mark. Satellites stop at the
// faintest star of the chart: the main catalogue's 10th magnitude, or the
// extended catalogues' 16th.
TEST_F(SatelliteRedrawTest, SatellitesStopAtTheFaintestStar) {
    CentreOn(solar::PlanetIndex::Saturn, 0.5);
    solar::BodyState saturn;
    ASSERT_TRUE(solar::ComputePlanet(saturn, solar::PlanetIndex::Saturn, instant_));
    for (const int limit : {10, 16}) {
        gStars.narrowFieldLimit = 10;
        gStars.extendedLimit = limit;
        Redraw();
        int drawn = 0, left = 0;
        for (int i = 0; i < solar::PlanetSatelliteCount(5); ++i) {
            if (i == 8) continue;  // Phoebe may lie beyond the field
            solar::BodyState moon;
            ASSERT_TRUE(solar::ComputeSatellite(moon, 5, i, saturn, instant_));
            const bool shown = Satellite(5, i) != kOffChart;
            EXPECT_EQ(shown, moon.magnitude <= limit)
                << "satellite " << i << " of magnitude " << moon.magnitude << ", limit " << limit;
            (shown ? drawn : left)++;
        }
        EXPECT_GE(drawn, limit == 10 ? 1 : 7) << limit;
        EXPECT_GE(left, limit == 10 ? 10 : 6) << limit;
    }
}

// Named stars for the label tests, all in constellation 0 ("Andromeda"):
// star 1 has every name, star 2 a Bayer letter and a Flamsteed number,
// star 3 only a Flamsteed number.
void UseNamedStars() {
    catalog::NamedStarTables& named = catalog::Catalogue().named;
    named.namedStars = {
        {0, 1, "21", "\x88", "Alpheratz", std::nullopt, std::nullopt, "21 \x88 Alpheratz"},
        {0, 2, "43", "\x89", std::nullopt, std::nullopt, std::nullopt, "43 \x89 "},
        {0, 3, "31", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "31 "},
    };
    named.constellations[0] = {"Andromeda", "Andromeda (en)", "And", true, 0, 2};
}

std::vector<std::string> TextsInPen(const RecordingRaster& raster, int pen) {
    std::vector<std::string> texts;
    for (const auto& t : raster.texts) {
        if (t.pen == pen) texts.push_back(t.text);
    }
    return texts;
}

struct LabelChoice {
    const char* name;
    bool proper, bayer, flamsteed;
    std::vector<std::string> labels;  // of stars 1, 2, 3 in order
};

class StarLabels : public RedrawTest, public ::testing::WithParamInterface<LabelChoice> {};

// A star is labelled by the first name it has among those switched on:
// proper name, then Bayer letter, then Flamsteed number.
TEST_P(StarLabels, TakeTheFirstNameSwitchedOn) {
    UseStars({{10, 10, 10}, {12, 11, 20}, {11, 13, 30}});
    UseNamedStars();
    gConstellations.labels = ConstellationLabels::None;
    gStars.properNames = GetParam().proper;
    gStars.bayerLetters = GetParam().bayer;
    gStars.flamsteedNumbers = GetParam().flamsteed;
    Equatorial(11, 11, 30);
    Redraw();
    EXPECT_EQ(TextsInPen(*raster_, PalettePen(kSlotStarNames)), GetParam().labels);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, StarLabels,
    ::testing::Values(LabelChoice{"all", true, true, true, {"Alpheratz", "\x89", "31"}},
                      LabelChoice{"no_proper_names", false, true, true, {"\x88", "\x89", "31"}},
                      LabelChoice{"flamsteed_only", false, false, true, {"21", "43", "31"}},
                      LabelChoice{"proper_names_only", true, false, false, {"Alpheratz"}},
                      LabelChoice{"none", false, false, false, {}}),
    [](const ::testing::TestParamInfo<LabelChoice>& info) { return info.param.name; });

// The constellation's name stands centred above its first named star that
// was drawn, in the text the label choice picks.
TEST_F(RedrawTest, ConstellationNamesFollowTheLabelChoice) {
    UseStars({{10, 10, 10}, {12, 11, 20}, {11, 13, 30}});
    UseNamedStars();
    gStars.properNames = gStars.bayerLetters = gStars.flamsteedNumbers = false;
    gStars.wideFieldLimit = 2;  // star 1 (mag 1.0) and star 2 (2.0); star 3 is not drawn
    Equatorial(11, 11, 30);
    const int pen = PalettePen(kSlotConstellationNames);
    for (const auto& [choice, text] :
         {std::pair{ConstellationLabels::NameA, "Andromeda"},
          std::pair{ConstellationLabels::LocalizedName, "Andromeda (en)"},
          std::pair{ConstellationLabels::NameB, "And"}}) {
        gConstellations.labels = choice;
        Redraw();
        const std::vector<std::string> texts = TextsInPen(*raster_, pen);
        ASSERT_EQ(texts, std::vector<std::string>{text});
        // The recording raster's font: 6 pixels a byte, 10 high; 8 pixels above.
        const auto& label = *std::find_if(raster_->texts.begin(), raster_->texts.end(),
                                          [&](const auto& t) { return t.pen == pen; });
        const ChartPosition star = gPositions.stars[0];
        EXPECT_EQ(label.x, star.x - int(6 * std::string_view(text).size()) / 2);
        EXPECT_EQ(label.top, star.y - 10 - 8);
    }
    gConstellations.labels = ConstellationLabels::None;
    Redraw();
    EXPECT_TRUE(TextsInPen(*raster_, pen).empty());
}

// A boundary across right ascension 0h is drawn the short way round: every
// piece lies near the centre of a chart centred on 0h.
TEST_F(RedrawTest, BoundariesAcrossZeroHoursTakeTheShortWay) {
    UseStars({{10, 10, 10}});
    gConstellations.boundaries = true;
    catalog::Catalogue().boundaries = {{0.1, 6.2, 0.1, 0.1}};  // 358.2° to 5.7°, Dec 5.7°
    Equatorial(0, 0, 60);
    Redraw(800, 600);
    const int pen = PalettePen(kSlotBoundaries);
    size_t pieces = 0;
    for (const auto& l : raster_->lines) {
        if (l.pen != pen) continue;
        ++pieces;
        for (int x : {l.x0, l.x1}) EXPECT_NEAR(x, 400, 60);
        for (int y : {l.y0, l.y1}) EXPECT_LT(y, 300);  // north of the equator: above
    }
    EXPECT_GE(pieces, 2u);  // sampled every grid step (3°), not one chord
    gConstellations.boundaries = false;
    Redraw(800, 600);
    EXPECT_EQ(Count('L', [&](int p) { return p == pen; }), 0u);
}

// Extinction dims a star near the horizon on the horizontal chart: it is
// drawn smaller than without, and as without high in the sky.
TEST_F(RedrawTest, ExtinctionDimsStarsNearTheHorizon) {
    gChartMode = ChartMode::Horizontal;
    gChartView.horizontalField = astro::kPi;
    gChartView.horizontalLatitude = astro::kPi / 2;
    gStars.style = 1;  // discs, whose radius follows the magnitude
    astro::InstantContext instant;
    solar::BuildInstantContext(instant, time_, site_);
    // Two stars of magnitude 1: one 5° above the horizon in the south, one
    // near the zenith (hour angle 0, declinations for a site at 48° N).
    const double lst = instant.siderealTime / kDeg;
    UseStars({{lst, -37.0, 10}, {lst, 47.0, 10}});
    astro::gCorrections.ApplyExtinction = false;
    Redraw();
    const int lowClear = gPositions.starRadii[0], highClear = gPositions.starRadii[1];
    astro::gCorrections.ApplyExtinction = true;
    Redraw();
    EXPECT_LT(gPositions.starRadii[0], lowClear);  // 0.25 (1/sin 5° − 1) = 2.6 mag fainter
    EXPECT_EQ(gPositions.starRadii[1], highClear);
}

// Saturn's rings are drawn in two halves around the disc: the far half
// before it, the near half after, so that the disc hides the far half and
// the near half crosses the disc. In June 2017 the rings opened 26° towards
// the Earth from the north (Meeus ch. 45: B = +26.5°), so on a north-up
// chart the near half lies below the disc's centre and the far half above.
TEST_F(RedrawTest, SaturnsRingsAreDrawnInAFarAndANearHalf) {
    gSolarSystem.layerOn = true;
    gSolarSystem.labels = false;
    time_.SetDateTime(15, 6, 2017, 0, 0, 0);
    astro::InstantContext instant;
    solar::BuildInstantContext(instant, time_, site_);
    solar::BodyState saturn;
    ASSERT_TRUE(solar::ComputePlanet(saturn, solar::PlanetIndex::Saturn, instant));
    ASSERT_GT(saturn.subObserverLatitude, 25 * kDeg);
    // A disc of 60 pixels' radius on a chart 600 high.
    Equatorial(saturn.rightAscension / kDeg, saturn.declination / kDeg,
               saturn.equatorialDiameter * 300 / 60 / kDeg);
    Redraw(800, 600);
    const ChartPosition centre = gPositions.planets[5];
    ASSERT_EQ(centre, (ChartPosition{400, 300}));
    const auto& log = raster_->log;
    const auto disc = std::find_if(log.begin(), log.end(), [](const auto& e) {
        return e.kind == 'D' && e.pen == PalettePen(kSlotPlanets);
    });
    ASSERT_NE(disc, log.end());
    // Polygons: the far ring half, the lit part of the disc, the near half.
    ASSERT_EQ(raster_->polygons.size(), 3u);
    EXPECT_EQ(std::count_if(log.begin(), disc, [](const auto& e) { return e.kind == 'G'; }), 1);
    const auto meanY = [](const RecordingRaster::Polygon& p) {
        double sum = 0;
        for (const PointF& q : p.points) sum += q.y;
        return sum / double(p.points.size());
    };
    EXPECT_LT(meanY(raster_->polygons.front()), centre.y - 5);  // far half: above
    EXPECT_GT(meanY(raster_->polygons.back()), centre.y + 5);   // near half: below
    // The rings reach 2.27 Saturn radii (the outer edge of ring A).
    double reach = 0;
    for (const PointF& q : raster_->polygons.back().points)
        reach = std::max(reach, std::fabs(q.x - centre.x));
    EXPECT_NEAR(reach, 60 * 2.27, 60 * 0.1);
    // Switched off, no rings.
    gSolarSystem.ringsPlanet[5] = false;
    Redraw(800, 600);
    EXPECT_EQ(raster_->polygons.size(), 1u);
}

// Labels of bodies close together take free corners beside their own body:
// at the great conjunction of 2020 December 21, Jupiter and Saturn stood
// 0.1° apart; on a chart 1° high both names show, beside their planets and
// clear of each other.
TEST_F(RedrawTest, PlanetLabelsOfAConjunctionKeepClearOfEachOther) {
    gSolarSystem.layerOn = true;
    gSolarSystem.labels = true;
    gStars.occupancy = true;
    time_.SetDateTime(21, 12, 2020, 18, 0, 0);
    astro::InstantContext instant;
    solar::BuildInstantContext(instant, time_, site_);
    solar::BodyState jupiter;
    ASSERT_TRUE(solar::ComputePlanet(jupiter, solar::PlanetIndex::Jupiter, instant));
    Equatorial(jupiter.rightAscension / kDeg, jupiter.declination / kDeg, 1.0);
    Redraw(800, 600);
    const int pen = PalettePen(kSlotPlanetLabels);
    std::vector<RecordingRaster::Text> labels;
    std::string shown;
    for (const auto& t : raster_->texts) {
        // Bodies off the chart keep labels beside them, off the chart too.
        if (t.pen != pen || t.x < 0 || t.x >= 800 || t.top < 0 || t.top >= 600) continue;
        labels.push_back(t);
        shown += t.text + "@" + std::to_string(t.x) + "," + std::to_string(t.top) + " ";
    }
    ASSERT_EQ(labels.size(), 2u) << shown;
    const auto box = [](const RecordingRaster::Text& t) {
        return std::array<int, 4>{t.x, t.top, t.x + 6 * int(t.text.size()), t.top + 10};
    };
    const auto a = box(labels[0]), b = box(labels[1]);
    EXPECT_FALSE(a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3])
        << labels[0].text << " covers " << labels[1].text;
    // Each label stands beside one of the two planets, a different one each.
    std::vector<int> nearest;
    for (const auto& t : labels) {
        const auto [x0, y0, x1, y1] = box(t);
        double best = 1e9;
        int planet = -1;
        for (const int p : {4, 5}) {
            const ChartPosition at = gPositions.planets[static_cast<size_t>(p)];
            const double d = std::hypot(std::max({x0 - at.x, 0, at.x - x1}),
                                        std::max({y0 - at.y, 0, at.y - y1}));
            if (d < best) best = d, planet = p;
        }
        EXPECT_LE(best, 20.0) << t.text;
        nearest.push_back(planet);
    }
    EXPECT_NE(nearest[0], nearest[1]);
}

// In the solar-system view each planet shown has its orbit, a closed line
// through the planet's own place at the instant.
TEST_F(RedrawTest, OrbitsPassThroughTheirPlanets) {
    gSolarSystem.layerOn = true;
    gSolarSystem.labels = false;
    gChartMode = ChartMode::SolarSystem;
    const int pen = PalettePen(kSlotFigures);
    gSolarSystem.showPlanet.fill(false);
    gSolarSystem.showPlanet[2] = gSolarSystem.showPlanet[3] = true;  // the Earth and Mars
    Redraw(800, 600);
    const size_t both = Count('L', [&](int p) { return p == pen; });
    EXPECT_GT(both, 300u);
    for (const int planet : {2, 3}) {
        const ChartPosition at = gPositions.planets[static_cast<size_t>(planet)];
        ASSERT_NE(at, kOffChart) << planet;
        double nearest = 1e9;
        for (const auto& l : raster_->lines) {
            if (l.pen != pen) continue;
            nearest = std::min({nearest, std::hypot(l.x0 - at.x, l.y0 - at.y),
                                std::hypot(l.x1 - at.x, l.y1 - at.y)});
        }
        EXPECT_LE(nearest, 1.5) << planet;
    }
    gSolarSystem.showPlanet[3] = false;
    Redraw(800, 600);
    EXPECT_LT(Count('L', [&](int p) { return p == pen; }), both);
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
