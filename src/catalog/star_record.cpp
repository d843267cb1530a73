#include "catalog/star_record.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "catalog/big_endian.h"

namespace vantor::catalog {

double StarRecord::RightAscension() const {
    const double ra = std::atan2(static_cast<double>(y), static_cast<double>(x));
    return ra < 0 ? ra + 2 * std::numbers::pi : ra;
}

double StarRecord::Declination() const {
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
