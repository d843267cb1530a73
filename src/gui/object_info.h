// What the desktop knows about one object of the chart at the main instant
// and place: its record from the position pipelines (for centring,
// tracking and the information panel) and a description in sections of
// labelled values, from the star catalogue's record and derived quantities
// or a body's apparent place and physical data. The information panel
// shows it as rich text.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "astro/instant_context.h"
#include "astro/observer.h"
#include "astro/time.h"
#include "solar/body_state.h"

namespace vantor::gui {

// The object's record for an instant context (horizontal fields filled):
// the Sun, the Moon, the planets and the stars of the main catalogue (by
// StarNumber). None for kinds the desktop does not compute yet and for a
// record that cannot be computed.
std::optional<solar::BodyState> ComputeObjectState(const solar::ObjectRef& object,
                                                   astro::InstantContext& context);

struct InfoLine {
    std::string label;
    std::string value;
};

struct InfoSection {
    std::string heading;
    std::vector<InfoLine> lines;
};

struct ObjectDescription {
    std::string title;     // "Betelgeuse", "Jupiter", "Star 1234"
    std::string subtitle;  // "α Ori · 58 Ori", "Planet"
    std::vector<InfoSection> sections;
};

// The description at an instant and place. The parts that do not change
// with time (a star's parallax, read from its file) come from a small cache.
ObjectDescription DescribeObject(const solar::ObjectRef& object, const astro::CivilTime& time,
                                 const astro::Observer& observer);
// The same without the rise-and-set block.
ObjectDescription DescribeObjectAt(const solar::ObjectRef& object, const astro::CivilTime& time,
                                   const astro::Observer& observer);

// The description as rich text for Qt's text widgets, and as plain lines
// ("Label: value").
QString DescriptionHtml(const ObjectDescription& description);
std::string DescriptionText(const ObjectDescription& description);

}  // namespace vantor::gui
