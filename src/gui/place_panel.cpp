/*
 * Builds the place panel and keeps it in step with the main observer's globals. Refresh writes
 * gMainObserver, gPlaceName and solar::gObserverBody into the fields with refreshing_ set, so the
 * value signals it sets off do not reach Edited. Edited reads the fields back, decides whether the
 * name or the coordinates changed, and commits a copy of the observer only when every setter
 * accepts it. A body or a completer match goes through BodyChosen or UsePlace, and each path ends
 * in Refresh so the fields show what was kept. RangeSpinBox and Refuse show out-of-range angles in
 * a red message that a timer clears.
 */
#include "gui/place_panel.h"

#include <QFormLayout>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "astro/angles.h"
#include "gui/desktop_state.h"
#include "gui/place_completer.h"
#include "gui/place_input.h"
#include "gui/places_state.h"
#include "solar/satellites.h"
#include "solar/state.h"

namespace vantor::gui {
namespace {

// With keyboard tracking off, valueChanged, and so Edited, fires when typing ends rather than on
// each keystroke, so "48.2" is not first taken as 4 and then 48.
RangeSpinBox* MakeAngle(double low, double high, const QString& tip, QWidget* parent) {
    auto* spin = new RangeSpinBox(parent);
    spin->setRange(low, high);
    spin->setDecimals(4);
    spin->setSingleStep(0.1);
    spin->setSuffix(QStringLiteral("°"));
    spin->setToolTip(tip);
    spin->setKeyboardTracking(false);
    return spin;
}

// The bodies one can stand on, in the order of the list.
struct StandingPlace {
    const char* name;
    solar::ObserverBody body;
};

// Row i of the body box is element i of this list; Refresh and BodyChosen both rebuild the list
// and rely on that order.
std::vector<StandingPlace> StandingPlaces() {
    using solar::ObjectKind;
    std::vector<StandingPlace> places{
        {QT_TR_NOOP("Earth"), solar::kObserverOnEarth},
        {QT_TR_NOOP("Moon"), {ObjectKind::Moon, 0}},
        {QT_TR_NOOP("Mercury"), {ObjectKind::Planet, 0}},
        {QT_TR_NOOP("Venus"), {ObjectKind::Planet, 1}},
        {QT_TR_NOOP("Mars"), {ObjectKind::Planet, 3}},
        {QT_TR_NOOP("Phobos"), {solar::SatelliteKind(3), 0}},
        {QT_TR_NOOP("Deimos"), {solar::SatelliteKind(3), 1}},
        {QT_TR_NOOP("Jupiter"), {ObjectKind::Planet, 4}},
        {QT_TR_NOOP("Io"), {solar::SatelliteKind(4), 0}},
        {QT_TR_NOOP("Europa"), {solar::SatelliteKind(4), 1}},
        {QT_TR_NOOP("Ganymede"), {solar::SatelliteKind(4), 2}},
        {QT_TR_NOOP("Callisto"), {solar::SatelliteKind(4), 3}},
        {QT_TR_NOOP("Saturn"), {ObjectKind::Planet, 5}},
        {QT_TR_NOOP("Titan"), {solar::SatelliteKind(5), 5}},
        {QT_TR_NOOP("Uranus"), {ObjectKind::Planet, 6}},
        {QT_TR_NOOP("Neptune"), {ObjectKind::Planet, 7}},
        {QT_TR_NOOP("Triton"), {solar::SatelliteKind(7), 0}},
        {QT_TR_NOOP("Pluto"), {ObjectKind::Planet, 8}},
        {QT_TR_NOOP("Charon"), {solar::SatelliteKind(8), 0}},
    };
    return places;
}

bool SameBody(const solar::ObserverBody& a, const solar::ObserverBody& b) {
    return a.kind == b.kind && a.index == b.index;
}

}  // namespace

// The base validator answers Invalid for a number outside the range, which would stop the
// keystroke; here such text is Intermediate, which the spin box lets stand and passes to fixup
// when editing ends. Text that is no number at all stays Invalid.
QValidator::State RangeSpinBox::validate(QString& input, int& position) const {
    const QValidator::State state = QDoubleSpinBox::validate(input, position);
    if (state != QValidator::Invalid) return state;
    // A number beyond the range stays typed, to be refused when the typing
    // ends rather than losing a digit on the way.
    QString number = input;
    // The suffix and prefix must go before the locale parses the number, e.g. "95°" becomes "95".
    number.remove(suffix()).remove(prefix());
    bool isNumber = false;
    locale().toDouble(number.trimmed(), &isNumber);
    return isNumber ? QValidator::Intermediate : QValidator::Invalid;
}

// Called when editing ends on text that is not acceptable; only a number outside [minimum,
// maximum] emits Refused, with the bare number, e.g. "95" for a latitude. fixup is const, so
// emitting needs the const_cast.
void RangeSpinBox::fixup(QString& input) const {
    QString number = input;
    number.remove(suffix()).remove(prefix());
    bool isNumber = false;
    const double value = locale().toDouble(number.trimmed(), &isNumber);
    if (isNumber && (value < minimum() || value > maximum())) {
        emit const_cast<RangeSpinBox*>(this)->Refused(number.trimmed());
    }
    QDoubleSpinBox::fixup(input);
}

PlacePanel::PlacePanel(QWidget* parent) : QWidget(parent) {
    // The panels keep their natural height; the chart gets the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    body_ = new QComboBox(this);
    body_->setObjectName(QStringLiteral("observerBody"));
    body_->setToolTip(
        tr("The body the observer stands on; away from the Earth the chart shows the sky in the "
           "ecliptic frame and the Earth as a body"));
    for (const StandingPlace& p : StandingPlaces()) body_->addItem(tr(p.name));
    // activated fires only on a user's choice, not on the setCurrentIndex in Refresh, so Refresh
    // does not loop back into BodyChosen.
    connect(body_, &QComboBox::activated, this, [this](int row) { BodyChosen(row); });
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("placeName"));
    name_->setPlaceholderText(tr("Name of the place: type to find one"));
    name_->setToolTip(tr("Type a few letters to find one of your places or a town of the world"));
    completer_ = new PlaceCompleter(name_);
    // UsePlace commits the match to the globals; Refresh runs even when it refuses, so the field
    // drops the typed text and shows the kept place.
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
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("placeMessage"));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #d03030;"));
    message_->hide();
    messageTimer_.setSingleShot(true);
    // The message and the red borders last eight seconds; Refuse restarts the timer, so each new
    // refusal gets its full time.
    messageTimer_.setInterval(8000);
    connect(&messageTimer_, &QTimer::timeout, this, [this] {
        message_->hide();
        message_->clear();
        for (QWidget* field : {static_cast<QWidget*>(latitude_), static_cast<QWidget*>(longitude_),
                               static_cast<QWidget*>(name_)}) {
            field->setStyleSheet({});
        }
    });
    // Wires a field's refusal to a message named after it; the range is read from the field at the
    // time of the refusal.
    const auto refusal = [this](RangeSpinBox* field, const QString& what) {
        connect(field, &RangeSpinBox::Refused, this, [this, field, what](const QString& typed) {
            const auto message = OutOfRangeMessage(what.toStdString(), typed.toStdString(),
                                                   field->minimum(), field->maximum());
            if (message) Refuse(field, QString::fromStdString(*message));
        });
    };
    refusal(latitude_, tr("Latitude"));
    refusal(longitude_, tr("Longitude"));

    auto* form = new QFormLayout(this);
    form->addRow(tr("Standing on"), body_);
    form->addRow(tr("Place"), name_);
    form->addRow(tr("Latitude"), latitude_);
    form->addRow(tr("Longitude"), longitude_);
    form->addRow(tr("Height"), height_);
    form->addRow(tr("Temperature"), temperature_);
    form->addRow(tr("Pressure"), pressure_);
    form->addRow(message_);

    connect(name_, &QLineEdit::editingFinished, this, [this] { Edited(); });
    for (QDoubleSpinBox* s : {static_cast<QDoubleSpinBox*>(latitude_),
                              static_cast<QDoubleSpinBox*>(longitude_), temperature_, pressure_}) {
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { Edited(); });
    }
    connect(height_, &QSpinBox::valueChanged, this, [this] { Edited(); });
    Refresh();
}

void PlacePanel::Refresh() {
    // setValue on the spin boxes emits valueChanged even with keyboard tracking off; refreshing_
    // makes Edited ignore those, or each line here would commit a half-updated observer.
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
    const std::vector<StandingPlace> places = StandingPlaces();
    while (body_->count() > static_cast<int>(places.size())) body_->removeItem(body_->count() - 1);
    int row = -1;
    for (size_t i = 0; i < places.size(); ++i) {
        if (SameBody(places[i].body, solar::gObserverBody)) row = static_cast<int>(i);
    }
    if (row < 0) {
        // A body the list does not offer (set by a project or the command
        // line): shown by its name at the end.
        body_->addItem(tr("Another body"));
        row = body_->count() - 1;
    }
    body_->setCurrentIndex(row);
    // The site on the Earth means nothing elsewhere.
    const bool onEarth = solar::IsOnEarth(solar::gObserverBody);
    for (QWidget* field : std::initializer_list<QWidget*>{name_, latitude_, longitude_, height_,
                                                          temperature_, pressure_}) {
        field->setEnabled(onEarth);
    }
    refreshing_ = false;
}

void PlacePanel::BodyChosen(int row) {
    const std::vector<StandingPlace> places = StandingPlaces();
    // A row past the list is the "Another body" row: choosing it changes nothing and leaves the
    // box as it is.
    if (row < 0 || static_cast<size_t>(row) >= places.size()) return;
    // PlaceChanged is emitted only when the body really changes; Refresh then enables or disables
    // the site fields.
    if (!SameBody(places[size_t(row)].body, solar::gObserverBody)) {
        solar::gObserverBody = places[size_t(row)].body;
        emit PlaceChanged();
    }
    Refresh();
}

void PlacePanel::Refuse(QWidget* field, const QString& message) {
    message_->setText(message);
    message_->show();
    field->setStyleSheet(QStringLiteral("border: 1px solid #d03030;"));
    messageTimer_.start();
}

void PlacePanel::Edited() {
    if (refreshing_) return;
    double latitude = latitude_->value(), longitude = longitude_->value();
    std::string name = name_->text().toStdString();
    const double shownLatitude = gMainObserver.latitude() * astro::kRadiansToDegrees;
    const double shownLongitude =
        std::remainder(gMainObserver.longitude() * astro::kRadiansToDegrees, 360.0);
    // A changed name wins over changed numbers: when both differ, only the name is acted on.
    if (name != gPlaceName) {
        // Coordinates typed into the name field set the place.
        if (const auto typed = ParseTypedCoordinates(name)) {
            latitude = typed->latitudeDegrees;
            longitude = typed->longitudeDegrees;
            name = CoordinatesName(latitude, longitude);
        } else {
            // A name alone moves the observer to the place of that name: a
            // name never stands for coordinates it does not belong to.
            const QString text = name_->text().trimmed();
            // An empty name is not refused; in either case Refresh then shows whatever name is
            // kept, which is the old one when nothing was chosen.
            if (!text.isEmpty() && !completer_->ChooseBest()) {
                Refuse(name_, tr("No place is called “%1”: pick one from the list, or type "
                                 "coordinates such as 48.21, 16.37")
                                  .arg(text));
            }
            Refresh();
            return;
        }
    } else if (std::fabs(latitude - shownLatitude) > 5e-5 ||
               std::fabs(longitude - shownLongitude) > 5e-5) {
        // New coordinates by hand: the old name no longer fits.
        name = CoordinatesName(latitude, longitude);
    }
    // The setters work on a copy and are chained with &&, so the first refusal skips the rest and
    // gMainObserver stays as it was.
    astro::Observer site = gMainObserver;
    const bool ok = astro::SetObserverLatitude(site, latitude * astro::kDegreesToRadians) &&
                    astro::SetObserverLongitude(site, longitude * astro::kDegreesToRadians) &&
                    astro::SetObserverHeight(site, height_->value()) &&
                    astro::SetObserverWeather(site, temperature_->value(), pressure_->value());
    if (ok) {
        gMainObserver = site;
        gPlaceName = name;
        emit PlaceChanged();
    }
    // Refresh runs after either outcome, so a refused value gives way to the kept one, and a typed
    // pair to its CoordinatesName.
    Refresh();
}

}  // namespace vantor::gui
