#include "gui/info_window.h"

#include <QVBoxLayout>
#include <array>
#include <optional>

#include "astro/angles.h"
#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "catalog/star_position.h"
#include "chart/solar_system.h"
#include "events/riseset.h"
#include "gui/desktop_state.h"
#include "minor/pipeline.h"
#include "minor/state.h"
#include "shell/message_catalogue.h"
#include "solar/instant_context.h"
#include "solar/positions.h"

namespace vantor::gui {
namespace {

// An information text without its formatting codes (ESC and one letter).
std::string PlainText(const std::string& coded) {
    std::string plain;
    for (size_t i = 0; i < coded.size(); ++i) {
        if (coded[i] == '\33') {
            ++i;
            continue;
        }
        plain += coded[i];
    }
    return plain;
}

struct Place {
    double rightAscension = 0.0;
    double declination = 0.0;
    double altitude = 0.0;
    double azimuth = 0.0;
};

// The apparent place of an object for the main instant and place.
std::optional<Place> ApparentPlace(const solar::ObjectRef& object) {
    astro::InstantContext context;
    solar::BodyState body;
    if (!solar::BuildInstantContext(context, gMainTime, gMainObserver, &body)) return std::nullopt;
    bool ok = true;
    switch (object.kind) {
        case solar::ObjectKind::Sun:
            break;
        case solar::ObjectKind::Moon:
            ok = solar::ComputeMoon(body, context);
            break;
        case solar::ObjectKind::Planet:
            if (object.index < 0 || object.index >= solar::kPlanetCount) return std::nullopt;
            ok = solar::ComputePlanet(body, static_cast<solar::PlanetIndex>(object.index), context);
            break;
        case solar::ObjectKind::Star: {
            const auto star =
                catalog::ReadStarRecord(static_cast<catalog::StarNumber>(object.index));
            if (!star) return std::nullopt;
            body = solar::BodyState{};
            body.context = &context;
            catalog::StarToBodyState(body, *star);
            break;
        }
        case solar::ObjectKind::MinorBody: {
            const auto& records = minor::gOrbitDatabase.records;
            if (object.index < 0 || static_cast<std::size_t>(object.index) >= records.size())
                return std::nullopt;
            const minor::OrbitDataDisk& record = records[static_cast<std::size_t>(object.index)];
            const auto orbit = minor::PreparedOrbit::Prepare(record);
            if (!orbit) return std::nullopt;
            ok = minor::ComputeOrbitBody(body, record, *orbit, context);
            break;
        }
        default:
            return std::nullopt;
    }
    if (!ok) return std::nullopt;
    solar::FillHorizontal(body, context);
    return Place{body.rightAscension, body.declination, body.altitude, body.azimuth};
}

std::string Line(shell::MessageNumber label, const std::string& value) {
    return shell::CatalogueText(label) + " " + value + "\n";
}

}  // namespace

std::string ObjectName(const solar::ObjectRef& object) {
    switch (object.kind) {
        case solar::ObjectKind::Sun:
        case solar::ObjectKind::Moon:
        case solar::ObjectKind::Planet:
            if (const std::string_view name = chart::BodyName(object); !name.empty())
                return std::string(name);
            break;
        case solar::ObjectKind::Star: {
            const auto number = static_cast<catalog::StarNumber>(object.index);
            if (const auto named = catalog::FindNamedStar(number)) {
                return catalog::CatalogueTextToUtf8(
                    catalog::Catalogue().named.namedStars[*named].displayName);
            }
            return "Star " + std::to_string(object.index);
        }
        case solar::ObjectKind::DeepSky:
            return "Deep-sky object " + std::to_string(object.index + 1);
        case solar::ObjectKind::MinorBody: {
            const auto& records = minor::gOrbitDatabase.records;
            if (object.index >= 0 && static_cast<std::size_t>(object.index) < records.size()) {
                const std::string_view name =
                    records[static_cast<std::size_t>(object.index)].Name();
                if (!name.empty()) return std::string(name);
            }
            return "Minor body " + std::to_string(object.index + 1);
        }
        default:
            break;
    }
    return "Object " + std::to_string(static_cast<int>(object.kind)) + "/" +
           std::to_string(object.index);
}

std::string ObjectInfoText(const solar::ObjectRef& object) {
    std::string text =
        ObjectName(object) + "\n\n" + shell::CatalogueText(shell::kMsgCoordinatesHeading) + "\n";
    const std::optional<Place> place = ApparentPlace(object);
    if (!place) return text;
    text += shell::CatalogueText(shell::kMsgTopocentricEquatorial) + "\n";
    text += Line(shell::kMsgRightAscension, astro::FormatHours(place->rightAscension));
    text += Line(shell::kMsgDeclination, astro::FormatDegrees(place->declination));
    text += shell::CatalogueText(shell::kMsgHorizontal) + "\n";
    text += Line(shell::kMsgAzimuth, astro::FormatDegrees(astro::DisplayAzimuth(place->azimuth)));
    text += Line(shell::kMsgAltitude, astro::FormatDegrees(place->altitude));
    // Rise, transit and set on the main instant's local day, at the main site.
    const std::string block = events::RiseSetText(
        events::RiseSetSky(astro::gCorrections, gMainObserver), gMainTime, object);
    if (!block.empty()) text += "\n" + PlainText(block);
    return text;
}

InfoWindow::InfoWindow(const solar::ObjectRef& object, QWidget* parent)
    : QWidget(parent, Qt::Window), object_(object) {
    setAttribute(Qt::WA_DeleteOnClose);  // disposed of by the event loop once closed
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("infoWindow"));
    setWindowTitle(QString::fromStdString(ObjectName(object)));
    text_ = new QTextBrowser(this);
    text_->setPlainText(QString::fromStdString(ObjectInfoText(object)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    resize(360, 280);
}

QString InfoWindow::Text() const {
    return text_->toPlainText();
}

}  // namespace vantor::gui
