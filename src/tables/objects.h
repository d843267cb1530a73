// The objects of the chart as the tables and the information texts see
// them: an ObjectRef made ready once (its catalogue record read, its name
// found) and then computed at as many instants as a table has rows. Each
// kind of object is one small class; PrepareObject picks it from a table of
// kinds, so a new kind plugs in with one class and one row.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "astro/instant_context.h"
#include "solar/body_state.h"

namespace vantor::events {
class RiseSet;
struct SkyModel;
}  // namespace vantor::events

namespace vantor::tables {

class SkyObject {
  public:
    explicit SkyObject(const solar::ObjectRef& ref) : ref_(ref) {}
    virtual ~SkyObject() = default;
    SkyObject(const SkyObject&) = delete;
    SkyObject& operator=(const SkyObject&) = delete;

    // The object as the caller named it.
    const solar::ObjectRef& Ref() const { return ref_; }

    // The name as the windows show it (UTF-8, Greek letters as letters).
    virtual std::string Name() const = 0;
    // The name for plain text: Greek letters spelled out ("Alpha CMa").
    virtual std::string PlainName() const { return Name(); }

    // Fills the position record for a context built by
    // solar::BuildInstantContext, under the current settings. False when the
    // object cannot be placed for that observer.
    virtual bool Compute(solar::BodyState& state, astro::InstantContext& context) const = 0;

    // The object as the rise, transit and set search takes it (see
    // tables/day_events.h); none for objects without events.
    virtual std::optional<solar::ObjectRef> EventObject() const;
    // The almanac's rise, transit and set search for the object; null for a
    // kind the almanac cannot search (yet). Reads no catalogue.
    virtual std::unique_ptr<events::RiseSet> MakeEventSearch(const events::SkyModel& sky) const;

  private:
    solar::ObjectRef ref_;
};

// The object ready for computing, or null when its kind is not known or its
// record cannot be read (a star outside the catalogue, an unloaded
// catalogue). Stars are read from the loaded catalogue (catalog/catalogue.h).
std::unique_ptr<SkyObject> PrepareObject(const solar::ObjectRef& object);

// The Sun, the Moon and the planets by their display name in the message
// catalogue or their English name, letters compared without regard to case.
std::optional<solar::ObjectRef> SolarSystemBodyNamed(std::string_view name);

}  // namespace vantor::tables
