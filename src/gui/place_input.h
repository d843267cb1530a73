// What the place panel accepts as typed text: coordinates typed into the
// name field ("48.21, 16.37", "48.21N 16.37E", "33.9 S, 18.4 E"), the name
// that coordinates set by hand give the place, and the check of a number
// against its range with the message the panel shows when it refuses one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantor::gui {

struct TypedCoordinates {
    double latitudeDegrees = 0.0;   // north positive
    double longitudeDegrees = 0.0;  // east positive
};

// Two numbers, latitude first, separated by a comma and/or spaces, each
// with an optional degree sign and hemisphere letter (N/S, E/W; S and W
// negate). None when the text is not such a pair or a value is out of range
// (latitude beyond ±90°, longitude beyond ±180°).
std::optional<TypedCoordinates> ParseTypedCoordinates(std::string_view text);

// "48.2100° N, 16.3700° E": the name of a place given by its coordinates.
std::string CoordinatesName(double latitudeDegrees, double longitudeDegrees);

// The text typed into a number field when it is outside [low, high], e.g.
// "Latitude 95 is outside −90 to 90; it was not changed." None when it is a
// number in range (or not a number, which the field itself refuses).
std::optional<std::string> OutOfRangeMessage(std::string_view field, std::string_view typed,
                                             double low, double high);

}  // namespace vantor::gui
