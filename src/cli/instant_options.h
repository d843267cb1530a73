// The instant options shared by the commands that compute positions:
// --utc and --tt (one of them, default: now), turned into the civil clock
// (zone 0) that an instant context is built from.
#pragma once

#include <string>
#include <string_view>

#include "astro/time.h"
#include "cli/arguments.h"

namespace vantor::cli {

// Reads --utc or --tt; a malformed or impossible date is a UsageError
// naming the option.
astro::CivilTime ClockFromInstantOptions(const ParsedArguments& args);

// The usage error of an instant outside the supported years.
std::string OutsideSupportedYears(std::string_view option, std::string_view text);

}  // namespace vantor::cli
