// What the place panel accepts: typed coordinates, out-of-range numbers
// refused visibly, and the name that follows coordinates set by hand.
#include "gui/place_input.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cmath>

#include "astro/angles.h"
#include "desktop_fixture.h"
#include "gui/desktop_state.h"
#include "gui/place_panel.h"
#include "solar/satellites.h"
#include "solar/state.h"

namespace vantor::gui {
namespace {

// One row of the table: the text given to ParseTypedCoordinates, whether it must be accepted, and
// the expected degrees, with south and west negative. Rows that must be refused leave the numbers
// unread, since the test returns once nothing was parsed.
struct CoordinatesCase {
    const char* text;
    bool valid;
    double latitude, longitude;
};

class TypedCoordinatesTest : public ::testing::TestWithParam<CoordinatesCase> {};

TEST_P(TypedCoordinatesTest, Parses) {
    const CoordinatesCase& c = GetParam();
    const auto parsed = ParseTypedCoordinates(c.text);
    // ASSERT rather than EXPECT, so a row with the wrong acceptance stops here instead of
    // dereferencing an empty result below.
    ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
    if (!parsed) return;
    EXPECT_DOUBLE_EQ(parsed->latitudeDegrees, c.latitude) << c.text;
    EXPECT_DOUBLE_EQ(parsed->longitudeDegrees, c.longitude) << c.text;
}

// Accepted rows vary the separator, hemisphere letters with or without a space, and the degree
// sign. The letters also fix the order, so "0.5W 51.5N" yields latitude 51.5 and longitude −0.5.
// Refused rows are a latitude beyond 90, a longitude beyond 180, two latitude letters, three
// numbers, a name and empty text. Tests are named case0 to case11 by index, because the texts are
// not valid test names.
INSTANTIATE_TEST_SUITE_P(Texts, TypedCoordinatesTest,
                         ::testing::Values(CoordinatesCase{"48.21, 16.37", true, 48.21, 16.37},
                                           CoordinatesCase{"48.21 16.37", true, 48.21, 16.37},
                                           CoordinatesCase{"48.21N 16.37E", true, 48.21, 16.37},
                                           CoordinatesCase{"33.9 S, 18.4 E", true, -33.9, 18.4},
                                           CoordinatesCase{"-33.9°, 151.2°", true, -33.9, 151.2},
                                           CoordinatesCase{"0.5W 51.5N", true, 51.5, -0.5},
                                           CoordinatesCase{"95, 10", false, 0, 0},
                                           CoordinatesCase{"45, 181", false, 0, 0},
                                           CoordinatesCase{"45N 10S", false, 0, 0},
                                           CoordinatesCase{"1, 2, 3", false, 0, 0},
                                           CoordinatesCase{"Vienna", false, 0, 0},
                                           CoordinatesCase{"", false, 0, 0}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PlaceInputTest, NamesAndRefusals) {
    // Absolute values are written to four decimals with a hemisphere letter, so −16.37 becomes
    // "16.3700° W".
    EXPECT_EQ(CoordinatesName(48.21, -16.37), "48.2100° N, 16.3700° W");
    EXPECT_EQ(CoordinatesName(-33.9, 18.4), "33.9000° S, 18.4000° E");
    EXPECT_EQ(OutOfRangeMessage("Latitude", "95", -90, 90),
              "Latitude 95 is outside −90 to 90; it was not changed.");
    // The typed number appears with its degree sign dropped and a typographic minus, as do the
    // bounds, so "-200°" appears as "−200".
    EXPECT_EQ(OutOfRangeMessage("Longitude", "-200°", -180, 180),
              "Longitude −200 is outside −180 to 180; it was not changed.");
    // The result tests false for a number in range and also for empty text, so an empty field
    // brings no message.
    EXPECT_FALSE(OutOfRangeMessage("Latitude", "89.5", -90, 90));
    EXPECT_FALSE(OutOfRangeMessage("Latitude", "", -90, 90));
}

class PlacePanelTest : public fixture::DesktopTest {};

// Types into a field as a person would: everything selected, the text, Enter.
void Type(QWidget* field, const QString& text) {
    field->setFocus();
    // Selecting everything first makes the typed text replace the field's value instead of joining
    // it, and Return then commits it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

TEST_F(PlacePanelTest, Latitude95IsRefusedVisiblyNotTakenAs9) {
    PlacePanel panel;
    panel.show();
    const double before = gMainObserver.latitude();
    auto spins = panel.findChildren<RangeSpinBox*>();
    ASSERT_EQ(spins.size(), 2);
    RangeSpinBox* latitude = spins[0];
    Type(latitude, QStringLiteral("95"));
    EXPECT_DOUBLE_EQ(gMainObserver.latitude(), before);
    EXPECT_NEAR(latitude->value(), before * astro::kRadiansToDegrees, 1e-4);
    EXPECT_TRUE(panel.Message().contains(QStringLiteral("Latitude 95 is outside")))
        << panel.Message().toStdString();
    // A number in range is taken, and the place is renamed after it.
    Type(latitude, QStringLiteral("45"));
    EXPECT_NEAR(gMainObserver.latitude() * astro::kRadiansToDegrees, 45.0, 1e-9);
    // std::remainder wraps the stored longitude into −180..180 degrees before naming, so 350 would
    // become −10.
    EXPECT_EQ(
        gPlaceName,
        CoordinatesName(
            45.0, std::remainder(gMainObserver.longitude() * astro::kRadiansToDegrees, 360.0)));
}

TEST_F(PlacePanelTest, CoordinatesTypedAsTheNameSetThePlace) {
    PlacePanel panel;
    panel.show();
    auto* name = panel.findChild<QLineEdit*>(QStringLiteral("placeName"));
    ASSERT_NE(name, nullptr);
    Type(name, QStringLiteral("48.21, 16.37"));
    EXPECT_NEAR(gMainObserver.latitude() * astro::kRadiansToDegrees, 48.21, 1e-9);
    EXPECT_NEAR(gMainObserver.longitude() * astro::kRadiansToDegrees, 16.37, 1e-9);
    EXPECT_EQ(gPlaceName, "48.2100° N, 16.3700° E");
}

// Standing on Io: the observer body changes, the chart is told, and the
// fields of a site on the Earth rest until the Earth is chosen again.
TEST_F(PlacePanelTest, TheObserverCanStandOnAnotherBody) {
    PlacePanel panel;
    panel.show();
    auto* body = panel.findChild<QComboBox*>(QStringLiteral("observerBody"));
    auto* name = panel.findChild<QLineEdit*>(QStringLiteral("placeName"));
    ASSERT_TRUE(body && name);
    EXPECT_EQ(body->currentText(), QStringLiteral("Earth"));
    int changes = 0;
    // Counts PlaceChanged emissions, and choosing Io must raise exactly one.
    QObject::connect(&panel, &PlacePanel::PlaceChanged, [&] { ++changes; });
    const int io = body->findText(QStringLiteral("Io"));
    ASSERT_GE(io, 0);
    // Emitting activated directly stands in for a choice by the user, which setCurrentIndex would
    // not signal.
    body->activated(io);
    // The chosen body is copied and the global is put back on the Earth before the checks, so no
    // later test starts on Io.
    const solar::ObserverBody onIo = solar::gObserverBody;
    solar::gObserverBody = solar::kObserverOnEarth;
    EXPECT_EQ(onIo.kind, solar::SatelliteKind(4));
    EXPECT_EQ(onIo.index, 0);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(name->isEnabled());
    // Refresh re-reads the globals. With the Earth restored, the list shows the Earth again and
    // the name field is enabled.
    panel.Refresh();
    EXPECT_EQ(body->currentText(), QStringLiteral("Earth"));
    EXPECT_TRUE(name->isEnabled());
}

}  // namespace
}  // namespace vantor::gui
