// The search window and the deep-sky editor on the small program
// directory: finding an object centres the chart on it and opens its
// information window; an edit moves the object, renumbers what the
// windows hold and, when it fails, leaves the catalogue as it was.
#include <QAction>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <fstream>

#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "catalog/deep_sky.h"
#include "chart/settings.h"
#include "desktop_fixture.h"
#include "gui/deep_sky_editor.h"
#include "gui/desktop_state.h"
#include "gui/info_window.h"
#include "gui/main_window.h"
#include "gui/search_window.h"
#include "shell/progdir.h"

namespace vantor::gui {
namespace {

using fixture::DesktopTest;

class DeepSkyWindows : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        chart::gChartMode = chart::ChartMode::Equatorial;
        gMainTime.SetDateTime(1, 10, 2024, 22, 0, 0);
        window_ = std::make_unique<MainWindow>();
    }
    void TearDown() override {
        window_.reset();
        DesktopTest::TearDown();
    }
    SearchWindow* OpenSearch() {
        window_->Action(QStringLiteral("findObject"))->trigger();
        return window_->findChild<SearchWindow*>(QStringLiteral("searchWindow"));
    }
    std::unique_ptr<MainWindow> window_;
};

TEST_F(DeepSkyWindows, ChoosingAResultCentresTheChartAndOpensItsInformation) {
    SearchWindow* search = OpenSearch();
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search->Box(), "andromeda");
    ASSERT_GE(search->Results()->count(), 1);
    EXPECT_TRUE(search->Results()->item(0)->text().startsWith("Andromeda Galaxy  (M 31"));
    // Without corrections the chart's centre is the catalogue place.
    astro::gCorrections = {false, false, false, false, false, false, false, false, false};
    QTest::keyClick(search->Box(), Qt::Key_Return);
    EXPECT_NEAR(chart::gChartView.equatorialLongitude * 180 / M_PI, 10.6847, 1e-4);
    EXPECT_NEAR(chart::gChartView.equatorialLatitude * 180 / M_PI, 41.2687, 1e-4);
    // Its information in the main window's panel.
    EXPECT_EQ(window_->Information()->Object(), (solar::ObjectRef{solar::ObjectKind::DeepSky, 0}));
    EXPECT_TRUE(window_->Information()->Text().contains("NGC 224"));
    EXPECT_TRUE(window_->Information()->Text().contains("Galaxy"));
}

TEST_F(DeepSkyWindows, TheInformationTellsWhenTheObjectRisesAndSets) {
    window_->ShowObjectInformation({solar::ObjectKind::DeepSky, 0});
    const QString text = window_->Information()->Text();
    // Each label stands apart from its time ("Transit", "21:33"), however
    // the time is written.
    EXPECT_TRUE(QRegularExpression("Transit\\s+\\d\\d:\\d\\d").match(text).hasMatch())
        << text.toStdString();
}

TEST_F(DeepSkyWindows, AnObjectBelowTheHorizonSaysSo) {
    SetObserverLatitude(gMainObserver, -80 * M_PI / 180);  // M 31 never rises there
    SearchWindow* search = OpenSearch();
    QTest::keyClicks(search->Box(), "M 31");
    search->Choose(0);
    EXPECT_TRUE(search->Status()->text().contains("below the horizon"))
        << search->Status()->text().toStdString();
    QTest::keyClicks(search->Box(), "xyz");
    EXPECT_EQ(search->Results()->count(), 0);
    EXPECT_TRUE(search->Status()->text().startsWith("Nothing matches"));
}

TEST_F(DeepSkyWindows, AnEditMovesTheObjectAndTheWindowsFollow) {
    window_->Action(QStringLiteral("deepSkyEditor"))->trigger();
    auto* editor = window_->findChild<DeepSkyEditor*>(QStringLiteral("deepSkyEditor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->LookUp("NGC 9999"));
    ASSERT_TRUE(editor->LookUp("Helix Nebula"));
    EXPECT_EQ(editor->Record(), 1u);
    // M 31 in the panel and in a window of its own, and tracked.
    window_->ShowObjectInformation({solar::ObjectKind::DeepSky, 0});
    window_->OpenInformationWindow({solar::ObjectKind::DeepSky, 0});
    window_->TrackObject({solar::ObjectKind::DeepSky, 0});
    editor->MagnitudeField()->setValue(1.0);
    ASSERT_TRUE(editor->Apply(false));
    EXPECT_EQ(editor->Record(), 0u);
    EXPECT_EQ(catalog::FindDeepSkyByName(catalog::DeepSky(), "NGC 7293"), 0u);
    EXPECT_EQ(catalog::FindDeepSkyByName(catalog::DeepSky(), "M 31"), 1u);
    // The panel, the window and the tracking of M 31 now name record 1.
    const solar::ObjectRef m31{solar::ObjectKind::DeepSky, 1};
    EXPECT_EQ(window_->Information()->Object(), m31);
    ASSERT_NE(window_->LastInfoWindow(), nullptr);
    EXPECT_EQ(window_->LastInfoWindow()->Object(), m31);
    EXPECT_TRUE(window_->LastInfoWindow()->Text().contains("NGC 224"));
    EXPECT_EQ(window_->Tracked(), m31);
    // And the files say the same after a reload.
    ASSERT_FALSE(catalog::LoadCatalogueFiles());
    EXPECT_EQ(catalog::FindDeepSkyByName(catalog::DeepSky(), "Helix Nebula"), 0u);
}

TEST_F(DeepSkyWindows, AFailedEditIsReportedAndTheCatalogueStays) {
    // A folder where the new catalogue would be written.
    const auto blocker = progdir_.Path() / "Data/DeepSky/ds.data.new";
    std::filesystem::create_directories(blocker);
    std::ofstream(blocker / "keep") << "x";
    DeepSkyEditor editor;
    ASSERT_TRUE(editor.LookUp("M 31"));
    editor.MajorAxisField()->setValue(100);
    EXPECT_FALSE(editor.Apply(false));
    ASSERT_FALSE(requests_.empty());
    EXPECT_EQ(requests_.back().title, "DOS-Error");
    EXPECT_NE(requests_.back().message.find("ds.data.new"), std::string::npos);
    EXPECT_EQ(catalog::DeepSky().records[0].majorAxis, 11347);
    ASSERT_FALSE(catalog::LoadCatalogueFiles());
    EXPECT_EQ(catalog::DeepSky().records[0].majorAxis, 11347);
    // Designations that do not parse are refused before anything is written.
    editor.DesignationsField()->setText("M 31, XYZ 7");
    EXPECT_FALSE(editor.Apply(false));
}

}  // namespace
}  // namespace vantor::gui
