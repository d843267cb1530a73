#include "gui/place_panel.h"

#include <QFormLayout>
#include <cmath>

#include "astro/angles.h"
#include "gui/desktop_state.h"
#include "gui/place_completer.h"
#include "gui/places_state.h"

namespace vantor::gui {
namespace {

QDoubleSpinBox* MakeAngle(double low, double high, const QString& tip, QWidget* parent) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setRange(low, high);
    spin->setDecimals(4);
    spin->setSingleStep(0.1);
    spin->setSuffix(QStringLiteral("°"));
    spin->setToolTip(tip);
    spin->setKeyboardTracking(false);
    return spin;
}

}  // namespace

PlacePanel::PlacePanel(QWidget* parent) : QWidget(parent) {
    // The panels keep their natural height; the chart gets the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    name_ = new QLineEdit(this);
    name_->setPlaceholderText(tr("Name of the place: type to find one"));
    name_->setToolTip(tr("Type a few letters to find one of your places or a town of the world"));
    completer_ = new PlaceCompleter(name_);
    connect(completer_, &PlaceCompleter::Chosen, this, [this](const catalog::PlaceMatch& match) {
        if (UsePlace(match)) emit PlaceChanged();
        Refresh();
    });
    latitude_ = MakeAngle(-90.0, 90.0, tr("Geodetic latitude, north positive"), this);
    longitude_ = MakeAngle(-180.0, 180.0, tr("Longitude, east positive"), this);
    height_ = new QSpinBox(this);
    height_->setRange(-1000, 100000);
    height_->setSuffix(tr(" m"));
    height_->setToolTip(tr("Height above sea level"));
    height_->setKeyboardTracking(false);
    temperature_ = new QDoubleSpinBox(this);
    temperature_->setRange(-100.0, 100.0);
    temperature_->setDecimals(1);
    temperature_->setSuffix(tr(" °C"));
    temperature_->setKeyboardTracking(false);
    pressure_ = new QDoubleSpinBox(this);
    pressure_->setRange(0.0, 1200.0);
    pressure_->setDecimals(0);
    pressure_->setSuffix(tr(" mbar"));
    pressure_->setToolTip(tr("Air pressure; 0 switches refraction off"));
    pressure_->setKeyboardTracking(false);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Place"), name_);
    form->addRow(tr("Latitude"), latitude_);
    form->addRow(tr("Longitude"), longitude_);
    form->addRow(tr("Height"), height_);
    form->addRow(tr("Temperature"), temperature_);
    form->addRow(tr("Pressure"), pressure_);

    connect(name_, &QLineEdit::editingFinished, this, [this] { Edited(); });
    for (QDoubleSpinBox* s : {latitude_, longitude_, temperature_, pressure_}) {
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { Edited(); });
    }
    connect(height_, &QSpinBox::valueChanged, this, [this] { Edited(); });
    Refresh();
}

void PlacePanel::Refresh() {
    refreshing_ = true;
    const astro::Observer& site = gMainObserver;
    name_->setText(QString::fromStdString(gPlaceName));
    latitude_->setValue(site.latitude() * astro::kRadiansToDegrees);
    // Longitudes are shown in −180°..180° whatever turn they were given in.
    double longitude = std::remainder(site.longitude() * astro::kRadiansToDegrees, 360.0);
    longitude_->setValue(longitude);
    height_->setValue(site.height());
    temperature_->setValue(site.temperature());
    pressure_->setValue(site.pressure());
    refreshing_ = false;
}

void PlacePanel::Edited() {
    if (refreshing_) return;
    astro::Observer site = gMainObserver;
    const bool ok =
        astro::SetObserverLatitude(site, latitude_->value() * astro::kDegreesToRadians) &&
        astro::SetObserverLongitude(site, longitude_->value() * astro::kDegreesToRadians) &&
        astro::SetObserverHeight(site, height_->value()) &&
        astro::SetObserverWeather(site, temperature_->value(), pressure_->value());
    if (ok) {
        gMainObserver = site;
        gPlaceName = name_->text().toStdString();
        emit PlaceChanged();
    }
    Refresh();
}

}  // namespace vantor::gui
