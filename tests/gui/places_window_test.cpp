// The places window and the place panel's search: finding places, editing
// the user's lists (saved at once), and using a place, whose named zone the
// main clock then follows through Qt's tz database.
#include <QTest>

#include "catalog/country_facts.h"
#include "catalog/gazetteer.h"
#include "catalog/places.h"
#include "desktop_fixture.h"
#include "gui/country_page.h"
#include "gui/desktop_state.h"
#include "gui/place_completer.h"
#include "gui/place_panel.h"
#include "gui/places_state.h"
#include "gui/places_window.h"
#include "gui/project.h"
#include "gui/time_panel.h"
#include "gui/time_steps.h"

namespace vantor::gui {
namespace {

// Observer and catalogue angles are held in radians, and this turns the degrees written in these
// tests into radians.
constexpr double kDeg = astro::kDegreesToRadians;

// A tab-separated gazetteer whose first line, starting with '#', names the columns. The country
// column holds the numeric codes of the countries file, and the country-name column is empty. The
// towns are written without accents, so the searches for "Tromsø" and "São Paulo" below only match
// if the search folds accents.
constexpr std::string_view kGazetteer =
    "# name\tregion\tcountry\tiso\tcountry name\tlatitude\tlongitude\theight\ttime "
    "zone\tpopulation\n"
    "Tromso\tTroms og Finnmark\t177\tno\t\t69.64890\t18.95508\t\tEurope/Oslo\t52436\n"
    "Berlin\tBerlin\t88\tde\t\t52.52437\t13.41053\t43\tEurope/Berlin\t3426354\n"
    "Kathmandu\tBagmati Province\t166\tnp\t\t27.70169\t85.32061\t1296\tAsia/Kathmandu\t1442271\n"
    "Sao Paulo\tSao Paulo\t32\tbr\t\t-23.54750\t-46.63611\t769\tAmerica/Sao_Paulo\t10021295\n";

// Only Germany (88) and Norway (177). Fields are tab-separated, and lists inside a field are split
// by ';'.
constexpr std::string_view kCountries =
    "# header\n"
    "88\tde\tDEU\tFederal Republic of Germany\tDeutschland\tBerlin\tEurope\tWestern Europe\t"
    "357114\t82905782\tGerman\tEuro (EUR, €)\t+49\t.de\t15;62\t0\t51.00\t9.00\t"
    "Europe/Berlin;Europe/Busingen\n"
    "177\tno\tNOR\tKingdom of Norway\tNorge\tOslo\tEurope\tNorthern Europe\t323802\t"
    "5314336\tNorwegian\tNorwegian krone (NOK, kr)\t+47\t.no\t80;197;223\t0\t62.00\t10.00\t"
    "Europe/Oslo\n";

class PlacesWindowTest : public fixture::DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // The files are written before the user places are reloaded and the cached gazetteer and
        // country facts are released, so the next use reads these files. TearDown repeats the
        // reload and release so later tests do not keep this data.
        progdir_.Write("Data/Places/gazetteer.tsv", kGazetteer);
        // Two user places under Norway, Tromsø first and Oslo second, with angles in radians. The
        // indexes passed to SelectPlace below follow this order.
        std::string file =
            catalog::EncodePlaceEntry(177, {"Tromsø", 69.65 * kDeg, 18.96 * kDeg, 1.0, 10});
        file += catalog::EncodePlaceEntry(177, {"Oslo", 59.91 * kDeg, 10.75 * kDeg, 1.0, 23});
        progdir_.Write("User/placeV54.data", file);
        progdir_.Write("Data/Places/countries.tsv", kCountries);
        ReloadUserPlaces();
        catalog::ReleaseProgramGazetteer();
        catalog::ReleaseProgramCountryFacts();
    }
    void TearDown() override {
        ReloadUserPlaces();
        catalog::ReleaseProgramGazetteer();
        catalog::ReleaseProgramCountryFacts();
        DesktopTest::TearDown();
    }
    // Reads the user file back from disk rather than the lists in memory, so each check shows that
    // an edit was written at once.
    catalog::PlaceLists Saved() {
        catalog::PlaceLists lists;
        catalog::ReadCurrentPlacesFile(progdir_.Path() / "User/placeV54.data", lists);
        return lists;
    }
};

TEST_F(PlacesWindowTest, TheSearchCompletesFromTheUsersPlacesAndTheGazetteer) {
    PlacesWindow window;
    for (const char* text : {"Tromsø", "tromso", "TROMSO"}) {
        window.Completer()->Complete(QString::fromUtf8(text));
        const auto& found = window.Completer()->Matches();
        // Each spelling gives the user's Tromsø first and the gazetteer's Tromso second, so
        // matching ignores case and treats ø as o.
        ASSERT_EQ(found.size(), 2u) << text;
        EXPECT_EQ(found[0].source, catalog::PlaceSource::kUser);
        EXPECT_EQ(found[1].name, "Tromso");
    }
    window.Completer()->Complete(QStringLiteral("São Paulo"));
    ASSERT_EQ(window.Completer()->Matches().size(), 1u);
    EXPECT_EQ(window.Completer()->Matches()[0].timeZone, "America/Sao_Paulo");

    // The tree holds the countries with places, their places under them.
    ASSERT_EQ(window.Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(window.Tree()->topLevelItem(0)->text(0), "Norway");
    EXPECT_EQ(window.Tree()->topLevelItem(0)->childCount(), 2);
}

TEST_F(PlacesWindowTest, AGazetteerTownIsAddedMovedAndDeletedAndEveryChangeIsSaved) {
    PlacesWindow window;
    // The confirmation is replaced by one that always agrees, so DeletePlace goes ahead without a
    // dialog.
    window.SetConfirmation([](QWidget*, const QString&) { return true; });
    window.Completer()->Complete(QStringLiteral("kathmandu"));
    ASSERT_TRUE(window.Completer()->ChooseBest());
    EXPECT_EQ(window.EditedCountry(), 166);             // Nepal
    EXPECT_DOUBLE_EQ(window.EditedPlace().zone, 5.75);  // a quarter-hour zone
    EXPECT_EQ(window.EditedPlace().height, 1296);

    // AddPlace writes the user file at once, and Saved finds Kathmandu under Nepal with its zone.
    window.AddPlace();
    catalog::PlaceLists saved = Saved();
    ASSERT_EQ(saved.Of(166).size(), 1u);
    EXPECT_EQ(saved.Of(166)[0].name, "Kathmandu");
    EXPECT_DOUBLE_EQ(saved.Of(166)[0].zone, 5.75);

    // Index 1 under Norway is Oslo. MoveUp puts it first, and DeletePlace then removes the
    // still-selected Oslo, leaving Tromsø alone.
    window.SelectPlace(177, 1);  // Oslo
    window.MoveUp();
    EXPECT_EQ(Saved().Of(177)[0].name, "Oslo");
    window.DeletePlace();
    saved = Saved();
    ASSERT_EQ(saved.Of(177).size(), 1u);
    EXPECT_EQ(saved.Of(177)[0].name, "Tromsø");
}

TEST_F(PlacesWindowTest, UsingAPlaceSetsTheObserverAndTheClockFollowsItsZone) {
    // Turning off clock following keeps the instant set here from being replaced by the present.
    gClock.followClock = false;
    ASSERT_TRUE(gMainTime.SetZone(0.0));
    ASSERT_TRUE(gMainTime.SetDateTime(15, 7, 2024, 12, 0, 0));  // UT

    PlacesWindow window;
    window.Completer()->Complete(QStringLiteral("Berlin"));
    ASSERT_TRUE(window.Completer()->ChooseBest());
    window.UseShownPlace();
    EXPECT_NEAR(gMainObserver.latitude(), 52.52437 * kDeg, 1e-8);
    EXPECT_EQ(gMainObserver.height(), 43);
    EXPECT_EQ(gPlaceName, "Berlin");
    EXPECT_EQ(gPlaceTimeZone, "Europe/Berlin");
    // The clock fields stayed (12:00) in the zone of that instant, +2 in July.
    EXPECT_EQ(gMainTime.zone(), 2.0);
    EXPECT_EQ(gMainTime.hours(), 12u);

    // Stepping into January, the zone follows to +1; the instant is kept.
    TimePanel time;
    // Six monthly steps from July land in January. After the place was used, the fields read 12:00
    // at +2, which is 10:00 UT. The same instant at the winter offset of +1 reads 11:00.
    gClock.stepUnit = static_cast<int>(StepUnit::Months);
    gClock.stepCount = 6;
    time.StepForward();
    EXPECT_EQ(gMainTime.month(), 1u);
    EXPECT_EQ(gMainTime.zone(), 1.0);
    EXPECT_EQ(gMainTime.hours(), 11u);

    // The project keeps the named zone.
    EXPECT_EQ(CaptureProject().placeTimeZone, "Europe/Berlin");
}

TEST_F(PlacesWindowTest, ThePlacePanelFindsAndUsesAPlace) {
    PlacePanel panel;
    // On the panel, choosing the best match uses the place at once, so name, named zone, offset
    // and height all change without a separate step.
    panel.Completer()->Complete(QStringLiteral("kathm"));
    ASSERT_TRUE(panel.Completer()->ChooseBest());
    EXPECT_EQ(gPlaceName, "Kathmandu");
    EXPECT_EQ(gPlaceTimeZone, "Asia/Kathmandu");
    EXPECT_EQ(gMainTime.zone(), 5.75);
    EXPECT_EQ(gMainObserver.height(), 1296);
}

TEST_F(PlacesWindowTest, APlaceIsDeletedOnlyWhenTheUserConfirms) {
    PlacesWindow window;
    QString asked;
    bool answer = false;
    // The lambda captures the question and the answer by reference, so the test can read what was
    // asked and change the answer between calls.
    window.SetConfirmation([&](QWidget*, const QString& question) {
        asked = question;
        return answer;
    });
    window.SelectPlace(177, 1);  // Oslo
    // This first delete is declined, so both the lists in memory and the file keep Oslo.
    window.DeletePlace();
    EXPECT_TRUE(asked.contains(QStringLiteral("“Oslo”"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("Norway"))) << asked.toStdString();
    EXPECT_EQ(UserPlaces().Of(177).size(), 2u);  // declined: kept, and the file untouched
    EXPECT_EQ(Saved().Of(177).size(), 2u);

    answer = true;
    // Agreed this time, so Oslo goes and the selection falls to Tromsø, which the next call
    // deletes, leaving Norway with no places.
    window.DeletePlace();
    ASSERT_EQ(Saved().Of(177).size(), 1u);
    EXPECT_EQ(Saved().Of(177)[0].name, "Tromsø");
    // The neighbour in the list is selected, ready for the next step.
    window.DeletePlace();
    EXPECT_TRUE(Saved().Of(177).empty());
}

TEST_F(PlacesWindowTest, ACountrysRowShowsItsFactPage) {
    PlacesWindow window;
    // Choosing a country's row switches the tabs from the editor to that country's fact page.
    window.Tree()->setCurrentItem(window.Tree()->topLevelItem(0));  // Norway
    EXPECT_EQ(window.Tabs()->currentWidget(), window.Page());
    EXPECT_EQ(window.Page()->Country(), 177);
    const QString text = window.Page()->toPlainText();
    for (const char* expected : {"Kingdom of Norway", "Norwegian krone (NOK, kr)", "+47",
                                 "Europe/Oslo", "Sweden", "Your places"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    }
    // A neighbour's link opens its page and takes the editor's country.
    emit window.Page()->anchorClicked(QUrl(QStringLiteral("country:88")));
    EXPECT_EQ(window.Page()->Country(), 88);
    EXPECT_EQ(window.EditedCountry(), 88);
    EXPECT_TRUE(window.Page()->toPlainText().contains(QStringLiteral("Federal Republic")));
    // The capital's link shows the gazetteer's town in the editor.
    emit window.Page()->anchorClicked(QUrl(QStringLiteral("capital:")));
    EXPECT_EQ(window.Tabs()->currentIndex(), 0);
    EXPECT_EQ(window.EditedPlace().name, "Berlin");
    EXPECT_EQ(window.EditedPlace().height, 43);
    // Selecting a place brings the editor back.
    window.SelectPlace(177, 0);
    EXPECT_EQ(window.Tabs()->currentIndex(), 0);
    EXPECT_EQ(window.Page()->Country(), 177);
}

TEST_F(PlacesWindowTest, ANameTypedIntoThePanelMovesTheObserverThere) {
    PlacePanel panel;
    auto* name = panel.findChild<QLineEdit*>(QStringLiteral("placeName"));
    ASSERT_NE(name, nullptr);
    // setText alone does not emit editingFinished, so the signal is emitted by hand, as Return or
    // leaving the field would. The lower-case "berlin" is matched, and the place takes the
    // gazetteer's spelling.
    name->setText(QStringLiteral("berlin"));
    emit name->editingFinished();
    EXPECT_EQ(gPlaceName, "Berlin");
    EXPECT_NEAR(gMainObserver.latitude(), 52.52437 * kDeg, 1e-8);
    EXPECT_EQ(gPlaceTimeZone, "Europe/Berlin");

    // A name of no place is refused; the place and its name stay.
    name->setText(QStringLiteral("Atlantis"));
    emit name->editingFinished();
    EXPECT_EQ(gPlaceName, "Berlin");
    EXPECT_EQ(name->text(), QStringLiteral("Berlin"));
    EXPECT_NEAR(gMainObserver.latitude(), 52.52437 * kDeg, 1e-8);
    EXPECT_TRUE(panel.Message().contains(QStringLiteral("Atlantis")))
        << panel.Message().toStdString();
}

// Typing into the panel moves the observer at once and says so; the
// panel shows longitudes in −180°..180° whatever turn they were given in.
TEST_F(PlacesWindowTest, ThePlacePanelsFieldsMoveTheObserver) {
    PlacePanel panel;
    int changes = 0;
    // Each field change raises PlaceChanged once. The two angles give two, and pressure and height
    // bring the count to four.
    QObject::connect(&panel, &PlacePanel::PlaceChanged, [&] { ++changes; });
    // The fields in their order: latitude, longitude, temperature, pressure.
    const QList<QDoubleSpinBox*> angles = panel.findChildren<QDoubleSpinBox*>();
    ASSERT_EQ(angles.size(), 4);
    angles[0]->setValue(-33.86);
    angles[1]->setValue(151.21);
    EXPECT_NEAR(gMainObserver.latitude() / kDeg, -33.86, 1e-9);
    EXPECT_NEAR(gMainObserver.longitude() / kDeg, 151.21, 1e-9);
    EXPECT_EQ(changes, 2);
    angles[3]->setValue(0.0);  // no air: no refraction
    EXPECT_EQ(gMainObserver.pressure(), 0.0);
    panel.findChild<QSpinBox*>()->setValue(58);
    EXPECT_EQ(gMainObserver.height(), 58);
    EXPECT_EQ(changes, 4);

    // 350° is set straight on the observer, and Refresh shows it as −10°, the same direction
    // wrapped into −180..180.
    astro::SetObserverLongitude(gMainObserver, 350.0 * kDeg);
    panel.Refresh();
    EXPECT_NEAR(angles[1]->value(), -10.0, 1e-9);
}

TEST(QtTimeZones, MatchTheTzDatabase) {
    // The offsets as Python's zoneinfo module gives them (tz database 2025b),
    // the same instants as the C library's test: 2024-01-15 and 2024-07-15,
    // 12:00 UT.
    const double january = astro::JulianDayFromCalendar(15, 1, 2024, 0.5, 0.0);
    const double july = astro::JulianDayFromCalendar(15, 7, 2024, 0.5, 0.0);
    // The cases cover summer and winter offsets, half-hour and quarter-hour zones, and southern
    // zones whose larger offset falls in January.
    const struct {
        const char* zone;
        double at, hours;
    } cases[] = {{"Europe/Berlin", january, 1.0},       {"Europe/Berlin", july, 2.0},
                 {"Australia/Adelaide", january, 10.5}, {"Australia/Adelaide", july, 9.5},
                 {"Asia/Kathmandu", july, 5.75},        {"Pacific/Chatham", january, 13.75},
                 {"Pacific/Chatham", july, 12.75}};
    for (const auto& c : cases) {
        const auto hours = ZoneOffsetHours(c.zone, c.at);
        ASSERT_TRUE(hours) << c.zone;
        EXPECT_DOUBLE_EQ(*hours, c.hours) << c.zone << " at " << c.at;
    }
    // An unknown zone name gives an empty result, not zero.
    EXPECT_FALSE(ZoneOffsetHours("Nowhere/Town", july));
}

}  // namespace
}  // namespace vantor::gui
