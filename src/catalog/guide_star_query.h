// The on-line guide-star query: the stars of the Guide Star Catalogue
// around the chart's centre, fetched from the catalogue service over HTTP
// and drawn like one sector of a zone file. The service answers a GET
// request with tab-separated text, one object a line (right ascension and
// declination in degrees in the second and third columns), ended by a line
// starting with "[EOD]".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/zone_format.h"

namespace vantor::catalog {

inline constexpr int kGuideStarQueryLimit = 5000;

// Path and query of the request for a field centred on (ra, dec) radians,
// `fieldOfView` radians wide, down to magnitude `faintLimit`: the search
// radius is two thirds of the field, in whole arcminutes.
std::string GuideStarRequestPath(double rightAscension, double declination, double fieldOfView,
                                 double faintLimit);

// The objects of a reply, sorted by magnitude and then right ascension.
// Lines that hold no object (headers, rules, damaged lines) are skipped;
// reading stops at "[EOD]". The magnitude is V where the object has one,
// else the photographic F, J or N one.
std::vector<GuideStarRecord> ParseGuideStarReply(std::string_view reply);

struct GuideStarQueryResult {
    std::optional<std::vector<GuideStarRecord>> stars;
    std::string error;  // why there are none: the transfer's or the service's failure
};

// Sends the request to the service at `serviceUrl` ("http://host[:port]")
// and parses its reply. Gives up after `timeoutSeconds`.
GuideStarQueryResult QueryGuideStars(std::string_view serviceUrl, double rightAscension,
                                     double declination, double fieldOfView, double faintLimit,
                                     long timeoutSeconds = 30);

}  // namespace vantor::catalog
