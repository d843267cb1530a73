/*
 * Decodes and encodes the 24-byte big-endian star record and derives its angles. Right ascension
 * and declination come from the stored direction vector. ImplausibleStarRecord judges whether the
 * decoded fields can belong to a real star, which is how damaged data is recognised. Encode writes
 * each field at the same offset that Decode reads it from.
 */
#include "catalog/star_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>

#include "catalog/big_endian.h"

namespace vantor::catalog {

double StarRecord::RightAscension() const {
    // atan2 gives (-π, π]; negative results are shifted up by 2π, so -π/2 becomes 3π/2.
    const double ra = std::atan2(static_cast<double>(y), static_cast<double>(x));
    return ra < 0 ? ra + 2 * std::numbers::pi : ra;
}

double StarRecord::Declination() const {
    // Dividing by the length tolerates a vector that is slightly off unit length. The clamp keeps
    // rounding from pushing asin out of its domain, and a zero vector gives declination 0.
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    return length > 0 ? std::asin(std::clamp(z / length, -1.0, 1.0)) : 0.0;
}

StarRecord DecodeStarRecord(std::span<const uint8_t, kStarRecordSize> b) {
    StarRecord r;
    r.x = LoadF32(&b[0]);
    r.y = LoadF32(&b[4]);
    r.z = LoadF32(&b[8]);
    r.pmRA = LoadF32(&b[12]);
    r.pmDec = LoadF32(&b[16]);
    r.mag10 = LoadI16(&b[20]);
    r.spectralClass = static_cast<char>(b[22]);
    r.spectralSubclass = static_cast<char>(b[23]);
    return r;
}

// The proper-motion bound works out to about 0.0097 rad per Julian century.
std::string ImplausibleStarRecord(const StarRecord& r) {
    // 20" a year in radians per Julian century.
    constexpr double kFastestMotion = 20.0 / 206264.8062470964 * 100.0;
    // Each test is written as !(value within bound), so a NaN in any field also makes the record
    // implausible.
    const double lengthSquared = double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z;
    // A float unit vector is good to a few parts in 10^7.
    if (!(std::fabs(lengthSquared - 1.0) < 1e-4)) return "its direction is not a unit vector";
    // mag10 is tenths of a magnitude, so the accepted range -30..250 is -3.0..+25.0.
    if (r.mag10 < -30 || r.mag10 > 250) {
        char text[48];
        std::snprintf(text, sizeof text, "magnitude %.1f is no star's", r.mag10 * 0.1);
        return text;
    }
    // cos(dec) comes from z, and pmRA is scaled by it to get the true angular rate. A large
    // coordinate rate near a pole is therefore not taken as fast motion: at dec 89°, cosDec is
    // about 0.017.
    const double cosDec = std::sqrt(std::max(0.0, 1.0 - double(r.z) * r.z / lengthSquared));
    if (!(std::fabs(r.pmDec) <= kFastestMotion) || !(std::fabs(r.pmRA) * cosDec <= kFastestMotion))
        return "its proper motion is beyond any star's";
    static constexpr std::string_view kClasses = "OBAFGKMCSNWLTY";
    // A record with no class must also have no subclass. A class letter from the list allows
    // either no subclass or one digit.
    const bool typeOk = r.spectralClass == 0
                            ? r.spectralSubclass == 0
                            : kClasses.find(r.spectralClass) != std::string_view::npos &&
                                  (r.spectralSubclass == 0 ||
                                   (r.spectralSubclass >= '0' && r.spectralSubclass <= '9'));
    if (!typeOk) return "its spectral type is no type";
    return {};
}

void EncodeStarRecord(const StarRecord& r, std::span<uint8_t, kStarRecordSize> b) {
    StoreF32(&b[0], r.x);
    StoreF32(&b[4], r.y);
    StoreF32(&b[8], r.z);
    StoreF32(&b[12], r.pmRA);
    StoreF32(&b[16], r.pmDec);
    StoreI16(&b[20], r.mag10);
    b[22] = static_cast<uint8_t>(r.spectralClass);
    b[23] = static_cast<uint8_t>(r.spectralSubclass);
}

}  // namespace vantor::catalog
