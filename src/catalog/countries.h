// The countries of the places lists: numbers 1 to 268, the fixed table of
// which numbers have a list of their own, their names (message-catalogue
// strings 874 + number) and the ISO 3166 codes that tie them to the flag
// pictures and to the time-zone database's country table. Number 264 is the
// catch-all list for places of any other country or territory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantor::catalog {

inline constexpr int kCountryCount = 268;
inline constexpr int kOtherPlacesCountry = 264;
// Catalogue text of country c is kCountryNameBase + c.
inline constexpr int kCountryNameBase = 874;

// True for the 233 numbers that have a places list.
bool CountryHasList(int country);
// Where a place filed under `country` lives: the number itself when it has a
// list, otherwise the catch-all list 264 (also for numbers outside 1..268).
int ListOfCountry(int country);

// Two lower-case letters ("de"), or empty for the catch-all list and the
// numbers without a list.
std::string_view CountryIsoCode(int country);
// The country with a list whose code this is, ignoring case; none otherwise.
std::optional<int> CountryOfIsoCode(std::string_view code);

// The country's name in the user's language (the catalogue text); a number
// outside 1..268 gives the name of the catch-all list.
const std::string& CountryName(int country);
// The country with a list whose name in the user's language is this text,
// compared as the place search compares names (case and accents aside);
// none otherwise.
std::optional<int> CountryNamed(std::string_view name);

}  // namespace vantor::catalog
