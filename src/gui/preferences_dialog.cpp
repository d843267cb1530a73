/*
 * Builds the preferences dialog, with one tab per area of the chart and its corrections, where
 * each control edits one global setting directly. Each page builder pushes a refresher into
 * refreshers_ that copies the setting into its control. It also connects the control's change
 * signal to write the setting back and call Changed. Changed emits SettingsChanged and then runs
 * every refresher again, so controls whose value depends on another setting show the value now in
 * force. refreshing_ makes Changed ignore the signals that those refreshers set off.
 */
#include "gui/preferences_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "astro/angles.h"
#include "astro/settings.h"
#include "catalog/deep_sky.h"
#include "catalog/catalogue.h"
#include "chart/colours.h"
#include "chart/context.h"
#include "chart/minor_bodies.h"
#include "chart/settings.h"
#include "minor/state.h"
#include "shell/message_catalogue.h"

namespace vantor::gui {
namespace {

// Angles are stored in radians and shown in degrees, so every bound angle goes through these two
// factors.
constexpr double kDeg = astro::kRadiansToDegrees;
constexpr double kRad = astro::kDegreesToRadians;

// Indexed by palette slot, the same index as chart::gColours.palette. Each name is the label
// beside the colour button and the title of the colour dialog.
constexpr const char* kPaletteSlotNames[chart::kPaletteSlotCount] = {
    "Equatorial grid and equator",
    "Ecliptic grid and ecliptic",
    "Horizontal grid and horizon",
    "Galactic grid",
    "Planet discs",
    "Constellation figures and orbits",
    "Constellation boundaries",
    "Constellation names",
    "Star names",
    "Deep-sky labels",
    "Minor-body labels",
    "Planet labels",
    "The Moon",
    "Milky Way",
    "Search marker",
};

// Shows the colour as the button's background; the minimum width keeps a text-less button wide
// enough to see. For example, {255,128,0} gives "background-color: rgb(255,128,0); min-width:
// 48px;".
void SetButtonColour(QPushButton* button, const chart::Rgb& c) {
    button->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3); min-width: 48px;")
                              .arg(c.r)
                              .arg(c.g)
                              .arg(c.b));
}

}  // namespace

PreferencesDialog::PreferencesDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Preferences"));
    setObjectName(QStringLiteral("preferences"));
    tabs_ = new QTabWidget(this);
    tabs_->addTab(ChartPage(), tr("Chart"));
    tabs_->addTab(StarsPage(), tr("Stars"));
    tabs_->addTab(DeepSkyPage(), tr("Deep sky"));
    tabs_->addTab(LinesPage(), tr("Lines"));
    tabs_->addTab(FiguresPage(), tr("Figures"));
    tabs_->addTab(SolarSystemPage(), tr("Solar system"));
    tabs_->addTab(MinorBodiesPage(), tr("Minor bodies"));
    tabs_->addTab(ColoursPage(), tr("Colours"));
    tabs_->addTab(CorrectionsPage(), tr("Corrections"));
    // The only button is Close; its rejected signal closes the dialog, and all edits have already
    // been written to the settings.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    // Runs after every page is built, so that every refresher is registered before the controls
    // are first loaded.
    Refresh();
}

// While this runs, setValue and setChecked still fire the controls' signals. Binder's handlers
// write the control's value, which the range may have clamped, back to the setting, but the
// Changed they call returns at once. This avoids recursion and a SettingsChanged for each control.
void PreferencesDialog::Refresh() {
    refreshing_ = true;
    for (const auto& refresh : refreshers_) refresh();
    refreshing_ = false;
}

// Every user edit goes through here: first listeners redraw, then all controls are reloaded from
// the settings.
void PreferencesDialog::Changed() {
    if (refreshing_) return;
    emit SettingsChanged();
    // Linked values (the field of another frame, a clamped limit) follow.
    Refresh();
}

// Builders of controls bound to one setting each.
namespace {

// Makes a control, registers its refresher and connects its signal in one call. refreshers refers
// to the dialog's vector, so what is pushed outlives this short-lived Binder. changed is copied
// into each handler for the same reason. Settings are captured by reference, so they must live as
// long as the dialog, as the globals passed here do.
struct Binder {
    PreferencesDialog* dialog;
    std::vector<std::function<void()>>& refreshers;
    std::function<void()> changed;

    QCheckBox* Check(const QString& label, bool& setting) {
        auto* box = new QCheckBox(label, dialog);
        // The refresher captures the box and the setting, not the Binder.
        refreshers.push_back([box, &setting] { box->setChecked(setting); });
        QObject::connect(box, &QCheckBox::toggled, dialog, [&setting, changed = changed](bool on) {
            setting = on;
            changed();
        });
        return box;
    }

    QSpinBox* Int(int& setting, int low, int high, const QString& suffix = {}) {
        auto* spin = new QSpinBox(dialog);
        spin->setRange(low, high);
        spin->setSuffix(suffix);
        // Without keyboard tracking, valueChanged fires only when the value is committed, so
        // typing "25" does not first set and redraw with 2.
        spin->setKeyboardTracking(false);
        // setValue clamps to [low, high]. A setting outside the range is therefore written back
        // clamped on the next refresh.
        refreshers.push_back([spin, &setting] { spin->setValue(setting); });
        QObject::connect(spin, &QSpinBox::valueChanged, dialog,
                         [&setting, changed = changed](int v) {
                             setting = v;
                             changed();
                         });
        return spin;
    }

    // An angle setting in radians shown in degrees.
    QDoubleSpinBox* Degrees(std::function<double&()> setting, double low, double high,
                            int decimals = 4) {
        // The setting is reached through a function that is called on each refresh and each edit,
        // so it can resolve to a different variable each time, as the chart frame's fields do. For
        // example, 0.5 rad shows as 28.6479° and typing 90° stores π/2.
        auto* spin = new QDoubleSpinBox(dialog);
        spin->setRange(low, high);
        spin->setDecimals(decimals);
        spin->setSuffix(QStringLiteral("°"));
        spin->setKeyboardTracking(false);
        refreshers.push_back([spin, setting] { spin->setValue(setting() * kDeg); });
        QObject::connect(spin, &QDoubleSpinBox::valueChanged, dialog,
                         [setting, changed = changed](double v) {
                             setting() = v * kRad;
                             changed();
                         });
        return spin;
    }

    // The enum's values must match the positions in names: item i stores static_cast<Enum>(i).
    template <typename Enum>
    QComboBox* Choice(Enum& setting, const QStringList& names) {
        auto* combo = new QComboBox(dialog);
        combo->addItems(names);
        refreshers.push_back(
            [combo, &setting] { combo->setCurrentIndex(static_cast<int>(setting)); });
        QObject::connect(combo, &QComboBox::currentIndexChanged, dialog,
                         [&setting, changed = changed](int i) {
                             // currentIndexChanged gives -1 when the combo has no current item;
                             // the setting is left alone then.
                             if (i < 0) return;
                             setting = static_cast<Enum>(i);
                             changed();
                         });
        return combo;
    }
};

}  // namespace

QWidget* PreferencesDialog::ChartPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    // Every control on this page calls Changed through this Binder.
    Binder b{this, refreshers_, [this] { Changed(); }};
    form->addRow(tr("Chart"), b.Choice(chart::gChartMode,
                                       {tr("Equatorial (right ascension, declination)"),
                                        tr("Horizontal (azimuth, altitude)"), tr("Solar system")}));
    // The centre and field of the frame the chart is in now.
    const auto frameField = [](int which) -> double& {
        // Asked again on every call, because the current frame can change between refreshes.
        const chart::FrameView f = chart::FrameFields(chart::gChartView, chart::CurrentFrame());
        // In a frame without a longitude or latitude field, reads give and writes go to this
        // shared dummy instead.
        static double none = 0.0;
        if (which == 0) return f.longitude ? *f.longitude : none;
        if (which == 1) return f.latitude ? *f.latitude : none;
        return *f.field;
    };
    // The centre's longitude: right ascension in hours in the equatorial
    // chart, degrees (azimuth, ecliptic longitude) otherwise.
    auto* centre = new QDoubleSpinBox(this);
    centre->setObjectName(QStringLiteral("centreLongitude"));
    centre->setKeyboardTracking(false);
    centre->setDecimals(4);
    auto* centreLabel = new QLabel(tr("Centre longitude"), this);
    const auto inHours = [] { return chart::CurrentFrame() == chart::ChartFrame::Equatorial; };
    // The label, suffix and range all follow the current frame. The range is set before the value
    // so that a value in degrees is not clamped to the 0–24 range of the hours view. For example,
    // a right ascension of 1.5 rad gives 85.94°/15 = 5.7296 h.
    refreshers_.push_back([=] {
        const bool hours = inHours();
        centreLabel->setText(hours ? tr("Centre right ascension") : tr("Centre longitude"));
        centre->setSuffix(hours ? tr(" h") : QStringLiteral("°"));
        centre->setRange(0.0, hours ? 24.0 : 360.0);
        centre->setValue(frameField(0) * kDeg / (hours ? 15.0 : 1.0));
    });
    // Not built by Binder, so it checks refreshing_ itself, and a refresh does not write the shown
    // value back. Hours are turned back into degrees and then into a normalized angle: 6 h becomes
    // 90°, which is π/2 rad.
    connect(centre, &QDoubleSpinBox::valueChanged, this, [=, this](double v) {
        if (refreshing_) return;
        frameField(0) = astro::NormalizeAngle(v * (inHours() ? 15.0 : 1.0) * kRad);
        Changed();
    });
    form->addRow(centreLabel, centre);
    // Wrapped in lambdas so that Degrees reaches the field of whichever frame is current at each
    // call.
    form->addRow(tr("Centre latitude"),
                 b.Degrees([=]() -> double& { return frameField(1); }, -90.0, 90.0));
    // The lower limit keeps the field of view above zero.
    form->addRow(tr("Field of view"),
                 b.Degrees([=]() -> double& { return frameField(2); }, 0.0003, 180.0, 4));
    form->addRow(b.Check(tr("Mirror left and right"), chart::gOrientation.mirrorLeftRight));
    form->addRow(b.Check(tr("Mirror top and bottom"), chart::gOrientation.mirrorTopBottom));
    form->addRow(b.Check(tr("Night mode (red only)"), chart::gColours.nightMode));
    form->addRow(b.Check(tr("Inverted chart (dark on light)"), chart::gColours.inverted));
    form->addRow(b.Check(tr("Azimuth counted from the north"), astro::gDisplay.AzimuthFromNorth));
    form->addRow(tr("Ground"), b.Choice(chart::gSky.ground, {tr("Off"), tr("Dim"), tr("Opaque")}));
    form->addRow(
        b.Check(tr("Sky coloured by the Sun (daylight hides faint stars)"), chart::gSky.daylight));
    form->addRow(b.Check(tr("Status line"), chart::gChartOptions.statusLine));
    form->addRow(
        b.Check(tr("Finder circles (horizontal chart)"), chart::gChartOptions.finderCircles));
    form->addRow(
        b.Check(tr("Zoom to an object when centring on it"), chart::gChartOptions.zoomToObject));
    return page;
}

QWidget* PreferencesDialog::StarsPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    Binder b{this, refreshers_, [this] { Changed(); }};
    chart::StarSettings& s = chart::gStars;
    form->addRow(b.Check(tr("Stars"), s.starsOn));
    // The wide and narrow limits are chosen by field size, with 20° as the boundary.
    form->addRow(tr("Limit, fields over 20°"), b.Int(s.wideFieldLimit, -2, 30, tr(" mag")));
    form->addRow(tr("Limit, fields of 20° or less"), b.Int(s.narrowFieldLimit, -2, 30, tr(" mag")));
    form->addRow(tr("Limit, extended catalogues"), b.Int(s.extendedLimit, -2, 30, tr(" mag")));
    form->addRow(tr("Extended catalogues below"),
                 b.Degrees([]() -> double& { return chart::gStars.extendedField; }, 0.1, 180.0, 1));
    form->addRow(tr("Brightness offset"), b.Int(s.brightnessOffset, -20, 20));
    form->addRow(tr("Faintest shade"), b.Int(s.faintestShade, 0, 31));
    auto* style = new QComboBox(this);
    style->addItems({tr("0: points by brightness"), tr("1: discs by brightness"),
                     tr("2: points in spectral colours"), tr("3: discs in spectral colours"),
                     tr("4: star shapes"), tr("5: graded star shapes")});
    // The style is a plain int, so the item's position is stored directly.
    refreshers_.push_back([style] { style->setCurrentIndex(chart::gStars.style); });
    connect(style, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        chart::gStars.style = i;
        Changed();
    });
    form->addRow(tr("Style"), style);
    form->addRow(b.Check(tr("Occupancy: the brighter star keeps a shared pixel"), s.occupancy));
    form->addRow(b.Check(tr("Tycho-2 catalogue"), s.tychoCatalogue));
    form->addRow(b.Check(tr("Guide-star catalogue"), s.guideStarCatalogue));
    form->addRow(b.Check(tr("UCAC catalogue"), s.ucacCatalogue));
    form->addRow(b.Check(tr("On-line guide stars"), s.onlineGuideStars));
    auto* service = new QLineEdit(this);
    service->setPlaceholderText(QStringLiteral("http://host:port"));
    refreshers_.push_back(
        [service] { service->setText(QString::fromStdString(chart::gStars.guideStarService)); });
    // Read once the field is left or Enter is pressed; only surrounding blanks are removed before
    // it is stored.
    connect(service, &QLineEdit::editingFinished, this, [this, service] {
        chart::gStars.guideStarService = service->text().trimmed().toStdString();
        Changed();
    });
    form->addRow(tr("Guide-star service"), service);
    form->addRow(b.Check(tr("Proper names"), s.properNames));
    form->addRow(b.Check(tr("Bayer letters"), s.bayerLetters));
    form->addRow(b.Check(tr("Flamsteed numbers"), s.flamsteedNumbers));
    form->addRow(b.Check(tr("All star names (not only those in common use)"), s.allNames));
    return page;
}

QWidget* PreferencesDialog::DeepSkyPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    Binder b{this, refreshers_, [this] { Changed(); }};
    chart::DeepSkySettings& s = chart::gDeepSky;
    form->addRow(b.Check(tr("Deep-sky objects"), s.objectsOn));
    form->addRow(b.Check(tr("Labels"), s.labels));
    form->addRow(tr("Limit"), b.Int(s.magnitudeLimit, -2, 99, tr(" mag")));
    // The suffix shows that the stored count is in tens: a value of 5 is shown as 5 × 10.
    form->addRow(tr("Max. #"), b.Int(s.countSetting, 1, 50, tr(" × 10")));
    auto* style = new QComboBox(this);
    style->addItems({tr("0: points"), tr("1: crosses and outlines"), tr("2: outlines"),
                     tr("3: outlines or pictures")});
    refreshers_.push_back([style] { style->setCurrentIndex(chart::gDeepSky.style); });
    connect(style, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        chart::gDeepSky.style = i;
        Changed();
    });
    form->addRow(tr("Style"), style);
    // One check box per deep-sky type, in the catalogue's type order, each bound to the showType
    // entry of that index.
    for (int k = 0; k < catalog::kDeepSkyTypeCount; ++k) {
        form->addRow(b.Check(QString::fromStdString(catalog::DeepSkyTypeName(k)),
                             s.showType[static_cast<size_t>(k)]));
    }
    form->addRow(b.Check(tr("Objects without a type"), s.showUntyped));
    return page;
}

QWidget* PreferencesDialog::LinesPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    Binder b{this, refreshers_, [this] { Changed(); }};
    chart::GridSettings& g = chart::gGrids;
    form->addRow(tr("Grid"), b.Choice(g.grid, {tr("None"), tr("Equatorial"), tr("Ecliptic"),
                                               tr("Horizontal"), tr("Galactic")}));
    form->addRow(tr("Grid spacing"), b.Int(g.spacing, 1, 90, QStringLiteral("°")));
    form->addRow(tr("Curve step"), b.Int(g.step, 1, 30, QStringLiteral("°")));
    form->addRow(b.Check(tr("Smooth lines"), g.smoothLines));
    form->addRow(b.Check(tr("Celestial equator"), g.equatorLine));
    form->addRow(b.Check(tr("Ecliptic"), g.eclipticLine));
    form->addRow(b.Check(tr("Horizon"), g.horizonLine));
    form->addRow(b.Check(tr("Milky Way"), g.milkyWay));
    chart::ConstellationSettings& c = chart::gConstellations;
    form->addRow(b.Check(tr("Constellation figures"), c.figures));
    form->addRow(b.Check(tr("Constellation boundaries"), c.boundaries));
    form->addRow(tr("Constellation names"),
                 b.Choice(c.labels, {tr("None"), tr("Latin names"), tr("Names in your language"),
                                     tr("Abbreviations")}));
    return page;
}

QWidget* PreferencesDialog::FiguresPage() {
    // One check mark per constellation figure, named as the catalogue names
    // it ("Orion (Ori)"), in the catalogue's alphabetical order.
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    auto* grid = new QGridLayout(inner);
    Binder b{this, refreshers_, [this] { Changed(); }};
    // Entries are taken by index up to chart::kConstellations, so check box k and figureOn[k] both
    // belong to entry k.
    const auto& entries = catalog::Catalogue().named.constellations;
    constexpr int kColumns = 3;
    for (int k = 0; k < chart::kConstellations; ++k) {
        const catalog::ConstellationEntry& c = entries[static_cast<size_t>(k)];
        QString name = QString::fromStdString(catalog::CatalogueTextToUtf8(c.nameA));
        if (!c.nameB.empty()) {
            name += QStringLiteral(" (%1)").arg(
                QString::fromStdString(catalog::CatalogueTextToUtf8(c.nameB)));
        }
        // An entry with neither name is still listed, by its number counted from one.
        if (name.isEmpty()) name = tr("Constellation %1").arg(k + 1);
        QCheckBox* box = b.Check(name, chart::gConstellations.figureOn[static_cast<size_t>(k)]);
        // The object name is the figure's index, so a check box can be found by its index alone.
        box->setObjectName(QStringLiteral("figure%1").arg(k));
        // Filled row by row, three to a row: figure 7 goes to row 2, column 1.
        grid->addWidget(box, k / kColumns, k % kColumns);
    }
    scroll->setWidget(inner);
    auto* buttons = new QHBoxLayout;
    // Makes two buttons, All and None. After the whole array is filled, Changed reloads every
    // check box at once; their toggled signals only write back the value just set.
    for (const bool on : {true, false}) {
        auto* button = new QPushButton(on ? tr("All") : tr("None"), page);
        connect(button, &QPushButton::clicked, this, [this, on] {
            chart::gConstellations.figureOn.fill(on);
            Changed();
        });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    outer->addWidget(scroll, 1);
    outer->addLayout(buttons);
    return page;
}

QWidget* PreferencesDialog::SolarSystemPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    Binder b{this, refreshers_, [this] { Changed(); }};
    chart::SolarSystemSettings& s = chart::gSolarSystem;
    form->addRow(b.Check(tr("Sun, Moon and planets"), s.layerOn));
    form->addRow(b.Check(tr("Moon and satellites"), s.moonAndSatellites));
    form->addRow(b.Check(tr("Labels"), s.labels));
    QCheckBox* textures = b.Check(tr("Surface textures on the globes"), s.textures);
    textures->setObjectName(QStringLiteral("solarTextures"));
    form->addRow(textures);
    form->addRow(tr("Magnitude limit"), b.Int(s.magnitudeLimit, -30, 30, tr(" mag")));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Shown")), 0, 1);
    grid->addWidget(new QLabel(tr("Labelled")), 0, 2);
    // Rows 1 to 9 hold the planets, one per message index; row 0 holds the column headings, and
    // rows 10 and 11 hold the Sun and the Moon.
    for (int i = 0; i < 9; ++i) {
        const auto& name = shell::CatalogueText(shell::PlanetNameMessage(unsigned(i)));
        grid->addWidget(new QLabel(QString::fromStdString(name)), i + 1, 0);
        grid->addWidget(b.Check({}, s.showPlanet[static_cast<size_t>(i)]), i + 1, 1);
        grid->addWidget(b.Check({}, s.labelPlanet[static_cast<size_t>(i)]), i + 1, 2);
    }
    grid->addWidget(new QLabel(QString::fromStdString(shell::CatalogueText(shell::kMsgSunName))),
                    10, 0);
    grid->addWidget(b.Check({}, s.showSun), 10, 1);
    grid->addWidget(b.Check({}, s.labelSun), 10, 2);
    grid->addWidget(new QLabel(tr("Moon")), 11, 0);
    grid->addWidget(b.Check({}, s.showMoon), 11, 1);
    grid->addWidget(b.Check({}, s.labelMoon), 11, 2);
    form->addRow(grid);
    return page;
}

QWidget* PreferencesDialog::MinorBodiesPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    Binder b{this, refreshers_, [this] { Changed(); }};
    chart::MinorBodySettings& m = chart::gMinorBodies;
    form->addRow(b.Check(tr("Asteroids and comets"), m.show));
    form->addRow(b.Check(tr("Labels"), m.labels));
    // A fractional limit needs a double spin box, which Binder does not offer, so it is bound here
    // by hand. Unlike the centre spin box, it also writes back during a refresh.
    auto* limit = new QDoubleSpinBox(this);
    limit->setObjectName(QStringLiteral("minorMagnitudeLimit"));
    limit->setRange(-30.0, 40.0);
    limit->setDecimals(1);
    limit->setSingleStep(0.5);
    limit->setSuffix(tr(" mag"));
    limit->setKeyboardTracking(false);
    refreshers_.push_back([limit] { limit->setValue(chart::gMinorBodies.magnitudeLimit); });
    connect(limit, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        chart::gMinorBodies.magnitudeLimit = v;
        Changed();
    });
    form->addRow(tr("Magnitude limit"), limit);
    form->addRow(tr("Labels for the brightest"), b.Int(m.labelledBodies, 0, 100000));
    form->addRow(tr("Orbits in the solar-system view"), b.Int(m.orbits, 0, 10000));

    // The download addresses: a change is taken when the field is left, and
    // only an http, https or ftp address.
    const auto address = [this, form](const QString& label, const QString& name,
                                      std::string minor::DownloadSettings::*url) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMinimumWidth(380);
        refreshers_.push_back(
            [edit, url] { edit->setText(QString::fromStdString(minor::gDownloads.*url)); });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, url] {
            const QString text = edit->text().trimmed();
            const bool usable = (text.startsWith("http://") || text.startsWith("https://") ||
                                 text.startsWith("ftp://")) &&
                                !text.contains(QRegularExpression(QStringLiteral("\\s")));
            if (usable) minor::gDownloads.*url = text.toStdString();
            // Changed reruns the refreshers, which puts the address in force back into the field
            // after a refusal.
            Changed();  // a refused address shows the one in force again
        });
        form->addRow(label, edit);
    };
    address(tr("Asteroid catalogue from"), QStringLiteral("asteroidCatalogueUrl"),
            &minor::DownloadSettings::asteroidCatalogueUrl);
    address(tr("Comet elements from"), QStringLiteral("cometElementsUrl"),
            &minor::DownloadSettings::cometElementsUrl);
    auto* timeout = new QSpinBox(this);
    // The stored timeout is cast to int for display, and the range limits it to between ten
    // seconds and one day.
    timeout->setRange(10, 86400);
    timeout->setSuffix(tr(" s"));
    timeout->setKeyboardTracking(false);
    refreshers_.push_back(
        [timeout] { timeout->setValue(static_cast<int>(minor::gDownloads.timeoutSeconds)); });
    connect(timeout, &QSpinBox::valueChanged, this, [this](int v) {
        minor::gDownloads.timeoutSeconds = v;
        Changed();
    });
    form->addRow(tr("Longest download"), timeout);
    return page;
}

QWidget* PreferencesDialog::ColoursPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    // Colours have no Binder control; each slot gets a button whose background shows its colour.
    for (int slot = 0; slot < chart::kPaletteSlotCount; ++slot) {
        auto* button = new QPushButton(page);
        button->setObjectName(QStringLiteral("paletteSlot%1").arg(slot));
        const auto index = static_cast<size_t>(slot);
        refreshers_.push_back(
            [button, index] { SetButtonColour(button, chart::gColours.palette[index]); });
        connect(button, &QPushButton::clicked, this, [this, index, slot] {
            const chart::Rgb c = chart::gColours.palette[index];
            const QColor chosen =
                QColorDialog::getColor(QColor(c.r, c.g, c.b), this, tr(kPaletteSlotNames[slot]));
            // QColorDialog::getColor returns an invalid colour when cancelled, and the palette is
            // then left unchanged.
            if (!chosen.isValid()) return;
            chart::gColours.palette[index] = {static_cast<uint8_t>(chosen.red()),
                                              static_cast<uint8_t>(chosen.green()),
                                              static_cast<uint8_t>(chosen.blue())};
            Changed();
        });
        // Eight slots per column pair: slot 10 goes to row 2, with its label in column 2 and its
        // button in column 3.
        grid->addWidget(new QLabel(tr(kPaletteSlotNames[slot]), page), slot % 8, (slot / 8) * 2);
        grid->addWidget(button, slot % 8, (slot / 8) * 2 + 1);
    }
    auto* reset = new QPushButton(tr("Default colours"), page);
    connect(reset, &QPushButton::clicked, this, [this] {
        // Replaces the whole palette; the refreshers then repaint every button.
        chart::gColours.palette = chart::kDefaultPalette;
        Changed();
    });
    // Placed under the eight slot rows and across both column pairs.
    grid->addWidget(reset, 8, 0, 1, 4);
    return page;
}

QWidget* PreferencesDialog::CorrectionsPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    Binder b{this, refreshers_, [this] { Changed(); }};
    astro::CorrectionSettings& c = astro::gCorrections;
    // Each correction is a single flag in astro::gCorrections, bound one to one.
    form->addRow(b.Check(tr("Topocentric place (observer on the surface)"), c.ApplyTopocentric));
    form->addRow(b.Check(tr("Refraction"), c.ApplyRefraction));
    form->addRow(b.Check(tr("Extinction"), c.ApplyExtinction));
    form->addRow(b.Check(tr("Precession"), c.ApplyPrecession));
    form->addRow(b.Check(tr("Nutation"), c.ApplyNutation));
    form->addRow(b.Check(tr("Proper motion"), c.ApplyProperMotion));
    form->addRow(b.Check(tr("Light time"), c.ApplyLightTime));
    form->addRow(b.Check(tr("Annual aberration"), c.ApplyAnnualAberration));
    form->addRow(b.Check(tr("Diurnal aberration"), c.ApplyDiurnalAberration));
    return page;
}

}  // namespace vantor::gui
